/*
 * Checks how a computer-driven control source chooses its move: towards the nearest object with
 * the target tag, bent away from objects with the avoid tag, or in a random direction when no
 * target is found. The tests build an AiScene, run engine frames and read the move from the AI's
 * state. A wander is predicted by replaying draws on a copy of the engine's random source taken
 * before the frame, so the tests depend on the AI's order of draws: first the time until the next
 * decision, then the direction.
 */
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlAI.h"
#include "game/characters/UserControlIdle.h"

#include "game/match/Constants.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Away from the origin, so that a heading measured from the origin instead of the character would
// come out wrong.
constexpr glm::vec3 kHeroAt{1.0f, 0.0f, 2.0f};

void ExpectMove(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

/// A character on the animation layer with a collider of its own, standing still (it has no body), and an
/// AI added at run time on another object, as the match manager adds it.
class AiScene {
public:
  explicit AiScene(bool link = true) {
    Scene& scene = engine.GetScene();
    hero = &scene.CreateObject("Hero");
    hero->SetPosition(kHeroAt);
    // Puts the character on the layer the AI searches, so the search meets the character's own
    // collider too and must pass over it.
    hero->SetLayer(Constants::LayerAnimation);
    hero->AddComponent<CapsuleCollider>();
    hero->AddComponent<UserControlIdle>();
    character = &hero->AddComponent<CharacterThirdPerson>();
    SceneObject& brain = scene.CreateObject("Brain");
    brain.SetPosition({-10.0f, 0.0f, 7.0f});  // far from the character: the search centres on the character
    ai = &brain.AddComponent<UserControlAI>();
    if (link) Link();
  }

  void Link() { character->userControl(ai); }

  /// An object with a small collider at `offset` from the character.
  SceneObject& Add(const std::string& tag, const glm::vec3& offset, int layer = Constants::LayerAnimation) {
    SceneObject& object = engine.GetScene().CreateObject("Other");
    object.SetTag(tag);
    object.SetLayer(layer);
    object.SetPosition(kHeroAt + offset);
    object.AddComponent<SphereCollider>().SetRadius(0.2f);
    return object;
  }

  /// The wandering move the next decision draws, from a fork of the engine's random source.
  glm::vec3 NextWander(float intensity) {
    Random fork = engine.GetRandom();
    // Spends the draw the AI makes first, for its next lock time; without it the direction would
    // come from the wrong place in the sequence. Working on a copy leaves the engine's source as
    // it was.
    fork.Range(0.0f, 0.5f);
    return OnUnitSphere(fork) * intensity;
  }

  Engine engine;
  PhysicsWorld physics{engine};
  SceneObject* hero = nullptr;
  CharacterThirdPerson* character = nullptr;
  UserControlAI* ai = nullptr;
};

TEST(UserControlAITest, TheFirstTickHeadsForTheNearestTargetBentByAvoidance) {
  struct Placed {
    const char* tag;
    glm::vec3 offset;
    int layer = Constants::LayerAnimation;
  };
  struct Case {
    const char* name;
    std::vector<Placed> objects;
    // A zero vector is not the same as none: zero means the pushes cancel and the AI stands, none
    // means a random move.
    std::optional<glm::vec3> heading;  // before normalising; none: wanders
    const char* targetTag = nullptr;   // nullptr: the default
    const char* avoidTag = nullptr;
    const char* heroTag = nullptr;
    float range = 0.0f;  // 0: the default
    float intensity = 1.0f;
  };
  // Each heading is the target's offset minus the offsets of the avoided objects, before
  // normalising. With the target at (4, 0, 0) and a bull at (3, 0, 1) that is (1, 0, -1); a bull
  // at (0, 0, -6) gives (4, 0, 6), a stronger push because the offset is subtracted at its full
  // length. Two bulls at (2, 0, 2) and (2, 0, -2) add up to the target's offset and leave zero.
  const Case cases[] = {
      {"the nearer of two targets", {{"Chick", {5.0f, 0.0f, 0.0f}}, {"Chick", {0.0f, 0.0f, -3.0f}}},
       glm::vec3(0.0f, 0.0f, -3.0f)},
      {"a nearer target on another layer is not searched",
       {{"Chick", {0.0f, 0.0f, -3.0f}, Constants::LayerRagdoll}, {"Chick", {5.0f, 0.0f, 0.0f}}},
       glm::vec3(5.0f, 0.0f, 0.0f)},
      {"a target out of range: wanders", {{"Chick", {5.0f, 0.0f, 0.0f}}}, std::nullopt, nullptr, nullptr, nullptr,
       4.0f},
      {"an avoided object bends the pursuit", {{"Chick", {4.0f, 0.0f, 0.0f}}, {"Bull", {3.0f, 0.0f, 1.0f}}},
       glm::vec3(1.0f, 0.0f, -1.0f), nullptr, "Bull"},
      {"a farther avoided object pushes harder", {{"Chick", {4.0f, 0.0f, 0.0f}}, {"Bull", {0.0f, 0.0f, -6.0f}}},
       glm::vec3(4.0f, 0.0f, 6.0f), nullptr, "Bull"},
      {"target and avoidance cancel: stands",
       {{"Chick", {4.0f, 0.0f, 0.0f}}, {"Bull", {2.0f, 0.0f, 2.0f}}, {"Bull", {2.0f, 0.0f, -2.0f}}},
       glm::vec3(0.0f), nullptr, "Bull"},
      {"an empty avoid tag avoids nothing, not even empty tags",
       {{"Chick", {4.0f, 0.0f, 0.0f}}, {"", {3.0f, 0.0f, 1.0f}}}, glm::vec3(4.0f, 0.0f, 0.0f), nullptr, ""},
      {"the target tag wins over the same avoid tag",
       {{"Player", {4.0f, 0.0f, 0.0f}}, {"Player", {0.0f, 0.0f, 5.0f}}}, glm::vec3(4.0f, 0.0f, 0.0f), "Player",
       "Player"},
      {"the character's own object is no target", {{"Chick", {4.0f, 0.0f, 0.0f}}}, glm::vec3(4.0f, 0.0f, 0.0f),
       nullptr, nullptr, "Chick"},
      {"avoidance alone does not steer: wanders", {{"Bull", {2.0f, 0.0f, 0.0f}}}, std::nullopt, nullptr, "Bull"},
      {"the bull's driver heads for players", {{"Chick", {1.0f, 0.0f, 0.0f}}, {"Player", {0.0f, 0.0f, 6.0f}}},
       glm::vec3(0.0f, 0.0f, 6.0f), "Player"},
      {"the intensity scales a heading", {{"Chick", {0.0f, 0.0f, 2.0f}}}, glm::vec3(0.0f, 0.0f, 2.0f), nullptr,
       nullptr, nullptr, 0.0f, 0.3f},
      {"the intensity scales a wander", {}, std::nullopt, nullptr, nullptr, nullptr, 0.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AiScene scene;
    for (const Placed& placed : c.objects) scene.Add(placed.tag, placed.offset, placed.layer);
    if (c.targetTag != nullptr) scene.ai->SetTargetTag(c.targetTag);
    if (c.avoidTag != nullptr) scene.ai->SetAvoidTag(c.avoidTag);
    if (c.heroTag != nullptr) scene.hero->SetTag(c.heroTag);
    if (c.range > 0.0f) scene.ai->SetRange(c.range);
    scene.ai->ControlIntensity = c.intensity;

    // Stays zero when the heading cancels out, since normalising a zero vector would divide by
    // zero.
    glm::vec3 expected(0.0f);
    if (!c.heading) {
      expected = scene.NextWander(c.intensity);
    } else if (glm::length(*c.heading) > 0.0f) {
      expected = glm::normalize(*c.heading) * c.intensity;
    }
    scene.engine.RunFrame(kFrame);
    ExpectMove(scene.ai->state.move, expected);
  }
}

TEST(UserControlAITest, OnEqualDistancesTheFirstTargetReturnedWins) {
  AiScene scene;
  const glm::vec3 offsets[] = {{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -3.0f}, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}};
  for (const glm::vec3& offset : offsets) scene.Add("Chick", offset);

  // The platform decides the order; ask it the same question the AI asks.
  std::array<Collider*, 20> found{};
  // The character's own collider is among the hits, so there are five, well within the 20 slots;
  // the tag check below drops it.
  const int count = scene.physics.OverlapSphere(kHeroAt, 30.0f, found, LayerMask(Constants::LayerAnimation));
  std::vector<glm::vec3> returned;
  for (int i = 0; i < count; ++i) {
    const SceneObject& object = found[static_cast<std::size_t>(i)]->Object();
    if (object.CompareTag("Chick")) returned.push_back(object.Position() - kHeroAt);
  }
  ASSERT_EQ(returned.size(), 4u);
  // If first and last were the same, a rule where the last target wins would pass as well.
  ASSERT_FALSE(VectorsEqual(returned.front(), returned.back()));

  scene.engine.RunFrame(kFrame);
  ExpectMove(scene.ai->state.move, glm::normalize(returned.front()));
}

TEST(UserControlAITest, DecidesEveryPointThreeToPointEightSecondsAndHoldsItsMoveBetween) {
  AiScene scene;
  scene.ai->SetAvoidTag("Bull");
  scene.Add("Bull", {2.0f, 0.0f, 0.0f});  // in range, yet with no target the AI wanders
  scene.ai->ControlIntensity = 0.5f;
  scene.ai->state.jump = true;
  scene.ai->state.crouch = true;
  scene.ai->state.lookPos = {1.0f, 2.0f, 3.0f};

  std::optional<int> lastDecision;
  float lastLock = 0.0f;
  glm::vec3 lastMove(0.0f);
  int decisions = 0;
  for (int frame = 1; frame <= 180; ++frame) {
    SCOPED_TRACE(frame);
    // Copied before the frame: an unchanged state afterwards means no decision was made, and
    // otherwise the copy is advanced by the same draws to predict the result.
    Random before = scene.engine.GetRandom();
    scene.engine.RunFrame(kFrame);
    const glm::vec3 move = scene.ai->state.move;
    if (scene.engine.GetRandom().GetState() == before.GetState()) {
      ASSERT_TRUE(lastDecision.has_value());  // the first tick decides
      EXPECT_EQ(move, lastMove);
      continue;
    }
    // A decision: one draw for the next lock time, then one point on the sphere, and nothing else.
    const float lock = before.Range(0.0f, 0.5f) + 0.3f;
    const glm::vec3 wander = OnUnitSphere(before) * 0.5f;
    EXPECT_TRUE(scene.engine.GetRandom().GetState() == before.GetState());
    ExpectMove(move, wander);
    EXPECT_NEAR(glm::length(move), 0.5f, 1e-5f);
    if (lastDecision) {
      const float elapsed = static_cast<float>(frame - *lastDecision) * kFrame;
      // A decision falls on the first frame at which the lock time has passed, so it can be late
      // by up to one frame: a lock of 0.31 s is not over after 18 frames (0.300 s) but is after 19
      // (0.317 s). The small margins absorb float rounding.
      EXPECT_GE(elapsed, lastLock - 1e-4f);
      EXPECT_LT(elapsed, lastLock + kFrame + 1e-4f);
      EXPECT_GE(elapsed, 0.3f - 1e-4f);
      EXPECT_LT(elapsed, 0.8f + kFrame + 1e-4f);
      EXPECT_FALSE(VectorsEqual(move, lastMove));
    } else {
      EXPECT_EQ(frame, 1);
    }
    lastDecision = frame;
    lastLock = lock;
    lastMove = move;
    ++decisions;
  }
  // At the longest lock a decision comes at most 49 frames after the last, so frames 1, 50, 99 and
  // 148 still fall within the 180.
  EXPECT_GE(decisions, 4);  // three seconds hold at least four decisions 0.8 s apart at most
  EXPECT_TRUE(scene.ai->state.jump);
  EXPECT_TRUE(scene.ai->state.crouch);
  EXPECT_EQ(scene.ai->state.lookPos, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(scene.ai->state.action);
}

TEST(UserControlAITest, WaitsForACharacterThenDecidesAtOnce) {
  AiScene scene(false);
  scene.Add("Chick", {0.0f, 0.0f, 4.0f});
  const Random::State untouched = scene.engine.GetRandom().GetState();
  for (int i = 0; i < 30; ++i) scene.engine.RunFrame(kFrame);
  EXPECT_EQ(scene.ai->state.move, glm::vec3(0.0f));
  EXPECT_TRUE(scene.engine.GetRandom().GetState() == untouched);

  scene.Link();
  // A single frame is enough, since waiting without a character starts no lock time.
  scene.engine.RunFrame(kFrame);
  ExpectMove(scene.ai->state.move, {0.0f, 0.0f, 1.0f});
}

}  // namespace
}  // namespace tumble
