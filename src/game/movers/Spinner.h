#pragma once

#include "engine/Component.h"

namespace tumble {

/// Turns its scene object about the vertical axis at `Speed` turns per second, from a random start angle
/// drawn each time it is enabled; it replaces whatever rotation the object had (no tilt). For previews on
/// a turntable, a camera circling at the end of a match, and effects that spin.
class Spinner : public Component {
public:
  /// Turns per second; positive turns toward decreasing yaw (clockwise seen from above).
  float Speed = 0.0f;

protected:
  void OnEnable() override;
  void OnFrameTick() override;

private:
  float m_angle = 0.0f;  // degrees turned so far, from the random start
};

}  // namespace tumble
