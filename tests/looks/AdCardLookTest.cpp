// The ad cards drawn with OpenGL over the chick match at 1280×720 and read back: the banner strip at the
// bottom centre, the interstitial's panel, poster and close button, and the rewarded card's progress bar,
// each where its rectangle is and in its colour. Each picture is also saved as a PNG in the test's
// temporary folder (the path is printed) for a look by eye. Skipped where no OpenGL 3.3 context can be made.

#include "render/GlTestContext.h"

#include "app/GameSystems.h"
#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/services/AdCardView.h"
#include "content/ui/InterfaceKit.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "render/GlRenderBackend.h"
#include "sdk/AdService.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class AdCardLook : public ::testing::Test {
protected:
  void SetUp() override {
    std::string whyNot;
    context = GlTestContext::Create(kWidth, kHeight, whyNot);
    if (!context) GTEST_SKIP() << "no OpenGL 3.3 context: " << whyNot;
    std::unique_ptr<GlRenderBackend> created = GlRenderBackend::Create();
    ASSERT_NE(created, nullptr);
    backend = created.get();
    systems = std::make_unique<GameSystems>(engine, std::move(created));
    // Short times: every frame drawn here costs.
    systems->ads.SetPolicy(AdPolicy{.readySeconds = 0.1f,
                                    .ending = AdPolicy::Ending::OnScreen,
                                    .skippableAfterSeconds = 0.5f,
                                    .rewardedSeconds = 2.0f});
    engine.GetInput().SetScreenSize({kWidth, kHeight});
    RegisterContent(engine);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
    Frames(12);  // the banner is up on the start page
    view = engine.GetScene().FindComponent<AdCardView>(true);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override { systems.reset(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  /// The drawn colour at a point of a rectangle, given as fractions of its width and height.
  glm::vec3 ColourIn(const RectTransform& rect, glm::vec2 at) const {
    const ScreenRect area = rect.PixelRect();
    const int x = static_cast<int>(area.x + at.x * area.width);
    const int y = static_cast<int>(area.y + at.y * area.height);
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off screen";
    const std::vector<std::uint8_t> pixels = backend->ReadPixels(kWidth, kHeight);
    const std::size_t i = 4 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
    return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
  }
  static const RectTransform& RectOf(const SceneObject& object) { return *object.GetComponent<RectTransform>(); }
  void Save(const char* name) const {
    const std::string path = ::testing::TempDir() + name;
    ASSERT_TRUE(backend->SavePng(path, kWidth, kHeight));
    std::printf("saved %s\n", path.c_str());
  }
  static void ExpectNear(const glm::vec3& actual, const glm::vec4& expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
  }

  std::unique_ptr<GlTestContext> context;
  Engine engine{EngineOptions{.seed = 3}};
  std::unique_ptr<GameSystems> systems;
  GlRenderBackend* backend = nullptr;
  AdCardView* view = nullptr;
};

TEST_F(AdCardLook, TheInterstitialCardCoversTheGameWithItsPosterAndCloseButtonOverTheBanner) {
  ASSERT_TRUE(systems->ads.BannerShown());
  const RectTransform& banner = *view->Banner;
  const ScreenRect strip = banner.PixelRect();
  EXPECT_NEAR(strip.x + 0.5f * strip.width, 0.5f * kWidth, 1.0f) << "bottom centre";
  EXPECT_NEAR(strip.y, 6.0f, 1.0f);
  ExpectNear(ColourIn(banner, {0.5f, 0.12f}), palette::kSun, 0.05f);

  systems->ads.Show("video");
  Frames(3);
  EXPECT_TRUE(view->SkipHint->ActiveInHierarchy()) << "the hint holds the close button's place";
  EXPECT_FALSE(view->CloseButton->Object().ActiveInHierarchy());
  Save("ad_interstitial_skip_hint.png");
  Frames(30);  // past the skip delay: the close button shows
  ASSERT_TRUE(view->CloseButton->Object().ActiveInHierarchy());
  Save("ad_interstitial.png");

  const RectTransform& panel = RectOf(*view->Card->FindChild("Panel"));
  const ScreenRect face = panel.PixelRect();
  EXPECT_NEAR(face.width, 860.0f, 0.5f);
  EXPECT_NEAR(face.x + 0.5f * face.width, 0.5f * kWidth, 1.0f) << "in the middle";
  const glm::vec3 below = ColourIn(panel, {0.5f, 0.03f});
  std::printf("panel (%.2f, %.2f, %.2f)\n", below.r, below.g, below.b);
  EXPECT_LT(below.r + below.g + below.b, 0.5f) << "a dark panel";
  const glm::vec3 pitch = ColourIn(RectOf(*view->SoccerPoster), {0.08f, 0.5f});
  std::printf("pitch (%.2f, %.2f, %.2f)\n", pitch.r, pitch.g, pitch.b);
  EXPECT_GT(pitch.g, pitch.r + 0.15f) << "green";
  const glm::vec3 close = ColourIn(*view->CloseButton, {0.5f, 0.2f});
  EXPECT_GT(std::min({close.r, close.g, close.b}), 0.85f) << "a white close button";
  // The banner is under the card's backdrop: darkened, no longer the sun's colour.
  EXPECT_LT(ColourIn(banner, {0.5f, 0.12f}).r, 0.5f);
}

TEST_F(AdCardLook, TheRewardedCardsBarFillsAsItPlays) {
  systems->ads.Show("rewardedVideo");
  Frames(60);  // half of its 2 s
  Save("ad_rewarded.png");
  const RectTransform& track = RectOf(view->Progress->Object());
  ExpectNear(ColourIn(track, {0.25f, 0.5f}), palette::kSun, 0.06f);
  const glm::vec3 ahead = ColourIn(track, {0.75f, 0.5f});
  EXPECT_LT(ahead.r, 0.5f) << "not yet filled";
  EXPECT_TRUE(view->CloseButton->Object().ActiveInHierarchy()) << "a rewarded card can be closed at any time";
}

}  // namespace
}  // namespace tumble::test
