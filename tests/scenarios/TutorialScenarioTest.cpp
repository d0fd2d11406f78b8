// The first-run tutorial, headless, with the autoplay bot following its guide line through the real input
// path: tap, drag, release, then the okay button, which goes on to the soccer match.

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"

#include "content/Content.h"
#include "content/soccer/SoccerScene.h"
#include "content/tutorial/TutorialScene.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/ui/UIHowToView.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The tutorial's timed steps take 3 s and the bot reads each instruction for under a second: ten seconds
// is room to spare.
constexpr int kMostFrames = 60 * 10;
// What the tutorial reads from the progress store, or might be tempted to write to it.
constexpr const char* kProgressKeys[] = {"TutorialDone", "SelectedCharacter", "SelectedBall", "TotalStarted"};

TEST(TutorialScenario, TheBotFollowsTheGuideThroughEveryStepAndTheOkayButtonLoadsTheSoccerMatch) {
  const std::filesystem::path dataDir =
      std::filesystem::path(::testing::TempDir()) / ("tumble-tutorial-scenario-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  std::vector<std::string> guides;
  std::string written;  // a progress key the store held during the tutorial
  int soccerFrame = -1;
  {
    Engine engine(EngineOptions{.seed = 1}, SettingsStore::Open(dataDir / "settings.db"));
    GameSystems systems(engine);
    RegisterContent(engine);
    AutoplayInput autoplay(engine);
    engine.SetInputBackend(&autoplay);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kTutorialSceneName)));
    for (int frame = 0; frame < kMostFrames && soccerFrame < 0; ++frame) {
      engine.RunFrame(kFrame);
      if (engine.GetScene().Name() == kSoccerSceneName) {
        soccerFrame = frame;
        std::printf("frame %d: the soccer match\n", frame);
        break;
      }
      for (const char* key : kProgressKeys) {
        if (engine.Settings().HasKey(key)) written = key;
      }
      const UIHowToView* view = engine.GetScene().FindComponent<UIHowToView>(true);
      ASSERT_NE(view, nullptr);
      const std::string& guide = view->guideText->Text();
      if (guides.empty() || guides.back() != guide) {
        std::printf("frame %d: %s\n", frame, guide.c_str());
        guides.push_back(guide);
      }
    }
    ASSERT_GE(soccerFrame, 0) << "still in the tutorial after " << kMostFrames << " frames";
    EXPECT_NE(engine.GetScene().FindComponent<LevelManagerSoccerMode>(true), nullptr);
    EXPECT_EQ(engine.PreviousSceneName(), kTutorialSceneName);
  }
  EXPECT_EQ(guides, (std::vector<std::string>{"Ready", "Tap screen", "Drag to move", "Release to shoot", "Great job"}));
  EXPECT_EQ(written, "") << "the tutorial wrote to the progress store";
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace tumble::test
