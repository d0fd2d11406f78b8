// The soccer match's goal banners and its summary drawn with OpenGL at 1280×720 and read back (seed 3):
// a goal against shows the blue banner, a goal for red the sun-coloured one, and a lost match the
// summary's dark card. The bot's side rarely concedes, so these moments are made here by putting the ball
// in a goal through its relay. Each picture is also saved as a PNG in the test's temporary folder, named
// with the frame it shows (the path is printed). Skipped where no OpenGL 3.3 context can be made.

#include "render/GlTestContext.h"

#include "app/GameSystems.h"
#include "content/Content.h"
#include "content/soccer/SoccerScene.h"
#include "content/soccer/SoccerStartPage.h"
#include "game/match/DispatchEventOnObjectHit.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/ui/SummaryView.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "render/GlRenderBackend.h"
#include "widgets/Button.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
using GameplayState = LevelManagerSoccerMode::GameplayState;

class SoccerInterfaceLook : public ::testing::Test {
protected:
  void SetUp() override {
    std::string whyNot;
    context = GlTestContext::Create(kWidth, kHeight, whyNot);
    if (!context) GTEST_SKIP() << "no OpenGL 3.3 context: " << whyNot;
    std::unique_ptr<GlRenderBackend> created = GlRenderBackend::Create();
    ASSERT_NE(created, nullptr);
    backend = created.get();
    systems = std::make_unique<GameSystems>(engine, std::move(created));
    engine.GetInput().SetScreenSize({kWidth, kHeight});
    RegisterContent(engine);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kSoccerSceneName)));
    Frames(2);
    manager = engine.GetScene().FindComponent<LevelManagerSoccerMode>();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override { systems.reset(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine.RunFrame(1.0f / 60.0f);
      ++frame;
    }
  }
  /// PLAY on the home page, as the player taps it.
  void Play() {
    engine.GetScene().FindComponent<SoccerStartPage>()->PlayButton->Click();
    Frames(1);
  }
  void UntilPlaying() {
    for (int i = 0; i < 400 && manager->CurrentGameplayState() != GameplayState::Playing; ++i) Frames(1);
    ASSERT_EQ(manager->CurrentGameplayState(), GameplayState::Playing);
  }
  void Goal(const Ref<SceneObject>& goal) { goal->GetComponent<DispatchEventOnObjectHit>()->TargetObjectHit(); }
  void Save(const char* name) const {
    const std::string path =
        ::testing::TempDir() + "soccer_" + name + "_seed3_frame" + std::to_string(frame) + ".png";
    EXPECT_TRUE(backend->SavePng(path, kWidth, kHeight));
    std::printf("saved %s\n", path.c_str());
  }
  /// Pixels near `colour` (each channel within 40 of 255) in the band of rows `top` to `bottom` from the
  /// screen's top.
  int Matching(glm::vec3 colour, int top, int bottom) const {
    const std::vector<std::uint8_t> pixels = backend->ReadPixels(kWidth, kHeight);
    int n = 0;
    for (int row = top; row < bottom; ++row) {
      const int y = kHeight - 1 - row;
      for (int x = 0; x < kWidth; ++x) {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
        const bool near = std::abs(pixels[i] - colour.r * 255.0f) < 40.0f &&
                          std::abs(pixels[i + 1] - colour.g * 255.0f) < 40.0f &&
                          std::abs(pixels[i + 2] - colour.b * 255.0f) < 40.0f;
        n += near ? 1 : 0;
      }
    }
    return n;
  }

  std::unique_ptr<GlTestContext> context;
  Engine engine{EngineOptions{.seed = 3}};
  std::unique_ptr<GameSystems> systems;
  GlRenderBackend* backend = nullptr;
  LevelManagerSoccerMode* manager = nullptr;
  int frame = 0;
};

// The banners' band: 120 to 250 pixels from the top. Blue is the blue team's interface colour, sun the
// buttons' yellow.
constexpr glm::vec3 kBannerBlue{0.35f, 0.62f, 1.0f};
constexpr glm::vec3 kBannerSun{1.0f, 0.78f, 0.18f};
constexpr int kBannerTop = 125;
constexpr int kBannerBottom = 245;

TEST_F(SoccerInterfaceLook, AGoalAgainstShowsTheBlueBannerAndAGoalForTheSunOne) {
  Play();
  UntilPlaying();
  const int blueBefore = Matching(kBannerBlue, kBannerTop, kBannerBottom);
  Goal(manager->mySideGoal);
  Frames(30);
  Save("negative_banner");
  EXPECT_GT(Matching(kBannerBlue, kBannerTop, kBannerBottom), blueBefore + 20000) << "the blue banner";

  UntilPlaying();
  const int sunBefore = Matching(kBannerSun, kBannerTop, kBannerBottom);
  Goal(manager->theirSideGoal);
  Frames(15);  // still in the blink's shown half-second
  Save("positive_banner");
  EXPECT_GT(Matching(kBannerSun, kBannerTop, kBannerBottom), sunBefore + 20000) << "the sun banner";
}

TEST_F(SoccerInterfaceLook, ALostMatchEndsOnTheSummaryWithTheScore) {
  manager->ChangeGameDuration(8.0f);  // two goals against and the end, without a minute of frames
  Play();
  UntilPlaying();
  Goal(manager->mySideGoal);
  UntilPlaying();
  Goal(manager->mySideGoal);
  const SummaryView* summary = engine.GetScene().FindComponent<SummaryView>(true);
  ASSERT_NE(summary, nullptr);
  for (int i = 0; i < 900 && !summary->Object().ActiveSelf(); ++i) Frames(1);
  ASSERT_TRUE(summary->Object().ActiveSelf()) << "the match ended";
  Frames(60);
  Save("summary_loss");
  EXPECT_EQ(summary->OutcomeField->Text(), "LOSE :(\n\n0 : 2");
  // The card's dark panel behind the text, across the top of the screen.
  EXPECT_GT(Matching({0.06f, 0.07f, 0.12f}, 70, 300), 40000);
}

}  // namespace
}  // namespace tumble::test
