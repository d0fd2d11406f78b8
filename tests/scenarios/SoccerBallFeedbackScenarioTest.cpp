// A whole soccer match headless with the autoplay bot and a pad that can rumble: the ball's wall flashes
// all come on the faces of the low walls that the player sees (never on a goal's side net, its back or
// the unseen boundaries), and the bounces' impacts are only medium or heavy ones.

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"

#include "content/Content.h"
#include "content/soccer/SoccerPitch.h"
#include "content/soccer/SoccerScene.h"
#include "game/fx/WallRefectionEffect.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "sdk/Haptics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMatchFrames = 60 * 76;  // the bot's page tour, the countdown and 60 s of play to End
constexpr float kOnFace = 0.1f;        // metres: a contact point lies halfway into a shallow overlap
constexpr float kWallHeight = 0.7f;

struct FeedbackRun {
  std::vector<glm::vec3> flashes;  // where each new flash came
  int light = 0;
  int medium = 0;
  int heavy = 0;
};

FeedbackRun PlayMatch(std::uint32_t seed) {
  FeedbackRun run;
  Engine engine(EngineOptions{.seed = seed});
  GameSystems systems(engine);
  systems.haptics.SetSupported(true);
  RegisterContent(engine);
  AutoplayInput autoplay(engine);
  engine.SetInputBackend(&autoplay);
  EXPECT_TRUE(engine.LoadSceneNow(std::string(kSoccerSceneName)));
  const auto* manager = engine.GetScene().FindComponent<LevelManagerSoccerMode>(true);
  EXPECT_NE(manager, nullptr);
  std::vector<WallRefectionEffect*> live;
  std::vector<Ref<WallRefectionEffect>> seen;
  for (int frame = 0; frame < kMatchFrames && manager != nullptr; ++frame) {
    engine.RunFrame(kFrame);
    engine.GetScene().FindComponents(live);
    for (WallRefectionEffect* effect : live) {
      const bool known = std::any_of(seen.begin(), seen.end(), [effect](const Ref<WallRefectionEffect>& s) {
        return s.Get() == effect;
      });
      if (known) continue;
      seen.emplace_back(effect);
      run.flashes.push_back(effect->Object().Position());
    }
  }
  run.light = systems.haptics.Count(HapticImpact::Light);
  run.medium = systems.haptics.Count(HapticImpact::Medium);
  run.heavy = systems.haptics.Count(HapticImpact::Heavy);
  engine.SetInputBackend(nullptr);
  return run;
}

/// On the pitch side of a drawn wall: a side wall's face, or an end wall's face beside the goal mouth.
bool OnASeenWall(const glm::vec3& at) {
  const float halfX = 0.5f * kSoccerPitchSize.x;
  const float halfZ = 0.5f * kSoccerPitchSize.y;
  const bool high = at.y < -kOnFace || at.y > kWallHeight + kOnFace;
  const bool side = std::abs(std::abs(at.x) - halfX) < kOnFace && std::abs(at.z) <= halfZ + kOnFace;
  const bool end = std::abs(std::abs(at.z) - halfZ) < kOnFace && std::abs(at.x) >= 0.5f * kSoccerGoalWidth &&
                   std::abs(at.x) <= halfX + kOnFace;
  return !high && (side || end);
}

TEST(SoccerBallFeedback, WallFlashesComeOnlyOnTheSeenWallsAndBouncesRumbleMediumOrHeavy) {
  int flashes = 0;
  int impacts = 0;
  // Seed 6 puts the ball on a goal's side net a few times; seed 4 along the walls.
  for (const std::uint32_t seed : {4u, 6u}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const FeedbackRun run = PlayMatch(seed);
    for (const glm::vec3& at : run.flashes) {
      EXPECT_TRUE(OnASeenWall(at)) << "a flash at (" << at.x << ", " << at.y << ", " << at.z << ")";
    }
    flashes += static_cast<int>(run.flashes.size());
    EXPECT_EQ(run.light, 0);
    impacts += run.medium + run.heavy;
    std::printf("seed %u: %zu wall flashes; impacts: %d medium, %d heavy\n", seed, run.flashes.size(), run.medium,
                run.heavy);
  }
  EXPECT_GT(flashes, 0) << "the matches had no wall hit to look at";
  EXPECT_GT(impacts, 0) << "no bounce rumbled the pad";
}

}  // namespace
}  // namespace tumble::test
