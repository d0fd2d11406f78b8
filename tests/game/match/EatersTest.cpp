/*
 * Runs eaters and eatables through real engine frames with a physics world and checks what gets
 * eaten, in which frame, and what is left afterwards. A typical test places an eater and a
 * candidate, subscribes a MealLog to the eater's EatSomething, steps frames and compares the
 * logged addresses. The shared fixture owns the engine, the physics world and one log, while
 * table-driven tests unload the scene before each case and use a log of their own. A second
 * fixture reuses these helpers for a character that falls over when eaten instead of disappearing.
 */
#include "game/match/CanEat.h"
#include "game/match/Constants.h"
#include "game/match/EatChicks.h"
#include "game/match/EatPlayers.h"
#include "game/match/Eatable.h"
#include "game/match/EatableOnUnpin.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Records every meal an eater reports.
struct MealLog {
  // Both pointers are for comparing addresses. With AutoDestroy on, the eaten thing is gone by the
  // end of the frame that logged it, so following `eaten` afterwards would read a dead object.
  struct Meal {
    SceneObject* eater = nullptr;
    Eatable* eaten = nullptr;
  };
  std::vector<Meal> meals;
  void OnEat(SceneObject& eater, Eatable& eaten) { meals.push_back({&eater, &eaten}); }
};

class EatersTest : public ::testing::Test {
protected:
  /// An edible thing laid out as the templates do: a root, and under it the animated object with the
  /// collider the eaters find and the eatable. Returns the eatable (nullptr without one); its parent is the
  /// root. The collider is static: it stays where it joined the world.
  template <class E = Eatable>
  E* AddEdible(const glm::vec3& position, const std::string& tag = "Chick", int layer = Constants::LayerAnimation,
               bool withEatable = true) {
    Scene& scene = engine.GetScene();
    SceneObject& root = scene.CreateObject("Edible");
    // Place the root before the collider is added below. A static collider keeps the place where
    // it joined the world, so a later move would leave it behind.
    root.SetPosition(position);
    SceneObject& animated = scene.CreateObject("Animated", &root);
    animated.SetTag(tag);
    animated.SetLayer(layer);  // before the collider joins the world, which reads the layer then
    animated.AddComponent<SphereCollider>().SetRadius(0.05f);
    return withEatable ? &animated.AddComponent<E>() : nullptr;
  }

  /// A roster character's eater with a capsule of `radius` metres, on its own object.
  EatChicks& AddCharacterEater(const glm::vec3& position, float radius) {
    Scene& scene = engine.GetScene();
    // The build scope stays open until the capsule and MyCollider are both set, so the eater is
    // completely wired before the scope closes.
    Scene::Build build(scene);
    SceneObject& character = scene.CreateObject("Character");
    character.SetPosition(position);
    auto& capsule = character.AddComponent<CapsuleCollider>();
    capsule.SetRadius(radius);
    auto& eater = character.AddComponent<EatChicks>();
    // An EatChicks without this reference logs an error, switches itself off and eats nothing.
    eater.MyCollider = &capsule;
    return eater;
  }

  // Each pass is one whole engine frame, so anything due to be destroyed at the end of a frame is
  // gone when this returns.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }

  // Declaration order matters: physics is built on the engine, so the engine must be constructed
  // first and, as members die in reverse order, destroyed last.
  Engine engine;
  PhysicsWorld physics{engine};
  MealLog log;
};

// Both chicks lie well inside the 1 m capsule, at 0.3 m and 0.4 m from its centre. Which one goes
// first is left open, so the test works out `first` and `second` from the log instead of assuming
// an order.
TEST_F(EatersTest, TwoChicksInOneZoneAreEatenOnePerFrame) {
  EatChicks& eater = AddCharacterEater({0.0f, 0.0f, 0.0f}, 1.0f);
  eater.EatSomething.Subscribe<&MealLog::OnEat>(log);
  Eatable& a = *AddEdible({0.3f, 0.0f, 0.0f});
  Eatable& b = *AddEdible({0.0f, 0.0f, -0.4f});
  // These handles turn false once their object is destroyed, which lets the test ask about a root
  // after its meal. The plain references a and b can't be used for that.
  const Ref<SceneObject> rootA = a.Object().Parent();
  const Ref<SceneObject> rootB = b.Object().Parent();

  Step();
  ASSERT_EQ(log.meals.size(), 1u);
  EXPECT_EQ(log.meals[0].eater, &eater.Object());
  Eatable* first = log.meals[0].eaten;
  ASSERT_TRUE(first == &a || first == &b);
  Eatable* second = first == &a ? &b : &a;
  EXPECT_TRUE(second->CanEat());
  // The whole chick went at the end of the frame, not only its animated object.
  EXPECT_FALSE(first == &a ? rootA : rootB);
  EXPECT_TRUE(first == &a ? rootB : rootA);

  Step();
  ASSERT_EQ(log.meals.size(), 2u);
  EXPECT_EQ(log.meals[1].eaten, second);
  EXPECT_FALSE(rootA);
  EXPECT_FALSE(rootB);
  // Three further frames with an empty zone would expose a meal that is reported twice.
  Step(3);
  EXPECT_EQ(log.meals.size(), 2u);
}

