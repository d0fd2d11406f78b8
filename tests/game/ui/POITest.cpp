#include "game/ui/POI.h"

#include "game/characters/UserControlIdle.h"
#include "game/match/Constants.h"
#include "game/ui/ViewRig.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "render/Camera.h"
#include "widgets/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// A marker as its template lays it out, on a new child of `parent`.
POI& MakeMarker(Scene& scene, SceneObject& parent) {
  Scene::Build build(scene);
  return BuildMarker(scene.CreateObject("Marker", &parent));
}

/// A main camera at the origin looking along +z, a body driven by an idle control source, and a marker on
/// a canvas. The screen is 1280 pixels wide when the marker first activates (so its buffer is 64 pixels)
/// and 1024 × 1024 afterwards: with a power-of-two screen, pixel positions one metre ahead come out of the
/// projection exactly, so the edges can be probed at the exact boundary.
class POITest : public ::testing::Test {
protected:
  static constexpr float kBuffer = 64.0f;
  static constexpr float kSide = 1024.0f;

  void SetUp() override {
    Scene& scene = engine.GetScene();
    engine.GetInput().SetScreenSize({1280, 1024});
    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetTag(std::string(Camera::kMainCameraTag));
    camera = &cameraObject.AddComponent<Camera>();
    SceneObject& bodyObject = scene.CreateObject("Body");
    bodyObject.SetTag(std::string(Constants::TagPlayer));
    body = &bodyObject.AddComponent<CharacterThirdPerson>();
    body->SetEnabled(false);  // placed by hand: only its position, tag and flag matter
    source = &scene.CreateObject("Source").AddComponent<UserControlIdle>();
    body->userControl(source);
    marker = &MakeMarker(scene, MakeCanvas(scene));
  }

  /// Starts the marker, runs its first activation at the 1280-pixel width, then turns to the square screen.
  void Start(std::string_view name = "Ada") {
    marker->StartTracking(*source, name);
    PlaceBody({0.0f, 0.0f, 1.0f});
    engine.RunFrame(kFrame);
    engine.GetInput().SetScreenSize({static_cast<int>(kSide), static_cast<int>(kSide)});
  }
  void PlaceBody(const glm::vec3& position) { body->Object().SetPosition(position); }

  /// A point one metre ahead of the camera whose projection is exactly `pixel` along `axis` (0: x, 1: y)
  /// and the screen's middle along the other; nullopt when the projection never lands on it.
  std::optional<glm::vec3> AheadAt(int axis, float pixel) const {
    const glm::vec3 guess =
        camera->ScreenPointToRay(axis == 0 ? glm::vec2(pixel, kSide / 2.0f) : glm::vec2(kSide / 2.0f, pixel)).direction;
    glm::vec3 point(0.0f, 0.0f, 1.0f);
    float& along = point[axis];
    along = guess[axis] / guess.z;
    for (int step = 0; step < 1000; ++step) {
      const glm::vec3 projected = camera->WorldToScreenPoint(point);
      if (projected[1 - axis] != kSide / 2.0f) return std::nullopt;
      if (projected[axis] == pixel) return point;
      along = std::nextafter(
          along, projected[axis] < pixel ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest());
    }
    return std::nullopt;
  }

  Engine engine;
  Camera* camera = nullptr;
  CharacterThirdPerson* body = nullptr;
  UserControlThirdPerson* source = nullptr;
  POI* marker = nullptr;
};

