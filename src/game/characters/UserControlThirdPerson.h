#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

#include <string_view>

namespace tumble {

class ActionBase;
class CharacterThirdPerson;

/// A control source: writes `state` every frame for the one character it drives. This base reads the
/// keyboard; touch, pad and AI sources derive from it and replace the per-frame tick.
class UserControlThirdPerson : public Component {
public:
  /// The control state a source writes and its character reads.
  struct State {
    /// World-space move direction; its length is the speed factor (0: stand still).
    glm::vec3 move{0.0f};
    /// World point to look at (strafing, or looking in the camera's direction).
    glm::vec3 lookPos{0.0f};
    /// Crouch requested.
    bool crouch = false;
    /// Jump requested (held).
    bool jump = false;
    /// True only in the frame in which the source started an action.
    bool action = false;
  };

  /// Tag of the scene object whose transform is the main camera.
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  /// Keyboard reading only: walk at half speed unless left Shift is held.
  bool walkByDefault = false;
  /// Keyboard reading only: the C key may crouch.
  bool canCrouch = true;
  /// Keyboard reading only: the "Jump" button may jump.
  bool canJump = true;
  /// Scale the touch, keyboard and AI sources put on their unit move direction.
  float ControlIntensity = 1.0f;
  /// Rewritten every frame by the source.
  State state;

  /// Makes `linkToCharacter` the driven character and takes the action on its object (or none). Called by
  /// the character's `userControl` write only.
  void LinkedTo(CharacterThirdPerson* linkToCharacter);
  /// The character that last took this source; it may since have taken another one.
  CharacterThirdPerson* LinkedCharacter() const;

protected:
  /// Takes the main camera's transform as `cam`, found when the keyboard reading first needs it.
  void OnFirstActivation() override;
  /// The main camera (the object tagged kMainCameraTag), or nullptr without one.
  SceneObject* MainCamera();
  /// Keyboard reading: C crouches, "Jump" jumps, the "Horizontal" and "Vertical" axes move relative to
  /// `cam` (world axes when there is no camera), left Shift toggles walking.
  void OnFrameTick() override;

  Ref<ActionBase> actionComponent;
  Ref<CharacterThirdPerson> linkedCharacterController;
  Ref<SceneObject> cam;

private:
  bool camSearched = false;
};

}  // namespace tumble
