/*
 * Checks how anchors, pivot, offset and size delta turn into a rectangle in canvas units, measured
 * from the bottom-left corner, and into a local position measured from the parent's centre to the
 * pivot. The fixture supplies an engine and one canvas object. A test sets fields on a rectangle,
 * picks a screen size through the engine's input, then reads the layout back with no frame run in
 * between. The later tests cover nesting, the canvas object itself, writing a local position, and
 * rectangles with no canvas above them.
 */
#include "widgets/RectTransform.h"

#include "widgets/Canvas.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <array>

namespace tumble {
namespace {

// The two screens every layout case runs at: the reference one, and a square one whose canvas is 960×960.
constexpr glm::ivec2 kReferenceScreen{1280, 720};
constexpr glm::ivec2 kSquareScreen{1000, 1000};

// Compares with a tolerance because the layout is float arithmetic. The expectations are
// non-fatal, so one bad case still reports all four values.
void ExpectRect(const RectTransform::Rectangle& actual, const RectTransform::Rectangle& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

void ExpectPoint(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Every test gets a fresh engine with a canvas on its own object, so anchors or a screen size set
// in one test cannot reach another. Each test sets the screen size itself where its numbers depend
// on it.
class RectTransformTest : public ::testing::Test {
protected:
  void SetUp() override { canvasObject->AddComponent<Canvas>(); }

  RectTransform& MakeRect(const char* name, SceneObject* parent) {
    return engine.GetScene().CreateObject(name, parent).AddComponent<RectTransform>();
  }
  void SetScreen(glm::ivec2 size) { engine.GetInput().SetScreenSize(size); }

  Engine engine;
  // Must stay declared after the engine, since members are initialised in declaration order and
  // this one calls into the engine's scene.
  SceneObject* canvasObject = &engine.GetScene().CreateObject("Interface");
};

// The size is the parent's size times the anchor span, plus sizeDelta. The pivot lands at its own
// fraction of the anchor region, plus anchoredPosition. For the top-half region on 1280×720 the
// anchors span 640×360 from (320, 360), so the size is 650×340. The top-left pivot sits at (320 +
// 5, 720 - 5) = (325, 715), which puts the bottom edge at 715 - 340 = 375.
TEST_F(RectTransformTest, AnchorsPivotAndSizeAtTwoCanvasSizes) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 anchoredPosition;
    glm::vec2 sizeDelta;
    RectTransform::Rectangle onReference;  // worked by hand for a 1280×720 canvas
    // The pivot's offset from the canvas centre, not the rectangle's corner. For the bottom-left
    // case it is (20 - 640, 30 - 360) = (-620, -330).
    glm::vec2 localOnReference;
    RectTransform::Rectangle onSquare;  // and for 960×960
    glm::vec2 localOnSquare;
  };
  // The count has to match the rows: a number too large would silently add all-zero cases at the
  // end.
  const std::array<Case, 7> cases{{
      {"centred point and pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f},
       {590.0f, 335.0f, 100.0f, 50.0f}, {0.0f, 0.0f}, {430.0f, 455.0f, 100.0f, 50.0f}, {0.0f, 0.0f}},
      {"bottom-left corner, offset", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 30.0f}, {200.0f, 100.0f},
       {20.0f, 30.0f, 200.0f, 100.0f}, {-620.0f, -330.0f}, {20.0f, 30.0f, 200.0f, 100.0f}, {-460.0f, -450.0f}},
      {"top-right corner, offset inward", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-10.0f, -20.0f},
       {100.0f, 40.0f}, {1170.0f, 660.0f, 100.0f, 40.0f}, {630.0f, 340.0f}, {850.0f, 900.0f, 100.0f, 40.0f},
       {470.0f, 460.0f}},
      {"stretched with a margin", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-40.0f, -20.0f},
       {20.0f, 10.0f, 1240.0f, 700.0f}, {0.0f, 0.0f}, {20.0f, 10.0f, 920.0f, 940.0f}, {0.0f, 0.0f}},
      {"bar along the bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 10.0f}, {0.0f, 80.0f},
       {0.0f, 10.0f, 1280.0f, 80.0f}, {0.0f, -350.0f}, {0.0f, 10.0f, 960.0f, 80.0f}, {0.0f, -470.0f}},
      {"off-centre pivot on the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {100.0f, -50.0f},
       {80.0f, 40.0f}, {720.0f, 280.0f, 80.0f, 40.0f}, {100.0f, -50.0f}, {560.0f, 400.0f, 80.0f, 40.0f},
       {100.0f, -50.0f}},
      {"region of the top half, top-left pivot", {0.25f, 0.5f}, {0.75f, 1.0f}, {0.0f, 1.0f}, {5.0f, -5.0f},
       {10.0f, -20.0f}, {325.0f, 375.0f, 650.0f, 340.0f}, {-315.0f, 355.0f}, {245.0f, 495.0f, 490.0f, 460.0f},
       {-235.0f, 475.0f}},
  }};
  // One rectangle serves all the cases, so the loop has to assign all five layout fields, or a
  // value from the previous case would leak into the next.
  RectTransform& rect = MakeRect("Panel", canvasObject);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    SetScreen(kReferenceScreen);
    ExpectRect(rect.Rect(), c.onReference);
    ExpectPoint(rect.LocalPosition(), c.localOnReference);
    EXPECT_NEAR(rect.Width(), c.onReference.width, 1e-3f);
    EXPECT_NEAR(rect.Height(), c.onReference.height, 1e-3f);
    // The fields stay untouched here, so the second set of numbers can come only from the new
    // screen size being picked up on the next read.
    SetScreen(kSquareScreen);
    ExpectRect(rect.Rect(), c.onSquare);
    ExpectPoint(rect.LocalPosition(), c.localOnSquare);
  }
}

