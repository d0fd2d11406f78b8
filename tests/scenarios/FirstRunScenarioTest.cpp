// The game's first run and every later one, headless with the autoplay bot, on one data folder: the first
// goes from the intro through the tutorial into the soccer match, which marks the tutorial done in the
// store; the next goes from the intro straight to the match.

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"
#include "app/RunReport.h"

#include "content/Content.h"
#include "content/soccer/SoccerScene.h"
#include "content/tutorial/TutorialScene.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The tutorial takes the bot under eight seconds.
constexpr int kMostFrames = 60 * 12;

/// Runs the game from its first scene until it has played a frame of the soccer match (or kMostFrames);
/// returns the scenes it loaded.
std::vector<std::string> PlayUntilTheMatch(const std::filesystem::path& store) {
  Engine engine(EngineOptions{.seed = 1}, SettingsStore::Open(store));
  GameSystems systems(engine);
  RegisterContent(engine);
  AutoplayInput autoplay(engine);
  engine.SetInputBackend(&autoplay);
  const RunReport scenes(engine, 1, "");
  EXPECT_TRUE(engine.LoadSceneNow(std::string(kFirstScene)));
  for (int frame = 0; frame < kMostFrames; ++frame) {
    const bool inMatch = engine.GetScene().Name() == kSoccerSceneName;
    engine.RunFrame(kFrame);
    if (inMatch) break;  // its interface has started
  }
  engine.SetInputBackend(nullptr);
  return scenes.Scenes();
}

TEST(FirstRunScenario, TheFirstRunTeachesThenPlaysAndLaterRunsGoStraightToTheMatch) {
  const std::filesystem::path dataDir =
      std::filesystem::path(::testing::TempDir()) / ("tumble-first-run-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  const std::filesystem::path store = dataDir / "settings.db";
  const std::string intro(kFirstScene);
  const std::string tutorial(kTutorialSceneName);
  const std::string match(kSoccerSceneName);

  EXPECT_EQ(PlayUntilTheMatch(store), (std::vector<std::string>{intro, tutorial, match}));
  EXPECT_EQ(SettingsStore::Open(store)->GetInt("TutorialDone", 0), 1);

  EXPECT_EQ(PlayUntilTheMatch(store), (std::vector<std::string>{intro, match}));
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace tumble::test
