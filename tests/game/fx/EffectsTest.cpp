/*
 * Drives the effects manager and the timed and random effect components through a real engine and
 * checks the scene objects they leave behind. The manager tests share a fixture whose templates
 * record each instance they build: a test calls the manager, looks up the instances by template
 * and, where lifetime matters, runs frames past its end. Ref handles read false once their object
 * is destroyed, which is how that end is seen. The component tests make their own engines, with
 * fixed seeds where picks are random.
 */
#include "game/fx/AssignRandomAniClip.h"
#include "game/fx/FXManager.h"
#include "game/fx/SelfDestroyAfterNSecs.h"
#include "game/fx/SelfInactivateAfterNSecs.h"

#include "animation/AnimationClip.h"
#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::quat kTurned = Euler(0.0f, 90.0f, 0.0f);

/// An effects manager with counting templates, and a character object to put effects on.
class FXManagerTest : public ::testing::Test {
protected:
  // Building an effect from one of these templates appends the template and the new root to built,
  // which lets a test tell which prefab the manager chose and how often. The screen effects start
  // inactive, so a later active state comes from the manager's calls.
  void SetUp() override {
    for (Template* t : {&confetti, &fireworks1, &fireworks2, &happy, &angry, &stun, &flash, &puff}) {
      t->build = [this, t](SceneObject& root) { built.push_back({t, &root}); };
    }
    Scene& scene = engine.GetScene();
    container = &scene.CreateObject("Effects");
    character = &scene.CreateObject("Character");
    character->SetPosition({3.0f, 0.0f, -2.0f});
    uiConfetti = &scene.CreateObject("UiConfetti");
    uiFireworks = &scene.CreateObject("UiFireworks");
    uiConfetti->SetActive(false);
    uiFireworks->SetActive(false);
    manager = &scene.CreateObject("FXManager").AddComponent<FXManager>();
    manager->container = container;
    manager->confettiPrefab = &confetti;
    manager->fireworksPrefab1 = &fireworks1;
    manager->fireworksPrefab2 = &fireworks2;
    manager->uiConfettiFX = uiConfetti;
    manager->uiFireWorksFX = uiFireworks;
    manager->emojiHappy = &happy;
    manager->emojiAngry = &angry;
    manager->stunPrefab = &stun;
    manager->wallFlashPrefab = &flash;
    manager->dustPuffPrefab = &puff;
  }

  /// The instances built from `source`, in order.
  std::vector<Ref<SceneObject>> BuiltFrom(const Template& source) const {
    // Matches by the template's address, so templates without a name are told apart. The handles
    // are copied out and stay usable after built is cleared.
    std::vector<Ref<SceneObject>> out;
    for (const auto& [from, root] : built) {
      if (from == &source) out.push_back(root);
    }
    return out;
  }

  // Declared first and so destroyed last, after the templates whose build callbacks point into
  // this fixture and after the recorded handles.
  Engine engine;
  Template confetti, fireworks1, fireworks2, happy, angry, stun, flash, puff;
  std::vector<std::pair<const Template*, Ref<SceneObject>>> built;
  SceneObject* container = nullptr;
  SceneObject* character = nullptr;
  SceneObject* uiConfetti = nullptr;
  SceneObject* uiFireworks = nullptr;
  FXManager* manager = nullptr;
};

TEST_F(FXManagerTest, TheNewestManagerIsTheInstance) {
  EXPECT_EQ(FXManager::Instance(), manager);
  auto& newer = engine.GetScene().CreateObject("Newer").AddComponent<FXManager>();
  EXPECT_EQ(FXManager::Instance(), &newer);
}

TEST_F(FXManagerTest, AFireworksBurstIsTwoInstancesAtOnePlaceForOneTime) {
  manager->ShowsFireworks({1.0f, 5.0f, 2.0f}, kTurned, 0.5f);
  const auto first = BuiltFrom(fireworks1);
  const auto second = BuiltFrom(fireworks2);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  for (const Ref<SceneObject>& part : {first[0], second[0]}) {
    EXPECT_EQ(part->Parent(), container);
    EXPECT_LT(glm::distance(part->Position(), glm::vec3(1.0f, 5.0f, 2.0f)), 1e-5f);
    EXPECT_LT(Angle(part->Rotation(), kTurned), 1e-2f);
    ASSERT_NE(part->GetComponent<SelfDestroyAfterNSecs>(), nullptr);
    EXPECT_EQ(part->GetComponent<SelfDestroyAfterNSecs>()->NSecs, 0.5f);
  }
  // 31 frames are about 0.517 s, one more than the 30 that make 0.5 s, so rounding in the summed
  // frame times does not leave the parts alive.
  for (int i = 0; i < 31; ++i) engine.RunFrame(kFrame);
  EXPECT_FALSE(first[0]);
  EXPECT_FALSE(second[0]) << "both go after the same half second";
}

