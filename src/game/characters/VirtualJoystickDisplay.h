#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class Canvas;
class RectTransform;
class VirtualJoystickController;

/// The joystick picture, a component on an interface rectangle: the rectangle is the base and sits under
/// the joystick's centre, the knob `carrot` shows the direction of the move, and the hint `DragToMove`
/// hides at the first touch. The base's position is a fraction of the canvas size from its bottom-left
/// corner, so the display's anchors must sit at the canvas's bottom-left (and its pivot at its centre to
/// put the middle of the picture under the finger).
class VirtualJoystickDisplay : public Component {
public:
  /// The knob; a child of the display, anchored at its centre.
  Ref<RectTransform> carrot;
  /// The canvas that holds the display; when empty, AttachController takes the canvas above the display.
  Ref<Canvas> canvas;
  /// The hint that asks the player to drag.
  Ref<RectTransform> DragToMove;

  /// Binds the picture to `joystick` (null detaches): the base moves up to the joystick's centre and the
  /// knob's travel becomes a fifth of the display's width. Warns when the rectangle or the canvas is missing.
  void AttachController(VirtualJoystickController* joystick);
  /// The hint is only ever hidden; kept for the interface managers that call it on entering play.
  void ShowHint() {}
  /// Hides `DragToMove`.
  void HideHint();

protected:
  /// Runs after every frame tick so the picture shows this frame's joystick, whichever ticked first.
  void OnLateTick() override;

private:
  Ref<VirtualJoystickController> controller;
  float size = 0.0f;  // knob travel radius, interface units
};

}  // namespace tumble
