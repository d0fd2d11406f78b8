// Whole chick matches, headless, with the autoplay bot on the human's side: over a handful of seeds the
// match runs from the start tap to End with eating, bull changes and smash points, and nothing breaks (no
// NaN, nobody below the floor).

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"

#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/chickmatch/StartPage.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/LevelManager.h"
#include "game/match/MatchRecorder.h"
#include "game/ui/ResultView.h"
#include "game/ui/ScorePart.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "widgets/TextLabel.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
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

/// Whether `at` is on the arena's floor, inside its walls (a hair of slack for a body touching one).
bool InArena(const glm::vec3& at) {
  const glm::vec3 local = at - kGamePlayArenaCentre;
  return std::abs(local.x) <= 0.5f * kGamePlayArenaSize.x + 0.1f && std::abs(local.z) <= 0.5f * kGamePlayArenaSize.y + 0.1f &&
         at.y >= -0.5f;
}

/// A whole match from the bot's start tap to the end, at frames of `frameTime` seconds (physics keeps its
/// 1/60 s step; other frame times give other trajectories from the same seed).
MatchRun PlayMatch(std::uint32_t seed, float frameTime = kFrame) {
  Engine engine(EngineOptions{.seed = seed});
  GameSystems systems(engine);
  RegisterContent(engine);
  AutoplayInput autoplay(engine);
  engine.SetInputBackend(&autoplay);
  EXPECT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
  auto& recorder = engine.GetScene().CreateObject("MatchRecorder").AddComponent<MatchRecorder>();
  recorder.seed = seed;

  MatchRun run;
  std::vector<CharacterThirdPerson*> characters;
  const int frames = static_cast<int>(static_cast<float>(kMatchFrames) * kFrame / frameTime);
  for (int frame = 0; frame < frames && !recorder.MatchOver(); ++frame) {
    engine.RunFrame(frameTime);
    if (frame % 30 != 0 || run.worstFrame >= 0) continue;
    engine.GetScene().FindComponents(characters);  // the active ones
    for (const CharacterThirdPerson* character : characters) {
      const glm::vec3 at = character->Object().Position();
      run.lowest = std::fmin(run.lowest, at.y);
      if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) || !InArena(at)) {
        run.worstFrame = frame;
        run.worst = character->Object().Parent()->Name() + "/" + character->Object().Name() + " at (" +
                    std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ")";
      }
    }
  }
  run.report = recorder.Report();
  return run;
}

// The sanitizer build, about ten times slower, plays only the seeds up to TUMBLE_SCENARIO_SEEDS of each
// table, so that its whole suite stays within minutes; unset, every seed plays.
bool SeedPlayed(std::uint32_t seed) {
  const char* limit = std::getenv("TUMBLE_SCENARIO_SEEDS");
  return limit == nullptr || *limit == '\0' || seed <= std::strtoul(limit, nullptr, 10);
}

class ChickMatchSeeds : public ::testing::TestWithParam<std::uint32_t> {};

