#pragma once

#include "engine/Component.h"

namespace tumble {

/// Destroys its own scene object once it has ticked for `NSecs` seconds of game time. Designers put it on
/// effect templates; the effects manager adds it to every effect it builds.
class SelfDestroyAfterNSecs : public Component {
public:
  /// Seconds of game time to live; 0 or less ends the object in its first frame.
  float NSecs = 1.0f;

protected:
  void OnFrameTick() override;

private:
  float accTime = 0.0f;  // game seconds counted so far, frame by frame
};

}  // namespace tumble
