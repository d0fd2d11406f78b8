#pragma once

#include "game/characters/VirtualJoystickController.h"

namespace tumble {

/// The floating joystick plus the character's action: lifting the finger after a drag starts the action
/// toward the last drag direction, as do the "Fire2" button and Space; the move stays frozen while the
/// action runs. The arrow keys, W, A, S, D and the "Horizontal" and "Vertical" axes steer as a keyboard
/// fallback that wins over the touch. Does nothing while the linked character has no action.
class VirtualJoystickControllerWithAction : public VirtualJoystickController {
protected:
  void OnFrameTick() override;
};

}  // namespace tumble
