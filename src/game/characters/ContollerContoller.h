#pragma once

#include "game/characters/UserControlThirdPerson.h"

#include "engine/InputDevice.h"
#include "engine/Ref.h"

namespace tumble {

/// A keyboard or pad control source: the "Horizontal" and "Vertical" axes steer at the full
/// `ControlIntensity` whatever the deflection beyond a dead zone of length 0.1, turned into the camera
/// rig's frame, and "Fire2" starts the character's action while it moves. Bound to a `Device`, it reads
/// that device's own axes and dash only, so two players never steer each other; a device that is gone (a
/// pad unplugged) reads as no input and the character stands still. Does nothing while the linked
/// character has no action.
class ContollerContoller : public UserControlThirdPerson {
public:
  /// The camera rig: an upward push moves along its forward direction. Empty: the horizontal axis is world
  /// x and the vertical one world z.
  Ref<SceneObject> CamContainer;
  /// The device read; none reads the merged axes and the merged "Fire2".
  InputDevice Device;

  /// Stick length at or below which the move is zero.
  static constexpr float kDeadZone = 0.1f;

protected:
  void OnFrameTick() override;
};

}  // namespace tumble