// One seed per test, so that ctest runs them side by side.
TEST_P(ChickMatchSeeds, AWholeMatchPlaysOut) {
  const std::uint32_t seed = GetParam();
  if (!SeedPlayed(seed)) GTEST_SKIP() << "a lean run: TUMBLE_SCENARIO_SEEDS=" << std::getenv("TUMBLE_SCENARIO_SEEDS");
  const MatchRun run = PlayMatch(seed);
  const nlohmann::json& report = run.report;
  int eaten = 0;
  int smash = 0;
  int falls = 0;
  double reportedLowest = 0.0;
  for (const auto& character : report["characters"]) {
    reportedLowest = std::min(reportedLowest, character["lowest_y_m"].get<double>());
    eaten += character["chicks_eaten"].get<int>();
    smash += character["smash_points"].get<int>();
    falls += character["falls"].get<int>();
    // Every fall from standing is a knock-down, and a knocked character is up within 3 s of coming to rest.
    SCOPED_TRACE(character["name"].get<std::string>());
    EXPECT_GE(character["knock_downs"].get<int>(), character["falls"].get<int>());
    EXPECT_LE(character["rest_to_stand_median_s"].get<double>(), character["rest_to_stand_worst_s"].get<double>());
    EXPECT_LE(character["rest_to_stand_worst_s"].get<double>(), 3.0);
    EXPECT_GE(character["longest_down_s"].get<double>(), character["rest_to_stand_worst_s"].get<double>());
  }
  std::printf("seed %u: %s after %.1f s, %d chicks spawned, %d eaten, %d bull changes, %d smash points, %d falls, "
              "lowest %.3f m\n",
              seed, report["state"].get<std::string>().c_str(), report["game_seconds"].get<double>(),
              report["chicks_spawned"].get<int>(), eaten, report["bull_changes"].get<int>(), smash, falls,
              run.lowest);
  EXPECT_EQ(report["state"], "End");
  // The report samples in its frame tick, this test after every 30th frame: the two agree to centimetres.
  EXPECT_NEAR(reportedLowest, run.lowest, 0.05);
  EXPECT_EQ(run.worstFrame, -1) << "a character left the arena's floor or went NaN: " << run.worst;
  EXPECT_EQ(report["characters"].size(), 8u);
  EXPECT_GT(eaten, 0);
  EXPECT_GE(report["bull_changes"].get<int>(), 1);
  EXPECT_GT(smash, 0);
  EXPECT_EQ(report["ranking"].size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChickMatchSeeds, ::testing::Values(1u, 2u, 3u, 4u));

class PerturbedChickMatch : public ::testing::TestWithParam<std::uint32_t> {};

// The arena holds whatever the trajectories: frames of 1/50 s (a step or two each) send every body along
// other paths than the seed's own, and still nothing leaves the floor inside the walls.
TEST_P(PerturbedChickMatch, NothingLeavesTheArena) {
  if (!SeedPlayed(GetParam())) {
    GTEST_SKIP() << "a lean run: TUMBLE_SCENARIO_SEEDS=" << std::getenv("TUMBLE_SCENARIO_SEEDS");
  }
  const MatchRun run = PlayMatch(GetParam(), 1.0f / 50.0f);
  EXPECT_EQ(run.report["state"], "End");
  EXPECT_EQ(run.worstFrame, -1) << "a character left the arena or went NaN: " << run.worst;
}

INSTANTIATE_TEST_SUITE_P(Seeds, PerturbedChickMatch, ::testing::Values(1u, 2u, 3u, 4u, 5u));

TEST(ChickMatchScenario, TheSameSeedGivesTheSameReport) {
  EXPECT_EQ(PlayMatch(9).report.dump(), PlayMatch(9).report.dump());
}

TEST(ChickMatchScenario, TheResultPageShowsTheRankingAndItsRestartGoesStraightToAFreshCountdown) {
  Engine engine(EngineOptions{.seed = 5});
  GameSystems systems(engine);
  RegisterContent(engine);
  AutoplayInput autoplay(engine);
  engine.SetInputBackend(&autoplay);
  ASSERT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
  LevelManager* first = engine.GetScene().FindComponent<LevelManager>(true);
  ASSERT_NE(first, nullptr);
  first->ChangeGameDuration(5.0f);  // a short match: the restart is what is tried here
  const Ref<LevelManager> firstMatch(*first);
  ResultView* result = engine.GetScene().FindComponent<ResultView>(true);
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->Object().ActiveInHierarchy()) << "hidden until the end";

  int frame = 0;
  while (frame < 60 * 15 && !result->Object().ActiveInHierarchy()) {
    engine.RunFrame(kFrame);
    ++frame;
  }
  ASSERT_TRUE(result->Object().ActiveInHierarchy()) << "the result page shows at the end of the match";
  // The ranking lists the whole roster, best first.
  int previous = std::numeric_limits<int>::max();
  for (const Ref<ScorePart>& row : result->Scores) {
    ASSERT_TRUE(row);
    const int points = std::stoi(row->Score->Text());
    EXPECT_LE(points, previous);
    previous = points;
  }

  // The bot looks at the ranking for a while, then taps the restart: the scene is built anew.
  for (int more = 0; more < 60 * 8 && firstMatch; ++more) engine.RunFrame(kFrame);
  EXPECT_FALSE(firstMatch) << "the old match went with its scene";
  LevelManager* second = engine.GetScene().FindComponent<LevelManager>(true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Timer(), 0.0f) << "not started before its first frame";
  engine.RunFrame(kFrame);
  // A restart goes straight to the countdown: the start page is not shown again.
  EXPECT_FLOAT_EQ(second->Timer(), 3.0f);
  EXPECT_FALSE(engine.GetScene().FindComponent<StartPage>(true)->Object().ActiveInHierarchy());
  EXPECT_FALSE(engine.GetScene().FindComponent<ResultView>(true)->Object().ActiveInHierarchy());
}

}  // namespace
}  // namespace tumble::test
