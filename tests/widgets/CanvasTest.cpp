/*
 * Checks the size a canvas reports in its own units for different screens, in the blended mode and
 * in the expanding one, and how it handles settings it can't use. Each size case makes a new
 * engine and canvas, sets the screen size on the engine's input and then reads the size back. The
 * reference is 1280x720 unless a test sets another.
 */
#include "widgets/Canvas.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tumble {
namespace {

TEST(CanvasSizeTest, ScalesTheReferenceToTheScreenByALogBlendOfWidthAndHeight) {
  struct Case {
    const char* name;
    glm::ivec2 screen;
    float match;
    glm::vec2 size;  // by hand: screen / scale, scale = (sw / rw)^(1 - m) * (sh / rh)^m
  };
  // For the square screen with an even match, the scale is sqrt(0.78125 * 1.38889) = 1.04167, and
  // 1000 / 1.04167 = 960 on both sides. For the screen twice as wide it is sqrt(2 * 1), hence the
  // root of 2.
  const float root2 = std::sqrt(2.0f);
  const std::array<Case, 7> cases{{
      {"the reference screen", {1280, 720}, 0.5f, {1280.0f, 720.0f}},
      {"twice the reference", {2560, 1440}, 0.5f, {1280.0f, 720.0f}},
      {"square screen, even match", {1000, 1000}, 0.5f, {960.0f, 960.0f}},
      {"square screen, width kept", {1000, 1000}, 0.0f, {1280.0f, 1280.0f}},
      {"square screen, height kept", {1000, 1000}, 1.0f, {720.0f, 720.0f}},
      {"twice as wide, even match", {2560, 720}, 0.5f, {2560.0f / root2, 720.0f / root2}},
      {"portrait phone, width kept", {720, 1280}, 0.0f, {1280.0f, 1280.0f * 1280.0f / 720.0f}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Canvas& canvas = engine.GetScene().CreateObject("Interface").AddComponent<Canvas>();
    // The canvas already exists when the screen size changes, so its size has to follow the
    // input's current value.
    engine.GetInput().SetScreenSize(c.screen);
    canvas.SetMatchWidthOrHeight(c.match);
    const glm::vec2 size = canvas.Size();
    EXPECT_NEAR(size.x, c.size.x, 1e-2f);
    EXPECT_NEAR(size.y, c.size.y, 1e-2f);
    // Ties the two results together: units times scale must give back the screen's pixels.
    EXPECT_NEAR(canvas.ScaleFactor() * size.x, static_cast<float>(c.screen.x), 1e-2f);
  }
}

TEST(CanvasSizeTest, ExpandKeepsTheWholeReferenceOnAnyScreen) {
  struct Case {
    const char* name;
    glm::ivec2 screen;
    glm::vec2 size;  // at least the reference on both sides, exactly it on one
  };
  // The smaller of the two ratios sets the scale. The portrait phone has 720 / 1280 = 0.5625
  // against 1.7778, so its height becomes 1280 / 0.5625, about 2275.6 units. The ultra-wide screen
  // has 2 against 1 and keeps its pixels as units.
  const std::array<Case, 4> cases{{
      {"the reference screen", {1280, 720}, {1280.0f, 720.0f}},
      {"twice the reference", {2560, 1440}, {1280.0f, 720.0f}},
      {"portrait phone: the width fits", {720, 1280}, {1280.0f, 1280.0f * 1280.0f / 720.0f}},
      {"ultra-wide: the height fits", {2560, 720}, {2560.0f, 720.0f}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Canvas& canvas = engine.GetScene().CreateObject("Interface").AddComponent<Canvas>();
    canvas.scaleMode = Canvas::ScaleMode::Expand;
    // If it counted, the portrait screen would be 720 / 1.7778 = 405 units wide and the case would
    // fail.
    canvas.SetMatchWidthOrHeight(1.0f);  // not used by this mode
    engine.GetInput().SetScreenSize(c.screen);
    EXPECT_NEAR(canvas.Size().x, c.size.x, 1e-2f);
    EXPECT_NEAR(canvas.Size().y, c.size.y, 1e-2f);
  }
}

TEST(CanvasSizeTest, UnusableSettingsKeepTheLastGoodOnes) {
  Engine engine;
  Canvas& canvas = engine.GetScene().CreateObject("Interface").AddComponent<Canvas>();
  canvas.SetReferenceResolution({800.0f, 600.0f});
  // One side that is zero, negative, NaN or infinite is enough to refuse the whole setting.
  for (const glm::vec2 bad : {glm::vec2(0.0f, 600.0f), glm::vec2(800.0f, -1.0f), glm::vec2(NAN, 600.0f),
                              glm::vec2(800.0f, INFINITY)}) {
    canvas.SetReferenceResolution(bad);
    EXPECT_EQ(canvas.ReferenceResolution(), glm::vec2(800.0f, 600.0f));
  }
  canvas.SetMatchWidthOrHeight(0.25f);
  // NaN can't be clamped to anything sensible and is ignored, while a finite value outside [0, 1]
  // moves to the nearer end, as the next calls show.
  canvas.SetMatchWidthOrHeight(NAN);
  EXPECT_EQ(canvas.MatchWidthOrHeight(), 0.25f);
  canvas.SetMatchWidthOrHeight(3.0f);
  EXPECT_EQ(canvas.MatchWidthOrHeight(), 1.0f);
  canvas.SetMatchWidthOrHeight(-2.0f);
  EXPECT_EQ(canvas.MatchWidthOrHeight(), 0.0f);
}

}  // namespace
}  // namespace tumble
