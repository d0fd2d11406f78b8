// Whole soccer matches, headless, with the autoplay bot on the player's side: from the start tap through
// goals, ceremonies and kick-off resets to End; the ball stays on the pitch, nothing goes NaN, and the
// result is in the settings store afterwards.

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"

#include "content/Content.h"
#include "content/soccer/SoccerPitch.h"
#include "content/soccer/SoccerScene.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerMatchRecorder.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The bot's tour of the character and ball pages (about 11 s), the start tap, the 3 s countdown and 60 s of
// play, with room to spare.
constexpr int kMatchFrames = 60 * 82;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct MatchRun {
  nlohmann::json report;
  std::string fault;  // the first frame something left the pitch or went NaN; empty when none
  int wins = -1;      // the store's counts after the match, read through a store opened afresh
  int played = -1;
  int selectedCharacter = -1;
};

/// A whole match from the bot's start tap to the end, on a store in `dataDir`, checking the ball and every
/// character each frame.
MatchRun PlayMatch(std::uint32_t seed, const std::filesystem::path& dataDir) {
  MatchRun run;
  {
    Engine engine(EngineOptions{.seed = seed}, SettingsStore::Open(dataDir / "settings.db"));
    GameSystems systems(engine);
    RegisterContent(engine);
    AutoplayInput autoplay(engine);
    engine.SetInputBackend(&autoplay);
    EXPECT_TRUE(engine.LoadSceneNow(std::string(kSoccerSceneName)));
    auto* manager = engine.GetScene().FindComponent<LevelManagerSoccerMode>(true);
    if (manager == nullptr) {
      ADD_FAILURE() << "no soccer match manager";
      return run;
    }
    SceneObject& host = engine.GetScene().CreateObject("MatchReport");
    auto& recorder = dynamic_cast<SoccerMatchRecorder&>(manager->AddMatchReport(host));
    recorder.seed = seed;

    std::vector<CharacterThirdPerson*> characters;
    for (int frame = 0; frame < kMatchFrames && !recorder.MatchOver() && run.fault.empty(); ++frame) {
      engine.RunFrame(kFrame);
      const SceneObject* ball = manager->soccerBall.Get();
      if (ball != nullptr && ball->ActiveInHierarchy() && !OnSoccerPitch(ball->Position(), 0.05f)) {
        const glm::vec3 at = ball->Position();
        run.fault = "frame " + std::to_string(frame) + ": the ball at (" + std::to_string(at.x) + ", " +
                    std::to_string(at.y) + ", " + std::to_string(at.z) + ")";
      }
      if (frame % 10 != 0) continue;
      engine.GetScene().FindComponents(characters);
      for (const CharacterThirdPerson* character : characters) {
        if (!Finite(character->Object().Position())) {
          run.fault = "frame " + std::to_string(frame) + ": " + character->DisplayName + " went NaN";
        }
      }
    }
    run.report = recorder.Report();
  }
  const auto store = SettingsStore::Open(dataDir / "settings.db");
  run.wins = store->GetInt("Wins", 0);
  run.played = store->GetInt("TotalPlayed", -1);
  run.selectedCharacter = store->GetInt("SelectedCharacter", -1);
  return run;
}

class SoccerMatchSeeds : public ::testing::TestWithParam<std::uint32_t> {
protected:
  void SetUp() override {
    dataDir = std::filesystem::path(::testing::TempDir()) /
              ("tumble-soccer-scenario-" + std::to_string(GetParam()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  std::filesystem::path dataDir;
};

// One seed per test, so that ctest runs them side by side.
TEST_P(SoccerMatchSeeds, AWholeMatchPlaysOutAndIsSaved) {
  const std::uint32_t seed = GetParam();
  const MatchRun run = PlayMatch(seed, dataDir);
  const nlohmann::json& report = run.report;
  ASSERT_FALSE(report.is_null());
  std::printf("seed %u: %s after %.1f s, %d : %d, %zu goals\n", seed, report["state"].get<std::string>().c_str(),
              report["game_seconds"].get<double>(), report["my_score"].get<int>(), report["their_score"].get<int>(),
              report["goals"].size());
  EXPECT_TRUE(run.fault.empty()) << run.fault;
  EXPECT_EQ(report["state"], "End");
  EXPECT_EQ(report["characters"].size(), 2u * kSoccerTeamSize);
  
  int touches = 0;
  for (const auto& character : report["characters"]) touches += character["ball_touches"].get<int>();
  EXPECT_GT(touches, 0);
  const int goals = report["my_score"].get<int>() + report["their_score"].get<int>();
  EXPECT_EQ(report["goals"].size(), static_cast<std::size_t>(goals));
  // The result went through the save data into the store, and a store opened afresh reads it back.
  EXPECT_EQ(run.played, 1);
  EXPECT_EQ(run.wins, report["result"] == "win" ? 1 : 0);
  EXPECT_EQ(report["saved"]["played"], run.played);
  EXPECT_EQ(report["saved"]["won"], run.wins);
  // Before the match the bot toured the pages and chose the free character that is not the default.
  EXPECT_EQ(run.selectedCharacter, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoccerMatchSeeds, ::testing::Values(1u, 2u));

}  // namespace
}  // namespace tumble::test