TEST_F(RectTransformTest, NestedRectanglesLayOutInTheirParentsRectangle) {
  // A stretched panel with a bottom-left pivot, so the child's local position (from the parent's centre)
  // differs from an offset from the parent's pivot.
  RectTransform& panel = MakeRect("Panel", canvasObject);
  panel.anchorMin = {0.0f, 0.0f};
  panel.anchorMax = {0.5f, 1.0f};
  panel.pivot = {0.0f, 0.0f};
  // The anchors span the full height, so a negative delta shortens the panel: 720 - 120 = 600, and
  // 960 - 120 = 840 on the square screen.
  panel.sizeDelta = {0.0f, -120.0f};
  RectTransform& child = MakeRect("Button", &panel.Object());
  // The child keeps its default anchors and pivot, which the numbers below take as the centre: x
  // is 640 / 2 + 10 - 50 / 2 = 305, and y is 600 / 2 + 20 - 40 / 2 = 300.
  child.anchoredPosition = {10.0f, 20.0f};
  child.sizeDelta = {50.0f, 40.0f};

  SetScreen(kReferenceScreen);  // panel 640×600
  ExpectRect(panel.Rect(), {0.0f, 0.0f, 640.0f, 600.0f});
  ExpectRect(child.Rect(), {305.0f, 300.0f, 50.0f, 40.0f});
  ExpectPoint(child.LocalPosition(), {10.0f, 20.0f});
  SetScreen(kSquareScreen);  // panel 480×840
  ExpectRect(child.Rect(), {225.0f, 420.0f, 50.0f, 40.0f});
  ExpectPoint(child.LocalPosition(), {10.0f, 20.0f});

  // Moves the anchor to the panel's bottom-right corner at (480, 0). The pivot is then at (490,
  // 20), which is (250, -400) from the panel's centre at (240, 420).
  child.anchorMin = child.anchorMax = {1.0f, 0.0f};
  ExpectRect(child.Rect(), {465.0f, 0.0f, 50.0f, 40.0f});
  ExpectPoint(child.LocalPosition(), {250.0f, -400.0f});
}