TEST_F(EatersTest, ACharacterEatsOnlyEdibleChicksOnItsLayerInsideItsZone) {
  struct Case {
    const char* name;
    glm::vec3 position;
    const char* tag;
    int layer;
    bool withEatable;
    // The candidate has been eaten before the eater's first frame, but is still standing in the
    // zone.
    bool eatenBefore;
    bool expectEaten;
  };
  // The eater's capsule has a radius of 1 m and a candidate's sphere 0.05 m. At 0.8 the chick lies
  // fully inside, while at 1.2 its nearest point is still 1.15 m away. The rejected candidates at
  // 0.2 are well within reach, so distance can't be what saves them.
  const Case cases[] = {
      {"a chick inside the zone", {0.8f, 0.0f, 0.0f}, "Chick", Constants::LayerAnimation, true, false, true},
      {"a chick on another layer", {0.2f, 0.0f, 0.0f}, "Chick", Constants::LayerRagdoll, true, false, false},
      {"another tag", {0.2f, 0.0f, 0.0f}, "Player", Constants::LayerAnimation, true, false, false},
      {"no eatable on the collider's object", {0.2f, 0.0f, 0.0f}, "Chick", Constants::LayerAnimation, false, false,
       false},
      {"beyond the capsule's radius", {1.2f, 0.0f, 0.0f}, "Chick", Constants::LayerAnimation, true, false, false},
      {"already eaten", {0.2f, 0.0f, 0.0f}, "Chick", Constants::LayerAnimation, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.GetScene().Unload("");  // each case in a scene of its own
    // The log goes out of scope at the end of the case while the eater may still be subscribed to
    // it. No frame may run between that point and the next Unload.
    MealLog meals;
    EatChicks& eater = AddCharacterEater({0.0f, 0.0f, 0.0f}, 1.0f);
    eater.EatSomething.Subscribe<&MealLog::OnEat>(meals);
    Eatable* edible = AddEdible(c.position, c.tag, c.layer, c.withEatable);
    if (c.eatenBefore) {
      // Without this, Eat would destroy the chick, and the case would pass because nothing was
      // there rather than because an eaten chick is refused.
      edible->AutoDestroy = false;
      edible->Eat();
    }
    Step(3);
    ASSERT_EQ(meals.meals.size(), c.expectEaten ? 1u : 0u);
    if (c.expectEaten) {
      EXPECT_EQ(meals.meals[0].eaten, edible);
    }
  }
}

TEST_F(EatersTest, TheEaterSkipsItsOwnCollider) {
  // An eater whose own collider is tagged, on the searched layer and carries an eatable: it would eat itself.
  Scene& scene = engine.GetScene();
  SceneObject& self = scene.CreateObject("Self");
  {
    Scene::Build build(scene);
    self.SetPosition({5.0f, 0.0f, 0.0f});
    self.SetTag("Chick");
    self.SetLayer(Constants::LayerAnimation);
    auto& capsule = self.AddComponent<CapsuleCollider>();
    capsule.SetRadius(1.0f);
    self.AddComponent<Eatable>().AutoDestroy = false;  // a wrong meal shows in the log, not as a crash
    auto& selfEater = self.AddComponent<EatChicks>();
    selfEater.MyCollider = &capsule;
    selfEater.EatSomething.Subscribe<&MealLog::OnEat>(log);
  }
  std::array<Collider*, 4> found{};
  // Proves the premise first: a search of the same zone and layer finds exactly one collider, the
  // eater's own. Otherwise an empty log could simply mean that nothing was found. The array has
  // four slots, so an unexpected second collider would raise the count.
  ASSERT_EQ(physics.OverlapSphere(self.Position(), 1.0f, found, LayerMask(Constants::LayerAnimation)), 1);
  ASSERT_EQ(&found[0]->Object(), &self);  // its own collider is in its zone

  Step(3);
  EXPECT_TRUE(log.meals.empty());
  EXPECT_TRUE(self.GetComponent<Eatable>()->CanEat());

  // Same eater, same zone, now with real prey half a metre away. The meal in the next frame shows
  // that the eater was working all along and skipped itself.
  Eatable* chick = AddEdible({5.5f, 0.0f, 0.0f});
  Step();
  ASSERT_EQ(log.meals.size(), 1u);
  EXPECT_EQ(log.meals[0].eater, &self);
  EXPECT_EQ(log.meals[0].eaten, chick);
}

TEST_F(EatersTest, EatingNeedsNoListenerAndDestroysOnlyWithAutoDestroy) {
  int effects = 0;
  Template vfx;
  vfx.name = "Puff";
  // Each build of the template counts as one effect. The lambda holds `effects` by reference and
  // the chicks point to `vfx`, so both are declared outside the loop and outlive every case.
  vfx.build = [&effects](SceneObject&) { ++effects; };
  for (const bool autoDestroy : {true, false}) {
    SCOPED_TRACE(autoDestroy ? "AutoDestroy on" : "AutoDestroy off");
    engine.GetScene().Unload("");
    effects = 0;
    AddCharacterEater({0.0f, 0.0f, 0.0f}, 1.0f);
    Eatable& chick = *AddEdible({0.5f, 0.0f, 0.0f});
    SceneObject& animated = chick.Object();
    // Off its root, so the effect's pose shows whose pose was taken (the static collider stays in the zone).
    animated.SetLocalPosition({0.0f, 0.2f, 0.0f});
    animated.SetLocalRotation(Euler(0.0f, 90.0f, 0.0f));
    chick.AutoDestroy = autoDestroy;
    chick.VFXOnDead = &vfx;
    const Ref<SceneObject> root = animated.Parent();
    const Ref<Eatable> handle = &chick;
    // Read the pose before the step, because with AutoDestroy on the animated object no longer
    // exists afterwards.
    const glm::vec3 wherePosition = animated.Position();
    const glm::quat whereRotation = animated.Rotation();

    Step();
    EXPECT_EQ(effects, 1);
    SceneObject* puff = engine.GetScene().FindObject("Puff");
    ASSERT_NE(puff, nullptr);
    // The effect must stand at the top of the scene. As a child of the eaten root it would be
    // destroyed together with it.
    EXPECT_EQ(puff->Parent(), nullptr);
    EXPECT_TRUE(VectorsEqual(puff->Position(), wherePosition));
    EXPECT_LT(Angle(puff->Rotation(), whereRotation), 1e-3f);
    EXPECT_EQ(static_cast<bool>(root), !autoDestroy);
    if (!autoDestroy) {
      ASSERT_TRUE(handle);
      EXPECT_FALSE(handle->CanEat());
    }
    // With AutoDestroy off the chick's collider is still in the zone, so here it is the eaten
    // state alone that prevents a second meal and a second effect.
    Step(2);
    EXPECT_EQ(effects, 1);  // eaten once only
  }
}

// Eat normally removes the eatable's parent, the root of the whole thing. With no parent it falls
// back to its own object, which is marked at once but stays readable until the frame ends.
TEST_F(EatersTest, AnEatableWithoutParentDestroysItself) {
  SceneObject& loose = engine.GetScene().CreateObject("Loose");
  Eatable& eatable = loose.AddComponent<Eatable>();
  const Ref<SceneObject> handle = &loose;
  eatable.Eat();
  EXPECT_TRUE(loose.IsDestroying());
  Step();
  EXPECT_FALSE(handle);
}

// The zone takes the collider's full size as half-extents, so it reaches twice as far as the
// collider. For size (1, 2, 4) the collider reaches 0.5 on x and the zone 1. A candidate at 0.9 is
// therefore eaten, and one at 1.2, whose near side is at 1.15, is not.
TEST_F(EatersTest, TheBullsZoneIsABoxTwiceItsColliderTurnedWithIt) {
  struct Case {
    const char* name;
    float turnY;  // degrees about up
    glm::vec3 offset;
    bool expectEaten;
  };
  // Collider size (1, 2, 4): the zone's half-extents are (1, 2, 4). Candidates have a 0.05 m radius.
  const Case cases[] = {
      {"inside the collider itself", 0.0f, {0.3f, 0.0f, 0.0f}, true},
      {"past the collider on x, inside the zone", 0.0f, {0.9f, 0.0f, 0.0f}, true},
      {"past the zone on x", 0.0f, {1.2f, 0.0f, 0.0f}, false},
      {"near the zone's top", 0.0f, {0.0f, 1.9f, 0.0f}, true},
      {"near the zone's far end", 0.0f, {0.0f, 0.0f, 3.9f}, true},
      {"past the zone's far end", 0.0f, {0.0f, 0.0f, 4.2f}, false},
      {"the long axis turns onto x", 90.0f, {3.9f, 0.0f, 0.0f}, true},
      {"the short axis turns onto z", 90.0f, {0.0f, 0.0f, 1.2f}, false},
      {"the collider's centre offset does not move the zone", 0.0f, {0.0f, 0.0f, 6.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.GetScene().Unload("");
    MealLog meals;
    Scene& scene = engine.GetScene();
    // Away from the world origin, so a zone that ignored the bull's position would miss the
    // candidates placed relative to it.
    const glm::vec3 bullAt(2.0f, 0.0f, -1.0f);
    SceneObject& bull = scene.CreateObject("Bull");
    {
      Scene::Build build(scene);
      bull.SetPose(bullAt, Euler(0.0f, c.turnY, 0.0f));
      auto& box = bull.AddComponent<BoxCollider>();
      box.SetSize({1.0f, 2.0f, 4.0f});
      // Set in every case, so all offsets prove that the zone is centred on the bull's object.
      // Unturned, the collider itself spans 4 to 8 on z, yet the candidate at 6, in its middle, is
      // not eaten because the zone ends at 4.
      box.SetCenter({0.0f, 0.0f, 6.0f});
      bull.AddComponent<EatPlayers>().EatSomething.Subscribe<&MealLog::OnEat>(meals);  // MyCollider unset
    }
    Eatable& player = *AddEdible(bullAt + c.offset, "Player");
    player.AutoDestroy = false;
    Step();
    ASSERT_EQ(meals.meals.size(), c.expectEaten ? 1u : 0u);
    if (c.expectEaten) {
      EXPECT_EQ(meals.meals[0].eater, &bull);
      EXPECT_EQ(meals.meals[0].eaten, &player);
    }
  }
}

TEST_F(EatersTest, AGeneralEaterSearchesItsLayerForItsTag) {
  struct Case {
    const char* name;
    // Left empty, the eater's field isn't touched at all, so the case tests the default that
    // CanEat itself supplies.
    std::optional<int> eaterLayer;  // none: left at its default
    int candidateLayer;
    const char* tag;
    bool expectEaten;
  };
  // Layer numbers count modulo 32: 12 + 32 = 44, and 44 mod 32 = 12, so that eater finds the same
  // coin as one set to layer 12.
  const Case cases[] = {
      {"a coin on the default layer", std::nullopt, 12, "Coin", true},
      {"a coin on the animation layer", std::nullopt, Constants::LayerAnimation, "Coin", false},
      {"another tag", std::nullopt, 12, "Chick", false},
      {"a layer past 31 wraps", 12 + 32, 12, "Coin", true},
      {"a layer of the designer's choice", 3, 3, "Coin", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.GetScene().Unload("");
    MealLog meals;
    Scene& scene = engine.GetScene();
    {
      Scene::Build build(scene);
      SceneObject& collector = scene.CreateObject("Collector");
      auto& capsule = collector.AddComponent<CapsuleCollider>();
      capsule.SetRadius(0.5f);
      auto& eater = collector.AddComponent<CanEat>();
      if (c.eaterLayer) eater.layer = *c.eaterLayer;
      eater.MyCollider = &capsule;
      eater.EatSomething.Subscribe<&MealLog::OnEat>(meals);
    }
    AddEdible({0.3f, 0.0f, 0.0f}, c.tag, c.candidateLayer);
    Step();
    EXPECT_EQ(meals.meals.size(), c.expectEaten ? 1u : 0u);
  }
}

TEST_F(EatersTest, AnEaterWithoutItsColliderReportsItAndEatsNothing) {
  // Must exist before the frames run, since the error is logged during them. Two frames with a
  // count of one show that the disabled eater doesn't complain again.
  LogCapture capture;
  Scene& scene = engine.GetScene();
  SceneObject& character = scene.CreateObject("Character");
  character.AddComponent<CapsuleCollider>();  // present, but the eater was never given it
  auto& eater = character.AddComponent<EatChicks>();
  eater.EatSomething.Subscribe<&MealLog::OnEat>(log);
  AddEdible({0.1f, 0.0f, 0.0f});
  Step(2);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "EatChicks on 'Character' is missing its MyCollider"));
  EXPECT_FALSE(eater.Enabled());
  EXPECT_TRUE(log.meals.empty());
}

/// A roster character as its template lays it out for the bull: the animated object carries the eatable,
/// which knocks the character's puppet over instead of removing it.
class EatableOnUnpinTest : public EatersTest {
protected:
  void SetUp() override {
    Scene& scene = engine.GetScene();
    {
      Scene::Build build(scene);
      SceneObject& bull = scene.CreateObject("Bull");
      bull.AddComponent<BoxCollider>();
      bull.AddComponent<EatPlayers>().EatSomething.Subscribe<&MealLog::OnEat>(log);
    }
    player = AddEdible<EatableOnUnpin>({0.5f, 0.0f, 0.0f}, "Player");
    // The tests go on reading the character after its meal, so being eaten must not remove it.
    player->AutoDestroy = false;
    SceneObject& root = *player->Object().Parent();
    root.AddComponent<Puppet>();  // no muscles: only the balance state matters here
    behaviour = &root.AddComponent<PuppetBehaviour>();
    // Ties the eatable to the balance state: eating unpins this behaviour, and while it is
    // unpinned CanEat answers false.
    player->puppetBehaviour = behaviour;
    behaviour->LostBalance.Subscribe<&EatableOnUnpinTest::OnLostBalance>(*this);
  }

  void OnLostBalance() { ++falls; }

  EatableOnUnpin* player = nullptr;
  PuppetBehaviour* behaviour = nullptr;
  int falls = 0;
};

// Two separate conditions keep the character from being eaten again. Revive clears the eaten
// state, but it also has to leave Unpinned, and only after both does the bull, whose zone it never
// left, eat it a second time.
TEST_F(EatableOnUnpinTest, AnEatenCharacterFallsAndStaysUntilRevivedAndUp) {
  const Ref<SceneObject> root = player->Object().Parent();
  Step();
  ASSERT_EQ(log.meals.size(), 1u);
  EXPECT_EQ(log.meals[0].eaten, player);
  EXPECT_EQ(behaviour->GetState(), PuppetBehaviourState::Unpinned);
  EXPECT_EQ(falls, 1);
  Step(5);
  ASSERT_TRUE(root);
  EXPECT_EQ(log.meals.size(), 1u);
  EXPECT_FALSE(player->CanEat());

  player->Revive();  // alive, but still lying unpinned: not eaten
  EXPECT_FALSE(player->CanEat());
  Step(5);
  EXPECT_EQ(log.meals.size(), 1u);

  behaviour->SetState(PuppetBehaviourState::Puppet);  // as the respawn resets it
  EXPECT_TRUE(player->CanEat());
  Step();
  EXPECT_EQ(log.meals.size(), 2u);
  EXPECT_EQ(falls, 2);
}

// Lying unpinned is the one state here that protects an alive character; one that is getting up
// can already be eaten.
TEST_F(EatableOnUnpinTest, AnAliveCharacterIsEdibleUnlessUnpinned) {
  struct Case {
    const char* name;
    PuppetBehaviourState state;
    bool expectEaten;
  };
  const Case cases[] = {
      {"pinned", PuppetBehaviourState::Puppet, true},
      {"getting up", PuppetBehaviourState::GetUp, true},
      {"lying unpinned", PuppetBehaviourState::Unpinned, false},
  };
  const Ref<SceneObject> root = player->Object().Parent();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.meals.clear();
    // Each case leaves the behaviour Unpinned, so the next one first returns to Puppet and enters
    // its own state from there.
    behaviour->SetState(PuppetBehaviourState::Puppet);
    behaviour->SetState(c.state);
    // An earlier case may have left the character eaten. Without the revival it would be refused
    // for that reason, whatever its balance state.
    player->Revive();
    Step();
    ASSERT_TRUE(root);
    EXPECT_EQ(log.meals.size(), c.expectEaten ? 1u : 0u);
    EXPECT_EQ(behaviour->GetState(), PuppetBehaviourState::Unpinned);  // eaten now, or lying already
  }
}

}  // namespace
}  // namespace tumble
