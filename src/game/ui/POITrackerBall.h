#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include "render/Overlay2D.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tumble {

class Camera;
class Image;
class RectTransform;

/// Keeps the ball's indicator on a screen-space canvas (element positions are screen pixels): shown only
/// while the ball is more than `buffer` pixels beyond an edge, and then `buffer` pixels inside that edge;
/// a coordinate within the band keeps its projected value. A ball behind the camera, whose projection
/// mirrors, counts as off screen: the indicator goes where the line from the screen's middle toward the
/// mirrored-back point meets the rectangle `buffer` pixels inside the edges.
///
/// Sits on an object of its own: the indicator's object is switched on and off.
class POITrackerBall : public Component {
public:
  /// The camera that renders the match; required.
  Ref<Camera> MainCam;
  /// The ball; none: nothing happens; hidden: neither is the indicator.
  Ref<SceneObject> BallObject;
  /// The indicator, placed by its pivot; required.
  Ref<RectTransform> rectTransform;
  /// Turned to point from the indicator toward the ball (its picture points right, at 0 degrees);
  /// optional.
  Ref<Image> arrow;
  /// Screen areas the shown indicator stays off (the banner strip along the bottom): one it would overlap
  /// pushes it out past the area's side that faces the middle of the screen. The indicator's extent is
  /// its rectangle's.
  std::vector<Ref<RectTransform>> KeepClear;

  /// Share of the screen width that becomes `buffer` at first activation.
  static constexpr float kBufferShare = 0.07f;

  /// Pixels beyond the edges that still count as on screen, and the indicator's inset.
  float Buffer() const { return buffer; }

  /// Where the indicator goes for a ball projected at `projected` (pixels, z the depth in metres) on a
  /// screen of `screen` pixels, whether it is shown, and the arrow's turn in degrees anticlockwise.
  struct Placement {
    glm::vec3 at{0.0f};
    bool offScreen = false;
    float arrowDegrees = 0.0f;
  };
  static Placement Place(glm::vec3 projected, glm::vec2 screen, float buffer);
  /// `at` (the middle of something `half` pixels each way) moved out of `area` past the area's side that
  /// faces the middle of `screen`, the shortest such way; unchanged when they do not overlap.
  static glm::vec2 ClearOf(glm::vec2 at, glm::vec2 half, const ScreenRect& area, glm::vec2 screen);

protected:
  /// Checks the references; the buffer becomes kBufferShare of the screen width.
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  float buffer = 30.0f;
};

}  // namespace tumble