// Both calls of a pair pass the same arguments, so a manager that reused or restarted a running
// effect would yield one instance instead of two.
TEST_F(FXManagerTest, EveryCallMakesItsOwnInstance) {
  manager->ShowsConfetti({0.0f, 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
  manager->ShowsConfetti({0.0f, 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
  manager->ShowsStunEffect(*character, {3.0f, 1.5f, -2.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 2.0f);
  manager->ShowsStunEffect(*character, {3.0f, 1.5f, -2.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 2.0f);
  const auto confettis = BuiltFrom(confetti);
  const auto stuns = BuiltFrom(stun);
  ASSERT_EQ(confettis.size(), 2u);
  ASSERT_EQ(stuns.size(), 2u);
  EXPECT_NE(confettis[0].Get(), confettis[1].Get());
  EXPECT_NE(stuns[0].Get(), stuns[1].Get());
}

TEST_F(FXManagerTest, AnEmojiRidesWithItsCharacterForItsTimeAndThenGoes) {
  struct Case {
    const char* name;
    // A plain function rather than a member pointer: GCC 12's UBSan misreads a call through one here.
    void (*show)(FXManager&, SceneObject&, const glm::vec3&, const glm::quat&, float);
    const Template* from;
  };
  const Case cases[] = {
      {"happy",
       [](FXManager& fx, SceneObject& who, const glm::vec3& at, const glm::quat& turn, float seconds) {
         fx.ShowsEmojiHappy(who, at, turn, seconds);
       },
       &happy},
      {"angry",
       [](FXManager& fx, SceneObject& who, const glm::vec3& at, const glm::quat& turn, float seconds) {
         fx.ShowsEmojiAngry(who, at, turn, seconds);
       },
       &angry}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    built.clear();
    // Taken anew for each case, since the case before has moved the character 3 m along x.
    const glm::vec3 above = character->Position() + glm::vec3(0.0f, 2.0f, 0.0f);
    c.show(*manager, *character, above, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 2.0f);
    const auto emoji = BuiltFrom(*c.from);
    ASSERT_EQ(emoji.size(), 1u);
    EXPECT_EQ(emoji[0]->Parent(), character);
    // The character moves before each frame and the check comes after the last one, so the emoji
    // has to follow through its parent. 60 steps of 0.05 m make 3 m, in the first of its two
    // seconds.
    for (int i = 0; i < 60; ++i) {
      character->SetPosition(character->Position() + glm::vec3(0.05f, 0.0f, 0.0f));
      engine.RunFrame(kFrame);
    }
    ASSERT_TRUE(emoji[0]) << "still there after a second";
    EXPECT_LT(glm::distance(emoji[0]->Position(), character->Position() + glm::vec3(0.0f, 2.0f, 0.0f)), 1e-4f)
        << "and over the character, who moved 3 m";
    // 60 + 61 = 121 frames, about 2.017 s, just past the 2 s lifetime.
    for (int i = 0; i < 61; ++i) engine.RunFrame(kFrame);
    EXPECT_FALSE(emoji[0]) << "gone after its 2 s";
  }
}

TEST_F(FXManagerTest, TheFlashAndThePuffAreLeftInTheWorldAtTheirScale) {
  // The last argument is the scale: 3 here, while the puff takes none and must keep a scale of 1.
  manager->ShowsWallFlash({1.0f, 1.0f, 1.0f}, kTurned, 0.5f, 3.0f);
  manager->ShowsDustPuff({2.0f, 0.3f, 0.0f}, kTurned, 1.5f);
  const auto flashes = BuiltFrom(flash);
  const auto puffs = BuiltFrom(puff);
  ASSERT_EQ(flashes.size(), 1u);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(flashes[0]->Parent(), container);
  EXPECT_EQ(puffs[0]->Parent(), container);
  EXPECT_EQ(flashes[0]->LocalScale(), glm::vec3(3.0f));
  EXPECT_EQ(puffs[0]->LocalScale(), glm::vec3(1.0f));
  EXPECT_LT(glm::distance(puffs[0]->Position(), glm::vec3(2.0f, 0.3f, 0.0f)), 1e-5f);
  EXPECT_EQ(puffs[0]->GetComponent<SelfDestroyAfterNSecs>()->NSecs, 1.5f);
}

TEST_F(FXManagerTest, TheScreenEffectsSwitchOnAndOff) {
  manager->ShowsUIConfetti();
  manager->ShowsUIFireworks();
  EXPECT_TRUE(uiConfetti->ActiveSelf());
  EXPECT_TRUE(uiFireworks->ActiveSelf());
  manager->HidesUIFireworks();
  manager->HidesUIConfetti();
  EXPECT_FALSE(uiConfetti->ActiveSelf());
  EXPECT_FALSE(uiFireworks->ActiveSelf());
}

TEST(SelfInactivateAfterNSecsTest, ItSwitchesItsObjectOffAndStartsOverWhenSwitchedOn) {
  Engine engine;
  SceneObject& object = engine.GetScene().CreateObject("Flash");
  object.AddComponent<SelfInactivateAfterNSecs>().NSecs = 0.5f;
  int frames = 0;
  // Steps of 0.125 s add up exactly in binary, so four of them reach 0.5 s without rounding. The
  // cap of 100 frames ends the loop if the object never goes off.
  while (object.ActiveSelf() && frames < 100) {
    engine.RunFrame(0.125f);
    ++frames;
  }
  EXPECT_EQ(frames, 4) << "off in the frame its count reaches half a second";
  // A count kept from the first run would already stand at half a second or more and end the
  // second run after one frame, not four.
  engine.RunFrame(0.125f);
  object.SetActive(true);
  frames = 0;
  while (object.ActiveSelf() && frames < 100) {
    engine.RunFrame(0.125f);
    ++frames;
  }
  EXPECT_EQ(frames, 4) << "the count started over";
}

/// An animator whose controller has the states named, and the fidgeting component on it.
struct Fidget {
  // The body runs after engine and animation are constructed, in that order, so the animation
  // system is in place when the animator is added. The controller gets the same four states
  // whatever the arguments; names decides just which of them the component may pick.
  explicit Fidget(std::vector<std::string> names, std::uint32_t seed = 4) : engine(EngineOptions{.seed = seed}) {
    auto controller = std::make_shared<AnimatorController>("Props");
    for (const char* state : {"Idle", "A", "B", "C"}) {
      controller->AddState(state, std::make_shared<AnimationClip>(state, 0.2f, false));
    }
    SceneObject& object = engine.GetScene().CreateObject("Prop");
    animator = &object.AddComponent<Animator>(controller);
    fidget = &object.AddComponent<AssignRandomAniClip>();
    fidget->actionClips = std::move(names);
    fidget->animator = animator;
  }

  Engine engine;
  AnimationSystem animation{engine};
  Animator* animator = nullptr;
  AssignRandomAniClip* fidget = nullptr;
};

TEST(AssignRandomAniClipTest, EveryNameCanBePickedAndOneNameIsAlwaysPlayed) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
  };
  const Case cases[] = {{"one name", {"A"}}, {"three names", {"A", "B", "C"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<std::string> played;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      Fidget rig(c.names, seed);
      rig.engine.RunFrame(kFrame);
      EXPECT_GE(rig.fidget->interval, 3.0f);
      EXPECT_LE(rig.fidget->interval, 13.0f);
      // 2400 frames are 40 s, enough for three intervals of the longest allowed length, 13 s.
      for (int i = 0; i < 60 * 40; ++i) {
        rig.engine.RunFrame(kFrame);
        const std::string now = rig.animator->CurrentStateName();
        if (now != "Idle") played.insert(now);
      }
    }
    // Comparing whole sets fails both for a name that was never played and for a state played
    // without being listed, such as B in the one-name case.
    EXPECT_EQ(played, std::set<std::string>(c.names.begin(), c.names.end())) << "the last name as well";
  }
}

TEST(AssignRandomAniClipTest, WithoutNamesItSaysSoAndStaysOff) {
  LogCapture capture;
  Fidget rig({});
  rig.engine.RunFrame(kFrame);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no states to pick from"));
  EXPECT_FALSE(rig.fidget->Enabled());
  // 15 s outlast the longest interval of 13 s, so a component still picking would have had its
  // turn.
  for (int i = 0; i < 60 * 15; ++i) rig.engine.RunFrame(kFrame);
  EXPECT_EQ(rig.animator->CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace tumble::test