void ExpectAt(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(POITest, OnCreationBothPartsAreHiddenAndAMarkerWithoutASourceStaysSo) {
  EXPECT_EQ(marker->Buffer(), 30.0f) << "before its first activation";
  EXPECT_FALSE(ReadMarker(*marker).nameTag);
  EXPECT_FALSE(ReadMarker(*marker).edgeIcon);
  const glm::vec2 before = ReadMarker(*marker).at;
  engine.RunFrame(kFrame);
  EXPECT_EQ(marker->Buffer(), kBuffer) << "5 % of the screen's width at the first activation";
  const MarkerView view = ReadMarker(*marker);
  EXPECT_FALSE(view.nameTag);
  EXPECT_FALSE(view.edgeIcon);
  ExpectAt(view.at, before);
}

TEST_F(POITest, ATargetUpToTheBufferBeyondAnEdgeIsOnScreenAndOnePixelFurtherIsPinnedInsideThatEdge) {
  struct Case {
    const char* name;
    int axis;
    float pixel;  // the projection along the axis
    bool onScreen;
    float drawnAt;  // along the axis
  };
  const Case cases[] = {
      {"left, exactly the buffer out", 0, -kBuffer, true, -kBuffer},
      {"left, one pixel further", 0, -kBuffer - 1.0f, false, kBuffer},
      {"right, exactly the buffer out", 0, kSide + kBuffer, true, kSide + kBuffer},
      {"right, one pixel further", 0, kSide + kBuffer + 1.0f, false, kSide - kBuffer},
      {"bottom, exactly the buffer out", 1, -kBuffer, true, -kBuffer},
      {"bottom, one pixel further", 1, -kBuffer - 1.0f, false, kBuffer},
      {"top, exactly the buffer out", 1, kSide + kBuffer, true, kSide + kBuffer},
      {"top, one pixel further", 1, kSide + kBuffer + 1.0f, false, kSide - kBuffer},
      {"on the screen's edge", 0, 0.0f, true, 0.0f},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<glm::vec3> point = AheadAt(c.axis, c.pixel);
    ASSERT_TRUE(point.has_value()) << "no point projects exactly onto " << c.pixel;
    PlaceBody(*point);
    engine.RunFrame(kFrame);
    const MarkerView view = ReadMarker(*marker);
    EXPECT_EQ(view.nameTag, c.onScreen);
    EXPECT_EQ(view.edgeIcon, !c.onScreen);
    glm::vec2 expected(kSide / 2.0f);
    expected[c.axis] = c.drawnAt;
    ExpectAt(view.at, expected);
  }
}

TEST_F(POITest, BothAxesClampTogetherAndTheIconFollowsTheTargetsTag) {
  struct Case {
    const char* tag;
    UvRect icon;
  };
  const Case cases[] = {
      {"Bull", kBullUv},
      {"Player", kPlayerUv},
      {"Untagged", kPlayerUv},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    body->Object().SetTag(c.tag);
    PlaceBody({-40.0f, 30.0f, 1.0f});  // far out to the upper left
    engine.RunFrame(kFrame);
    const MarkerView view = ReadMarker(*marker);
    EXPECT_FALSE(view.nameTag);
    EXPECT_TRUE(view.edgeIcon);
    ExpectAt(view.at, {kBuffer, kSide - kBuffer});
    EXPECT_TRUE(SameUv(marker->icon->sprite.uv, c.icon));
  }
  body->Object().SetTag("Bull");
  PlaceBody({0.0f, 0.0f, 1.0f});
  marker->icon->sprite.uv = kPlayerUv;
  engine.RunFrame(kFrame);
  EXPECT_TRUE(ReadMarker(*marker).nameTag);
  EXPECT_TRUE(SameUv(marker->icon->sprite.uv, kPlayerUv)) << "the icon is only chosen off screen";
}

TEST_F(POITest, ATargetBehindTheCameraIsPlacedWhereTheCameraProjectsIt) {
  Start();
  const glm::vec3 behind(0.3f, -0.2f, -2.0f);
  PlaceBody(behind);
  engine.RunFrame(kFrame);
  const glm::vec3 projected = camera->WorldToScreenPoint(behind);
  ASSERT_LT(projected.z, 0.0f);
  ASSERT_GT(projected.x, 0.0f);
  ASSERT_LT(projected.x, kSide);
  const MarkerView view = ReadMarker(*marker);
  EXPECT_TRUE(view.nameTag);
  EXPECT_FALSE(view.edgeIcon);
  ExpectAt(view.at, {projected.x, projected.y});
}

TEST_F(POITest, TheNameIsGreenForTheHumanPlayersCharacterAndRedOtherwiseChosenOnceAtTheStart) {
  struct Case {
    const char* name;
    bool linked;
    bool isPlayer;
    const char* text;
  };
  const Case cases[] = {
      {"the human player", true, true, "<color=green>Me</color>"},
      {"a computer character", true, false, "<color=red>Me</color>"},
      {"a source that drives nothing", false, false, "<color=red>Me</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body->IsPlayer = c.isPlayer;
    UserControlThirdPerson& toTrack =
        c.linked ? *source : engine.GetScene().CreateObject("Unlinked").AddComponent<UserControlIdle>();
    marker->StartTracking(toTrack, "Me");
    EXPECT_EQ(marker->nameField->Text(), c.text);
  }
  body->IsPlayer = true;
  marker->StartTracking(*source, "Me");
  body->IsPlayer = false;
  engine.RunFrame(kFrame);
  EXPECT_EQ(marker->nameField->Text(), "<color=green>Me</color>") << "the colour is not revisited";
}

TEST_F(POITest, MissingPartsAreReportedOnceAndAMissingCameraOnceWhileTheMarkerWaits) {
  LogCapture capture;
  Scene& scene = engine.GetScene();
  POI* bare = nullptr;
  {
    Scene::Build build(scene);
    bare = &scene.CreateObject("Bare").AddComponent<POI>();
  }
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "rectTransform nameField nameBG iconBG icon"));
  bare->StartTracking(*source, "Ada");
  Start();
  camera->SetEnabled(false);
  capture.Clear();
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2) << "one per marker, not one per frame";
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no main camera"));
}

