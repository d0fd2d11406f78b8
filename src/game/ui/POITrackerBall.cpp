/*
 * Points at the ball while it is out of view. Every frame the ball's position is projected, Place
 * turns the projection into a screen point, an off-screen flag and an arrow angle, and ClearOf
 * then shifts an off-screen indicator away from the active panels. The indicator is hidden while
 * the ball is in view or inactive. The buffer is measured at first activation and serves both as
 * the tolerance beyond the edges and as the inset from them.
 */
#include "game/ui/POITrackerBall.h"

#include "engine/Input.h"
#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"
#include "render/Camera.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// Pixels: a ball straight behind the camera projects onto the middle, which gives no direction.
constexpr float kNoDirection = 1e-3f;

}  // namespace

POITrackerBall::Placement POITrackerBall::Place(glm::vec3 projected, glm::vec2 screen, float buffer) {
  Placement placement;
  glm::vec3& point = placement.at;
  point = projected;
  glm::vec2 toward(0.0f);
  if (projected.z <= 0.0f) {
    // Behind the camera the projection is the point mirrored through the middle of the screen.
    const glm::vec2 middle = 0.5f * screen;
    glm::vec2 direction = middle - glm::vec2(projected.x, projected.y);
    // Straight behind: the camera looks down on the pitch, so what is behind it is below the view.
    if (std::abs(direction.x) < kNoDirection && std::abs(direction.y) < kNoDirection) direction = {0.0f, -1.0f};
    const glm::vec2 inset = glm::max(middle - glm::vec2(buffer), glm::vec2(0.0f));
    // The factor that stretches the direction to the nearer inset edge; an axis without movement
    // never limits it. On a 1000 by 600 screen with buffer 50, a ball behind the camera projected
    // at (700, 400) gives direction (-200, -100), inset (450, 250) and reach min(2.25, 2.5), so
    // the edge point is (50, 75).
    const float reach = std::min(std::abs(direction.x) > 0.0f ? inset.x / std::abs(direction.x) : INFINITY,
                                 std::abs(direction.y) > 0.0f ? inset.y / std::abs(direction.y) : INFINITY);
    const glm::vec2 edge = middle + direction * reach;
    point.x = edge.x;
    point.y = edge.y;
    placement.offScreen = true;
    toward = direction;
  } else {
    // With width 1000 and buffer 50, x = 1040 still counts as on screen and stays put, while x =
    // 1060 is off screen and moves to 950.
    if (point.x < -buffer) {
      point.x = buffer;
      placement.offScreen = true;
    } else if (point.x > screen.x + buffer) {
      point.x = screen.x - buffer;
      placement.offScreen = true;
    }
    if (point.y < -buffer) {
      point.y = buffer;
      placement.offScreen = true;
    } else if (point.y > screen.y + buffer) {
      point.y = screen.y - buffer;
      placement.offScreen = true;
    }
    toward = glm::vec2(projected.x - point.x, projected.y - point.y);
  }
  // Degrees from the x axis towards the y axis: 0 for a ball to the right, 90 for one above. An
  // unmoved point has no direction and leaves the angle alone.
  if (toward != glm::vec2(0.0f)) placement.arrowDegrees = glm::degrees(std::atan2(toward.y, toward.x));
  return placement;
}

// Treats `at` as the middle of a box reaching `half` to each side. A box that only touches the
// area counts as clear and is not moved.
glm::vec2 POITrackerBall::ClearOf(glm::vec2 at, glm::vec2 half, const ScreenRect& area, glm::vec2 screen) {
  const glm::vec2 low(area.x, area.y);
  const glm::vec2 high = low + glm::vec2(area.width, area.height);
  if (at.x + half.x <= low.x || at.x - half.x >= high.x || at.y + half.y <= low.y || at.y - half.y >= high.y) {
    return at;
  }
  const glm::vec2 middle = 0.5f * screen;
  const glm::vec2 centre = 0.5f * (low + high);
  glm::vec2 best = at;
  float shortest = INFINITY;
  // Only exits towards the middle of the screen count, so the icon is not pushed out over the
  // edge; the shortest wins, and the earlier one on a tie. With that same screen, an area from
  // (400, 500) to (600, 600) moves a box at (500, 550) with half size 20 down to (500, 480).
  const auto consider = [&](bool facesMiddle, glm::vec2 moved) {
    const float distance = glm::length(moved - at);
    if (facesMiddle && distance < shortest) {
      shortest = distance;
      best = moved;
    }
  };
  consider(centre.y < middle.y, {at.x, high.y + half.y});
  consider(centre.y > middle.y, {at.x, low.y - half.y});
  consider(centre.x < middle.x, {high.x + half.x, at.y});
  consider(centre.x > middle.x, {low.x - half.x, at.y});
  return best;
}

void POITrackerBall::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "POITrackerBall", {{"MainCam", MainCam}, {"rectTransform", rectTransform}})) {
    return;
  }
  buffer = kBufferShare * static_cast<float>(GetInput().ScreenSize().x);
}

void POITrackerBall::OnFrameTick() {
  const SceneObject* ball = BallObject.Get();
  const Camera* camera = MainCam.Get();
  RectTransform* indicator = rectTransform.Get();
  if (ball == nullptr || camera == nullptr || indicator == nullptr) return;
  // A hidden ball (between a goal and the kick-off) is nowhere to point at.
  if (!ball->ActiveInHierarchy()) {
    indicator->Object().SetActive(false);
    return;
  }
  // Read once, so the projection and the clamping work with the same screen size.
  const glm::ivec2 size = GetInput().ScreenSize();
  const glm::vec3 projected = camera->WorldToScreenPoint(ball->Position(), size);
  Placement placement = Place(projected, glm::vec2(size), buffer);
  indicator->Object().SetActive(placement.offScreen);
  glm::vec2 at(placement.at.x, placement.at.y);
  if (placement.offScreen && !KeepClear.empty()) {
    const ScreenRect extent = indicator->PixelRect();
    const glm::vec2 half = 0.5f * glm::vec2(extent.width, extent.height);
    // Each area starts from the point the one before it left, so the order of the list can affect
    // the result.
    for (const Ref<RectTransform>& area : KeepClear) {
      const RectTransform* rect = area.Get();
      if (rect != nullptr && rect->Object().ActiveInHierarchy()) at = ClearOf(at, half, rect->PixelRect(), glm::vec2(size));
    }
    // Moved off a panel in front of the camera: still aimed at the ball.
    const glm::vec2 toward = glm::vec2(projected) - at;
    // Behind the camera the projection is mirrored, so aiming at it would turn the arrow the wrong
    // way; the angle from Place is kept there.
    if (projected.z > 0.0f && toward != glm::vec2(0.0f)) placement.arrowDegrees = glm::degrees(std::atan2(toward.y, toward.x));
  }
  // Depth plays no part on a screen-space canvas.
  indicator->SetScreenPosition(at);
  if (Image* pointer = arrow.Get(); pointer != nullptr && placement.offScreen) pointer->rotation = placement.arrowDegrees;
}

}  // namespace tumble
