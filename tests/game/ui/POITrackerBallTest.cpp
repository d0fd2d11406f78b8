// The ball's edge indicator: hidden within the band beyond the edges, pinned `buffer` inside an edge past
// it, and for a ball behind the camera on the inset rectangle toward where the ball really is; the arrow
// points from the indicator toward the ball.

#include "game/ui/POITrackerBall.h"

#include "game/ui/ViewRig.h"

#include "engine/Engine.h"
#include "render/Camera.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <cmath>
#include <optional>
#include <ostream>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A camera at the origin looking along +z, a ball, and the indicator with its arrow on a canvas. The
/// screen is 1000 pixels wide at the first activation (so the buffer is 70) and 1024 × 1024 afterwards.
class POITrackerBallTest : public ::testing::Test {
protected:
  static constexpr float kBuffer = 70.0f;
  static constexpr float kSide = 1024.0f;

  void SetUp() override {
    Scene& scene = engine.GetScene();
    engine.GetInput().SetScreenSize({1000, 800});
    camera = &scene.CreateObject("Camera").AddComponent<Camera>();
    ball = &scene.CreateObject("Ball");
    ball->SetPosition({0.0f, 0.0f, 5.0f});
    SceneObject& canvas = MakeCanvas(scene);
    indicator = &scene.CreateObject("Indicator", &canvas).AddComponent<RectTransform>();
    indicator->anchorMin = indicator->anchorMax = {0.0f, 0.0f};
    indicator->sizeDelta = {0.0f, 0.0f};
    arrow = &MakeWidget<Image>(scene, indicator->Object(), "Arrow");
    tracker = &scene.CreateObject("Tracker").AddComponent<POITrackerBall>();
    tracker->MainCam = camera;
    tracker->BallObject = ball;
    tracker->rectTransform = indicator;
    tracker->arrow = arrow;
    engine.RunFrame(kFrame);
    engine.GetInput().SetScreenSize({static_cast<int>(kSide), static_cast<int>(kSide)});
  }

  glm::vec2 IndicatorAt() const {
    const ScreenRect rect = indicator->PixelRect();
    return {rect.x, rect.y};
  }
  bool Shown() const { return indicator->Object().ActiveSelf(); }
  glm::vec3 Projected(const glm::vec3& world) const { return camera->WorldToScreenPoint(world); }
  /// A point one metre ahead whose projection is (x, y) pixels.
  glm::vec3 Ahead(float x, float y) const {
    const Ray ray = camera->ScreenPointToRay({x, y});
    return ray.direction / ray.direction.z;
  }

  Engine engine;
  Camera* camera = nullptr;
  SceneObject* ball = nullptr;
  RectTransform* indicator = nullptr;
  Image* arrow = nullptr;
  POITrackerBall* tracker = nullptr;
};

TEST_F(POITrackerBallTest, TheBufferIsSevenPercentOfTheWidthAtTheFirstActivation) {
  EXPECT_FLOAT_EQ(tracker->Buffer(), kBuffer);
  EXPECT_FALSE(Shown()) << "the ball straight ahead is on screen";
}

struct ClampCase {
  const char* name;
  glm::vec2 pixel;  // where the ball projects, one metre ahead
  bool shown;
  std::optional<float> x;  // where the indicator goes; nullopt: the projected value
  std::optional<float> y;
  float arrowDegrees;      // checked only when shown
};

void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.name; }

TEST_F(POITrackerBallTest, APointPastTheBandIsPinnedInsideThatEdgeAndTheArrowPointsAtIt) {
  const ClampCase cases[] = {
      {"a few pixels off the left", {-12.0f, 300.0f}, false, std::nullopt, std::nullopt, 0.0f},
      {"a few pixels over the top", {600.0f, kSide + 40.0f}, false, std::nullopt, std::nullopt, 0.0f},
      {"far left, inside vertically", {-900.0f, 300.0f}, true, kBuffer, std::nullopt, 180.0f},
      {"far right, inside vertically", {kSide + 500.0f, 700.0f}, true, kSide - kBuffer, std::nullopt, 0.0f},
      {"far below, inside across", {400.0f, -800.0f}, true, std::nullopt, kBuffer, -90.0f},
      {"beyond the top-left corner", {-600.0f, kSide + 600.0f}, true, kBuffer, kSide - kBuffer, 135.0f},
      {"beyond the bottom-right corner", {kSide + 300.0f, -300.0f}, true, kSide - kBuffer, kBuffer, -45.0f},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    ball->SetPosition(Ahead(c.pixel.x, c.pixel.y));
    engine.RunFrame(kFrame);
    const glm::vec3 projected = Projected(ball->Position());
    EXPECT_EQ(Shown(), c.shown);
    const glm::vec2 at = IndicatorAt();
    EXPECT_NEAR(at.x, c.x.value_or(projected.x), 1e-2f);
    EXPECT_NEAR(at.y, c.y.value_or(projected.y), 1e-2f);
    if (!c.shown) continue;
    if (c.x && c.y) {
      // Past a corner the arrow aims at the ball itself, not along the diagonal.
      const glm::vec2 toward = glm::vec2(projected) - at;
      EXPECT_NEAR(arrow->rotation, glm::degrees(std::atan2(toward.y, toward.x)), 1e-3f);
      EXPECT_NEAR(arrow->rotation, c.arrowDegrees, 10.0f);
    } else {
      EXPECT_NEAR(arrow->rotation, c.arrowDegrees, 1e-3f);
    }
  }
}