TEST_F(RectTransformTest, RectangleOnTheCanvasObjectCoversTheCanvas) {
  RectTransform& root = canvasObject->AddComponent<RectTransform>();
  root.anchoredPosition = {300.0f, 300.0f};  // has no effect: the root is the canvas
  RectTransform& child = MakeRect("Panel", canvasObject);
  child.anchorMin = {0.0f, 0.0f};
  child.anchorMax = {1.0f, 1.0f};
  child.sizeDelta = {0.0f, 0.0f};
  SetScreen(kSquareScreen);
  ExpectRect(root.Rect(), {0.0f, 0.0f, 960.0f, 960.0f});
  ExpectRect(child.Rect(), {0.0f, 0.0f, 960.0f, 960.0f});
  // Writing a position to the root is ignored as well, so its local position stays zero.
  root.SetLocalPosition({5.0f, 5.0f});
  ExpectPoint(root.LocalPosition(), {0.0f, 0.0f});
}

TEST_F(RectTransformTest, SetLocalPositionMovesThePivotWhereverTheAnchors) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
  };
  constexpr std::array<Case, 3> cases{{
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"bottom-left, skewed pivot", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.2f, 0.7f}},
      {"stretched", {0.1f, 0.2f}, {0.9f, 0.6f}, {1.0f, 0.0f}},
  }};
  RectTransform& rect = MakeRect("Knob", canvasObject);
  rect.sizeDelta = {40.0f, 20.0f};
  struct Screen {
    glm::ivec2 pixels;
    glm::vec2 canvasCentre;
  };
  constexpr std::array<Screen, 2> screens{{{kReferenceScreen, {640.0f, 360.0f}}, {kSquareScreen, {480.0f, 480.0f}}}};
  for (const Screen& screen : screens) {
    SetScreen(screen.pixels);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      rect.anchorMin = c.anchorMin;
      rect.anchorMax = c.anchorMax;
      rect.pivot = c.pivot;
      // Comes after the anchors and pivot are set, because the anchored position that gives this
      // local position depends on them. On the reference screen the pivot must end at (670, 320)
      // in all three cases.
      rect.SetLocalPosition({30.0f, -40.0f});
      ExpectPoint(rect.LocalPosition(), {30.0f, -40.0f});
      const RectTransform::Rectangle area = rect.Rect();
      ExpectPoint({area.x + area.width * c.pivot.x, area.y + area.height * c.pivot.y},
                  screen.canvasCentre + glm::vec2(30.0f, -40.0f));
    }
  }
}

// Stretched anchors over an empty parent add nothing, so the size is sizeDelta alone. The centred
// pivot at (7, 9) gives a corner of (7 - 10, 9 - 5) = (-3, 4).
TEST_F(RectTransformTest, OutsideAnyCanvasTheParentIsAnEmptyRectangleAtTheOrigin) {
  RectTransform& loose = engine.GetScene().CreateObject("Loose").AddComponent<RectTransform>();
  loose.anchorMin = {0.0f, 0.0f};
  loose.anchorMax = {1.0f, 1.0f};
  loose.anchoredPosition = {7.0f, 9.0f};
  loose.sizeDelta = {20.0f, 10.0f};
  ExpectRect(loose.Rect(), {-3.0f, 4.0f, 20.0f, 10.0f});
  ExpectPoint(loose.LocalPosition(), {7.0f, 9.0f});
}

TEST_F(RectTransformTest, ACanvasAddedOrTakenOffLaterChangesTheRectangle) {
  RectTransform& loose = engine.GetScene().CreateObject("Loose").AddComponent<RectTransform>();
  loose.anchoredPosition = {7.0f, 9.0f};
  loose.sizeDelta = {20.0f, 10.0f};
  SetScreen(kSquareScreen);
  ExpectRect(loose.Rect(), {-3.0f, 4.0f, 20.0f, 10.0f});
  // With a canvas on its own object the rectangle becomes a root, so its offset and size delta
  // stop counting.
  Canvas& own = loose.Object().AddComponent<Canvas>();
  ExpectRect(loose.Rect(), {0.0f, 0.0f, 960.0f, 960.0f});
  own.Destroy();  // gone for the layout at once, though it stays until the end of the frame
  ExpectRect(loose.Rect(), {-3.0f, 4.0f, 20.0f, 10.0f});
  // Runs a frame so the destroyed canvas is really removed, then checks that the layout does not
  // change a second time.
  engine.RunFrame(1.0f / 60.0f);
  ExpectRect(loose.Rect(), {-3.0f, 4.0f, 20.0f, 10.0f});
}

}  // namespace
}  // namespace tumble
