#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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
  /// The ball; none: nothing happens.
  Ref<SceneObject> BallObject;
  /// The indicator, placed by its pivot; required.
  Ref<RectTransform> rectTransform;
  /// Turned to point from the indicator toward the ball (its picture points right, at 0 degrees);
  /// optional.
  Ref<Image> arrow;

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

protected:
  /// Checks the references; the buffer becomes kBufferShare of the screen width.
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  float buffer = 30.0f;
};

}  // namespace tumble
