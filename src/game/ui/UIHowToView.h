#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "tween/SequenceHandle.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string_view>

namespace tumble {

class Button;
class CharacterThirdPerson;
class Graphic;
class RectTransform;
class TextLabel;
class TweenSystem;
class VirtualJoystickControllerWithAction;

/// The first-run tutorial of the soccer game: after a second of "Ready" it asks for a tap, then a drag of
/// the joystick held for more than half a second, then a release that shoots, each with a looping finger
/// hint over the joystick area; then "Great job", and a second later the okay button and the countdown's
/// finger hint on repeat. The okay button (its Button, if it has one) calls ToNextScreen. Only the three
/// gestures wait for the player; the rest is timed. Writes nothing to the save data. Without a tween
/// system the hints stand still and the steps go on.
class UIHowToView : public Component {
public:
  /// The scene the okay button goes on to: the soccer match.
  static constexpr std::string_view kNextScene = "GameplaySceneSoccerMode";

  /// Ends the tutorial; hidden until the last step.
  Ref<SceneObject> okayButton;
  /// The finger picture of the hints; fades by alpha.
  Ref<Graphic> fingerImage;
  /// The touch mark under the finger; fades by alpha.
  Ref<Graphic> touchedImage;
  /// The joystick area the hints move (by its anchored position); hidden during the praise.
  Ref<RectTransform> controlContainer;
  /// Holds the finger; its uniform local scale mimics a press.
  Ref<RectTransform> fingerContainer;
  /// The instruction line.
  Ref<TextLabel> guideText;
  /// The tutorial's character, which `controller` drives.
  Ref<CharacterThirdPerson> character;
  /// The player's touch control: its `move` is the drag, its `action` the release.
  Ref<VirtualJoystickControllerWithAction> controller;

  /// (Re)starts the tutorial from its first step; the hints' sequences jump to their ends first. Does
  /// nothing before a first activation that found every reference.
  void StartTutorial();
  /// Asks for kNextScene at the end of the frame.
  void ToNextScreen();

protected:
  /// Takes the joystick area's anchored position, shows "Ready" and hides the okay button.
  void OnCreation() override;
  void OnEnable() override;
  /// Checks the references, hands the character to `controller`, binds the okay button and starts.
  void OnFirstActivation() override;

private:
  Routine Tutorial();
  /// The step's looping hint, built and playing; none without a tween system.
  std::optional<SequenceHandle> TapHint();
  std::optional<SequenceHandle> DragHint();
  std::optional<SequenceHandle> ReleaseHint();
  /// Shows the joystick area and loops the countdown's finger hint until the scene goes.
  void StartRepeatHint();
  void SetGuide(std::string_view text);

  RoutineHandle process;
  // Empty until built; completed and killed when their step ends.
  std::optional<SequenceHandle> sequence1;
  std::optional<SequenceHandle> sequence2;
  std::optional<SequenceHandle> sequence3;
  /// Anchored position of `controlContainer` at creation, z 0.
  glm::vec3 controlInitialPosition{0.0f};
  bool referencesChecked = false;
  Ref<TweenSystem> tweenSystem;  // found at enable
  Subscription<Button> okayClicks;
};

}  // namespace tumble
