#pragma once

#include "game/characters/UserControlThirdPerson.h"

#include "engine/Ref.h"

#include <glm/vec3.hpp>

namespace tumble {

class Input;
class WidgetSystem;

/// A floating on-screen joystick driven by the primary pointer: where the finger goes down becomes the
/// centre, and while it is held the character moves toward the finger at `ControlIntensity`, however far
/// it was dragged (no dead zone, no partial speed), turned into the camera rig's frame. Lifting the finger
/// stops the character. Pointer positions are screen pixels with the origin at the bottom-left.
class VirtualJoystickController : public UserControlThirdPerson {
public:
  /// The camera rig: an upward drag moves along its forward direction. Empty: screen x is world x and
  /// screen y is world z.
  Ref<SceneObject> CamContainer;

  /// The joystick centre in screen pixels (x, y, 0).
  glm::vec3 GetOriginPoint() const { return orignPoint; }
  /// The move the joystick wrote this frame (`state.move`).
  glm::vec3 GetDir() const { return state.move; }
  /// True once keys or a pad have moved the character: the player needs no touch hint.
  bool SteeredByKeys() const { return steeredByKeys; }

protected:
  /// Finds the interface's widget system, for TouchOnButton.
  void OnEnable() override;
  /// Rests the centre at the middle of the screen's width, 30 % up its height, until the first touch.
  void OnFirstActivation() override;
  /// A touch going down re-centres; a held touch steers; no touch stands still. A touch that went down
  /// on an interface button is the button's and counts as no touch.
  void OnFrameTick() override;

  /// Whether the current touch went down on an interface button (WidgetSystem::ButtonAt): such a touch
  /// neither steers nor acts, from its press to its release. Call once per frame tick.
  bool TouchOnButton(const Input& input);

  /// The touch part of a tick: with `recentre` the centre jumps to the pointer and the move is kept;
  /// otherwise a held pointer steers and a lifted one stands still.
  void TouchTick(const Input& input, bool recentre);
  /// `direction` (a world-plane vector: x right, z up the screen) as a unit vector turned into the camera
  /// rig's frame; zero for a (nearly) zero direction.
  glm::vec3 TurnedToCamera(const glm::vec3& direction) const;

  /// Joystick centre in screen pixels (x, y, 0).
  glm::vec3 orignPoint{0.0f};
  /// Latest drag in pixels: x horizontal, y 0, z vertical.
  glm::vec3 dir{0.0f};
  /// A touch is steering and no action has consumed it yet.
  bool prevButtonDown = false;
  /// Set by a source that also reads keys and pads, the first time they move the character.
  bool steeredByKeys = false;

private:
  bool touchOnButton = false;  // the current touch began on a button
  Ref<const WidgetSystem> widgets;  // found at enable
};

}  // namespace tumble