// Behind the camera the projection mirrors through the middle of the screen; the indicator shows on the
// rectangle `buffer` inside the edges, where the line from the middle toward the ball's side meets it.
TEST_F(POITrackerBallTest, ABallBehindTheCameraShowsOnTheSideItIsOn) {
  struct Case {
    const char* name;
    glm::vec3 world;
    glm::vec2 at;
    float arrowDegrees;
  };
  const Case cases[] = {
      {"behind and to the right", {1.0f, 0.0f, -2.0f}, {kSide - kBuffer, kSide / 2.0f}, 0.0f},
      {"behind and above", {0.0f, 3.0f, -1.0f}, {kSide / 2.0f, kSide - kBuffer}, 90.0f},
      {"straight behind: below", {0.0f, 0.0f, -4.0f}, {kSide / 2.0f, kBuffer}, -90.0f},
      {"behind, up and left", {-2.0f, 2.0f, -1.0f}, {kBuffer, kSide - kBuffer}, 135.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ball->SetPosition(c.world);
    engine.RunFrame(kFrame);
    ASSERT_LT(Projected(c.world).z, 0.0f);
    EXPECT_TRUE(Shown());
    EXPECT_NEAR(IndicatorAt().x, c.at.x, 1e-2f);
    EXPECT_NEAR(IndicatorAt().y, c.at.y, 1e-2f);
    EXPECT_NEAR(arrow->rotation, c.arrowDegrees, 1e-3f);
  }
}

TEST_F(POITrackerBallTest, AShownIndicatorStaysAboveAStripAlongTheBottomWhileTheStripIsUp) {
  indicator->sizeDelta = {40.0f, 40.0f};
  RectTransform& strip =
      *MakeWidget<Image>(engine.GetScene(), *indicator->Object().Parent(), "Banner").GetComponent<RectTransform>();
  strip.anchorMin = strip.anchorMax = strip.pivot = {0.0f, 0.0f};
  strip.anchoredPosition = {200.0f, 0.0f};
  strip.sizeDelta = {600.0f, 100.0f};
  tracker->KeepClear.emplace_back(&strip);
  const ScreenRect banner = strip.PixelRect();  // the canvas scales units to pixels
  const float half = 0.5f * indicator->PixelRect().height;
  struct Case {
    const char* name;
    float x;  // the ball's projection; 2000 pixels below the screen
    bool stripUp;
    float y;  // the indicator's middle
  };
  const Case cases[] = {
      {"over the strip", banner.x + 0.5f * banner.width, true, banner.y + banner.height + half},
      {"beside the strip", banner.x + banner.width + half + 1.0f, true, kBuffer},
      {"over the strip taken down", banner.x + 0.5f * banner.width, false, kBuffer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strip.Object().SetActive(c.stripUp);
    ball->SetPosition(Ahead(c.x, -2000.0f));
    engine.RunFrame(kFrame);
    EXPECT_TRUE(Shown());
    const ScreenRect rect = indicator->PixelRect();
    EXPECT_NEAR(rect.x + 0.5f * rect.width, c.x, 1e-2f);
    EXPECT_NEAR(rect.y + 0.5f * rect.height, c.y, 1e-2f);
    EXPECT_NEAR(arrow->rotation, -90.0f, 1e-3f) << "still pointing down at the ball";
  }
}

TEST_F(POITrackerBallTest, WithoutABallNothingMoves) {
  ball->SetPosition(Ahead(-900.0f, 300.0f));
  engine.RunFrame(kFrame);
  ASSERT_TRUE(Shown());
  const glm::vec2 before = IndicatorAt();
  tracker->BallObject = nullptr;
  ball->SetPosition(Ahead(500.0f, 500.0f));
  engine.RunFrame(kFrame);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(IndicatorAt(), before);
}

TEST_F(POITrackerBallTest, AHiddenBallHidesTheIndicatorUntilItShowsAgain) {
  ball->SetPosition(Ahead(-900.0f, 300.0f));
  engine.RunFrame(kFrame);
  ASSERT_TRUE(Shown());
  ball->SetActive(false);  // taken off the pitch for the kick-off
  engine.RunFrame(kFrame);
  EXPECT_FALSE(Shown());
  ball->SetActive(true);
  engine.RunFrame(kFrame);
  EXPECT_TRUE(Shown());
}

TEST_F(POITrackerBallTest, WithoutACameraItDisablesItselfAtTheFirstActivation) {
  auto& bare = engine.GetScene().CreateObject("Bare").AddComponent<POITrackerBall>();
  bare.rectTransform = indicator;
  bare.BallObject = ball;
  engine.RunFrame(kFrame);
  EXPECT_FALSE(bare.Enabled());
}

}  // namespace
}  // namespace tumble::test
