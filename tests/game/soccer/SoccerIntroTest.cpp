/*
 * Checks which scene the intro leads to. Each case stores a tutorial flag, loads a scene holding
 * the intro, runs one frame and reads the name of the scene that is then loaded. A non-zero flag
 * leads to the soccer level; zero, an absent flag or missing save data leads to the tutorial.
 */
#include "game/soccer/SoccerIntro.h"

#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerModeSaveData.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tumble {
namespace {

struct IntroCase {
  const char* name;
  bool withSaveData;
  int storedFlag;  // "TutorialDone" in the store; -1: absent
  std::string_view expected;
};

void PrintTo(const IntroCase& c, std::ostream* out) { *out << c.name; }

class SoccerIntroTest : public ::testing::TestWithParam<IntroCase> {};

TEST_P(SoccerIntroTest, SendsThePlayerOnByTheTutorialFlag) {
  const IntroCase& c = GetParam();
  Engine engine;
  // Stored before the scene loads, so that the save data can find it; -1 leaves the key out, as on
  // a fresh install.
  if (c.storedFlag >= 0) engine.Settings().SetInt("TutorialDone", c.storedFlag);
  engine.RegisterScene("Intro", [&c](Scene& scene) {
    SceneObject& intro = scene.CreateObject("SoccerIntro");
    if (c.withSaveData) intro.AddComponent<SoccerModeSaveData>();
    intro.AddComponent<SoccerIntro>();
  });
  // Both possible targets exist as empty scenes, so a wrong choice shows up as a wrong name.
  for (std::string_view next : {SoccerIntro::kTutorialScene, LevelManagerSoccerMode::kSceneName}) {
    engine.RegisterScene(std::string(next), [](Scene&) {});
  }
  ASSERT_TRUE(engine.LoadSceneNow("Intro"));
  // Capturing starts after the load, so the warning has to come from the frame itself.
  LogCapture log;
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(engine.GetScene().Name(), c.expected);
  EXPECT_EQ(log.Contains(LogLevel::Warning, "finds no save data"), !c.withSaveData);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, SoccerIntroTest,
    ::testing::Values(IntroCase{"FreshInstall", true, -1, SoccerIntro::kTutorialScene},
                      IntroCase{"FlagZero", true, 0, SoccerIntro::kTutorialScene},
                      IntroCase{"TutorialDone", true, 1, LevelManagerSoccerMode::kSceneName},
                      IntroCase{"AnyNonZeroCounts", true, 7, LevelManagerSoccerMode::kSceneName},
                      IntroCase{"NoSaveDataInTheScene", false, 1, SoccerIntro::kTutorialScene}));

}  // namespace
}  // namespace tumble