// Panels along the top of a 1024-pixel square screen, and where an edge icon that would land on one goes.
TEST_F(POITest, AnEdgeIconStaysOutOfTheKeepClearPanels) {
  Scene& scene = engine.GetScene();
  SceneObject& canvas = *marker->Object().Parent();
  struct Panel {
    glm::vec2 min;  // screen pixels
    glm::vec2 max;
  };
  const auto makePanel = [&](const Panel& p) {
    Scene::Build build(scene);
    auto& rect = scene.CreateObject("Panel", &canvas).AddComponent<RectTransform>();
    // Anchored to fractions of the canvas, so that its pixels are exact whatever the canvas's scale.
    rect.anchorMin = p.min / kSide;
    rect.anchorMax = p.max / kSide;
    rect.sizeDelta = {0.0f, 0.0f};
    return Ref<RectTransform>(rect);
  };
  struct Case {
    const char* name;
    std::vector<Panel> panels;
    int axis;            // which edge the target is beyond: 1 the top, 0 the left
    float along;         // the projection along the edge
    bool expectMoved;
    glm::vec2 expected;  // where the icon goes; an axis left at -1 is checked only as "outside every panel"
  };
  const Case cases[] = {
      {"top, clear of the panel", {{{600.0f, 900.0f}, {900.0f, 1024.0f}}}, 1, 300.0f, false, {300.0f, kSide - kBuffer}},
      {"top, on the panel: slides to its nearer side", {{{200.0f, 900.0f}, {500.0f, 1024.0f}}}, 1, 300.0f, true,
       {-1.0f, kSide - kBuffer}},
      {"top, near the panel's right end: slides right", {{{200.0f, 900.0f}, {500.0f, 1024.0f}}}, 1, 450.0f, true,
       {-1.0f, kSide - kBuffer}},
      {"top, two panels side by side: past both", {{{200.0f, 900.0f}, {500.0f, 1024.0f}}, {{100.0f, 900.0f}, {210.0f, 1024.0f}}},
       1, 220.0f, true, {-1.0f, kSide - kBuffer}},
      {"top, a panel the whole width: below it", {{{0.0f, 900.0f}, {1024.0f, 1024.0f}}}, 1, 300.0f, true, {300.0f, -1.0f}},
      {"left, on a panel: down along the edge", {{{0.0f, 700.0f}, {300.0f, 1024.0f}}}, 0, 800.0f, true, {kBuffer, -1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Ref<RectTransform>> panels;
    for (const Panel& p : c.panels) panels.push_back(makePanel(p));
    marker->KeepClearOf(&panels);
    Start();
    std::optional<glm::vec3> target = AheadAt(c.axis == 1 ? 0 : 1, c.along);
    ASSERT_TRUE(target.has_value());
    // Far beyond the edge: up for the top, left for the left edge.
    target->operator[](c.axis) += c.axis == 1 ? 10.0f : -10.0f;
    PlaceBody(*target);
    engine.RunFrame(kFrame);
    const MarkerView view = ReadMarker(*marker);
    ASSERT_TRUE(view.edgeIcon);
    const ScreenRect icon = marker->iconBG->GetComponent<RectTransform>()->PixelRect();
    for (const Ref<RectTransform>& panel : panels) {
      const ScreenRect r = panel->PixelRect();
      const bool overlaps = icon.x < r.x + r.width && icon.x + icon.width > r.x && icon.y < r.y + r.height &&
                            icon.y + icon.height > r.y;
      EXPECT_FALSE(overlaps) << "the icon at (" << view.at.x << ", " << view.at.y << ") covers a panel";
    }
    if (c.expected.x >= 0.0f) {
      EXPECT_NEAR(view.at.x, c.expected.x, 1e-3f);
    }
    if (c.expected.y >= 0.0f) {
      EXPECT_NEAR(view.at.y, c.expected.y, 1e-3f);
    }
    const glm::vec2 unobstructed = c.axis == 1 ? glm::vec2(c.along, kSide - kBuffer) : glm::vec2(kBuffer, c.along);
    EXPECT_EQ(glm::distance(view.at, unobstructed) > 1e-3f, c.expectMoved);
    for (const Ref<RectTransform>& panel : panels) panel->Object().Destroy();
    marker->KeepClearOf(nullptr);
    engine.RunFrame(kFrame);
  }
}

}  // namespace
}  // namespace tumble::test
