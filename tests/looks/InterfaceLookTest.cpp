// The chick match's interface drawn with OpenGL over the arena and read back: the start page's button, and
// once the match runs the clock and the player's name tag, show where their rectangles are. Skipped where
// no OpenGL 3.3 context can be made (run under xvfb-run, or with SDL's offscreen driver).

#include "render/GlTestContext.h"

#include "app/GameSystems.h"
#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/ui/InterfaceKit.h"
#include "game/match/LevelManager.h"
#include "game/ui/POI.h"
#include "game/ui/POITracker.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ScriptedInput.h"
#include "render/GlRenderBackend.h"
#include "widgets/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

// Half the reference resolution: the canvas scales everything by 0.5.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// At both qualities: the interface draws the same over either scene target.
class InterfaceLook : public ::testing::TestWithParam<RenderQuality> {
protected:
  void SetUp() override {
    std::string whyNot;
    context = GlTestContext::Create(kWidth, kHeight, whyNot);
    if (!context) GTEST_SKIP() << "no OpenGL 3.3 context: " << whyNot;
    std::unique_ptr<GlRenderBackend> created = GlRenderBackend::Create(GetParam());
    ASSERT_NE(created, nullptr);
    backend = created.get();
    systems = std::make_unique<GameSystems>(engine, std::move(created));
    engine.GetInput().SetScreenSize({kWidth, kHeight});
    engine.SetInputBackend(&script);
    RegisterContent(engine);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
    for (SceneObject* root : engine.GetScene().Roots()) {
      if (root->Name() == "Interface") interface = root;
    }
    ASSERT_NE(interface, nullptr);
  }
  void TearDown() override {
    engine.SetInputBackend(nullptr);
    systems.reset();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  const RectTransform& Rect(const char* path) const {
    const SceneObject* object = interface->FindChild(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<RectTransform>();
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
  static void ExpectNear(const glm::vec3& actual, const glm::vec4& expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
  }

  std::unique_ptr<GlTestContext> context;
  Engine engine{EngineOptions{.seed = 3}};
  std::unique_ptr<GameSystems> systems;
  GlRenderBackend* backend = nullptr;
  ScriptedInput script;
  SceneObject* interface = nullptr;
};

TEST_P(InterfaceLook, TheStartPageButtonThenTheClockAndTheNameTagShowWhereTheirRectanglesAre) {
  Frames(5);
  const RectTransform& play = Rect("StartPage/PlayButton");
  EXPECT_NEAR(play.PixelRect().width, 170.0f, 0.5f) << "340 units at half the reference size";
  // Left of the word, the button's own colour.
  const glm::vec3 button = ColourIn(play, {0.12f, 0.5f});
  std::printf("button (%.2f, %.2f, %.2f)\n", button.r, button.g, button.b);
  ExpectNear(button, palette::kSun, 0.04f);

  // A tap on it starts the match and takes the page away.
  const ScreenRect area = play.PixelRect();
  script.Tap(engine.GetTime().RealTime() + 0.001, {area.x + 0.5f * area.width, area.y + 0.5f * area.height});
  Frames(3);
  EXPECT_FALSE(play.Object().ActiveInHierarchy());
  const glm::vec3 after = ColourIn(play, {0.12f, 0.5f});
  EXPECT_GT(std::abs(after.b - button.b), 0.2f) << "the arena shows where the button was";

  Frames(60 * 4);  // through the countdown into play
  const RectTransform& clock = Rect("GameCountDown");
  ASSERT_TRUE(clock.Object().ActiveInHierarchy());
  // The dark pill at the clock's left end, darker than the pale floor around it.
  const glm::vec3 pill = ColourIn(clock, {0.1f, 0.5f});
  const glm::vec3 below = ColourIn(clock, {0.1f, -0.6f});
  std::printf("clock pill (%.2f, %.2f, %.2f), below it (%.2f, %.2f, %.2f)\n", pill.r, pill.g, pill.b, below.r, below.g,
              below.b);
  EXPECT_LT(pill.g, 0.7f * below.g);

  // The first name tag is the human's: a light pill, drawn at its rectangle.
  const POITracker* tags = engine.GetScene().FindComponent<POITracker>();
  ASSERT_NE(tags, nullptr);
  ASSERT_EQ(tags->Markers().size(), 8u) << "a tag for every character";
  ASSERT_TRUE(tags->Markers().front());
  const SceneObject* nameBG = &tags->Markers().front()->nameBG->Object();
  ASSERT_TRUE(nameBG->ActiveInHierarchy()) << "the human is on screen";
  const glm::vec3 tag = ColourIn(*nameBG->GetComponent<RectTransform>(), {0.12f, 0.5f});
  std::printf("name tag (%.2f, %.2f, %.2f)\n", tag.r, tag.g, tag.b);
  EXPECT_GT(std::min({tag.r, tag.g, tag.b}), 0.85f);
}

INSTANTIATE_TEST_SUITE_P(Qualities, InterfaceLook, BothQualities(), QualityCaseName);

}  // namespace
}  // namespace tumble::test
