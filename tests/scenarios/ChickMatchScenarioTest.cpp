// Whole chick matches, headless, with the autoplay bot on the human's side: over a handful of seeds the
// match runs from the start tap to End with eating, bull changes and smash points, and nothing breaks (no
// NaN, nobody below the floor).

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"
#include "app/MatchRecorder.h"

#include "content/Content.h"
#include "game/characters/CharacterThirdPerson.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMatchFrames = 60 * 100;  // start tap, 3 s countdown, 90 s of play, with room to spare

struct MatchRun {
  nlohmann::json report;
  int worstFrame = -1;  // first frame with a NaN or a body below the floor; -1 when none
  std::string worst;    // which character, where
  float lowest = 0.0f;  // metres: the lowest character origin seen
};

MatchRun PlayMatch(std::uint32_t seed) {
  Engine engine(EngineOptions{.seed = seed});
  GameSystems systems(engine);
  RegisterContent(engine);
  AutoplayInput autoplay(engine);
  engine.SetInputBackend(&autoplay);
  EXPECT_TRUE(engine.LoadSceneNow(std::string(kFirstScene)));
  auto& recorder = engine.GetScene().CreateObject("MatchRecorder").AddComponent<MatchRecorder>();
  recorder.seed = seed;

  MatchRun run;
  std::vector<CharacterThirdPerson*> characters;
  for (int frame = 0; frame < kMatchFrames && !recorder.MatchOver(); ++frame) {
    engine.RunFrame(kFrame);
    if (frame % 30 != 0 || run.worstFrame >= 0) continue;
    for (SceneObject* root : engine.GetScene().Roots()) {
      root->GetComponentsInChildren(characters);
      for (const CharacterThirdPerson* character : characters) {
        if (!character->Object().ActiveInHierarchy()) continue;
        const glm::vec3 at = character->Object().Position();
        run.lowest = std::fmin(run.lowest, at.y);
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) || at.y < -0.5f) {
          run.worstFrame = frame;
          run.worst = character->Object().Parent()->Name() + "/" + character->Object().Name() + " at (" +
                      std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ")";
        }
      }
    }
  }
  run.report = recorder.Report();
  return run;
}

class ChickMatchSeeds : public ::testing::TestWithParam<std::uint32_t> {};

// One seed per test, so that ctest runs them side by side.
TEST_P(ChickMatchSeeds, AWholeMatchPlaysOut) {
  const std::uint32_t seed = GetParam();
  const MatchRun run = PlayMatch(seed);
  const nlohmann::json& report = run.report;
  int eaten = 0;
  int smash = 0;
  int falls = 0;
  for (const auto& character : report["characters"]) {
    eaten += character["chicks_eaten"].get<int>();
    smash += character["smash_points"].get<int>();
    falls += character["falls"].get<int>();
  }
  std::printf("seed %u: %s after %.1f s, %d chicks spawned, %d eaten, %d bull changes, %d smash points, %d falls, "
              "lowest %.3f m\n",
              seed, report["state"].get<std::string>().c_str(), report["game_seconds"].get<double>(),
              report["chicks_spawned"].get<int>(), eaten, report["bull_changes"].get<int>(), smash, falls,
              run.lowest);
  EXPECT_EQ(report["state"], "End");
  EXPECT_EQ(run.worstFrame, -1) << "a character left the arena's floor or went NaN: " << run.worst;
  EXPECT_EQ(report["characters"].size(), 8u);
  EXPECT_GT(eaten, 0);
  EXPECT_GE(report["bull_changes"].get<int>(), 1);
  EXPECT_GT(smash, 0);
  EXPECT_EQ(report["ranking"].size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChickMatchSeeds, ::testing::Values(1u, 2u, 3u, 4u));

TEST(ChickMatchScenario, TheSameSeedGivesTheSameReport) {
  EXPECT_EQ(PlayMatch(9).report.dump(), PlayMatch(9).report.dump());
}

}  // namespace
}  // namespace tumble::test
