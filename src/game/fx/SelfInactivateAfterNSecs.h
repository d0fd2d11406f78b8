#pragma once

#include "engine/Component.h"

namespace tumble {

/// Switches its own scene object off once it has been on for `NSecs` seconds of game time; switching the
/// object on again starts the count over. For effects that are kept and shown again.
class SelfInactivateAfterNSecs : public Component {
public:
  /// Seconds of game time to stay on; 0 or less switches off in the first frame.
  float NSecs = 1.0f;

protected:
  void OnEnable() override;
  void OnFrameTick() override;

private:
  float accTime = 0.0f;  // game seconds counted since the object came on
};

}  // namespace tumble
