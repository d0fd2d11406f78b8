/*
 * Teaches the controls as a coroutine that waits for a tap, then a steady drag, then a release,
 * while a looping finger animation shows each gesture. The same control the player uses feeds the
 * checks, through the joystick controller's state. Activation verifies the references and starts
 * the run; each step completes the previous hint before the next begins, since the hints animate
 * the same widgets. At the end the okay button appears, whose click loads the next scene, and the
 * whole gesture repeats as a reminder.
 */
#include "game/ui/UIHowToView.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickControllerWithAction.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/ui/FingerHint.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tween/TweenSystem.h"
#include "widgets/Button.h"
#include "widgets/Graphic.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace tumble {

// Stops the build if the name loaded here and the soccer scene's own name drift apart; string
// views compare by content.
static_assert(UIHowToView::kNextScene == LevelManagerSoccerMode::kSceneName);

namespace {

constexpr float kStepPauseSeconds = 1.0f;  // before the tap step, after the release, during the praise
constexpr float kDragSecondsNeeded = 0.5f;  // of unbroken dragging
constexpr float kTapPressSeconds = 0.5f;
constexpr float kTapMarkSeconds = 0.3f;
constexpr float kReleaseMarkSeconds = 0.2f;
constexpr float kReleaseLiftSeconds = 0.5f;
constexpr float kReleaseFingerSeconds = 0.2f;

void CompleteAndKill(std::optional<SequenceHandle>& sequence) {
  if (sequence) sequence->Kill(true);
}

}  // namespace

void UIHowToView::OnCreation() {
  // Taken before any hint moves the container: every hint measures its positions from this point,
  // so reading it later could pick up a half-finished drag.
  if (const RectTransform* control = controlContainer.Get()) {
    controlInitialPosition = glm::vec3(control->anchoredPosition, 0.0f);
  }
  SetGuide("Ready");
  if (SceneObject* okay = okayButton.Get()) okay->SetActive(false);
}

void UIHowToView::OnEnable() { tweenSystem = TweenSystem::Of(GetEngine()); }

void UIHowToView::OnFirstActivation() {
  // If a reference is missing, the flag below stays false and StartTutorial does nothing, which is
  // what lets the coroutine use controlContainer without a check at its start.
  if (!CheckRequiredReferences(*this, "UIHowToView",
                               {{"okayButton", okayButton},
                                {"fingerImage", fingerImage},
                                {"touchedImage", touchedImage},
                                {"controlContainer", controlContainer},
                                {"fingerContainer", fingerContainer},
                                {"guideText", guideText},
                                {"character", character},
                                {"controller", controller}})) {
    return;
  }
  referencesChecked = true;
  if (!tweenSystem) Log::Warning("UIHowToView '{}' finds no tween system; its hints will not move", Object().Name());
  if (Button* okay = okayButton->GetComponent<Button>()) {
    okayClicks.Set<&UIHowToView::ToNextScreen>(*okay, &Button::Clicked, *this);
  }
  character->userControl(controller.Get());
  StartTutorial();
}

void UIHowToView::StartTutorial() {
  if (!referencesChecked) return;
  // A restart in mid-run must not leave two coroutines setting the guide text and starting hints
  // side by side.
  if (process) StopRoutine(process);
  CompleteAndKill(sequence1);
  CompleteAndKill(sequence2);
  CompleteAndKill(sequence3);
  process = StartRoutine(Tutorial());
}

void UIHowToView::ToNextScreen() {
  if (GetEngine().LoadScene(kNextScene)) {
    Log::Info("The tutorial is over: on to '{}'", kNextScene);
  } else {
    Log::Error("UIHowToView '{}' cannot go on: there is no scene '{}'", Object().Name(), kNextScene);
  }
}

Routine UIHowToView::Tutorial() {
  // A hint from an interrupted run may have left the container raised, so it goes back to its
  // saved place first.
  controlContainer->anchoredPosition = glm::vec2(controlInitialPosition);
  co_await Seconds{kStepPauseSeconds};

  // Tap: only a press that begins from here on counts (a held pointer shows no Down edge). A player
  // without a pointer (a pad, the keyboard alone) taps with the confirm button; the stick or the arrows
  // drag and the dash button releases, so no one is held here.
  sequence1 = TapHint();
  SetGuide("Tap screen");
  while (!GetInput().PointerDown() && !GetInput().GetButtonDown(Input::kButtonSubmit)) co_await NextFrame{};

  CompleteAndKill(sequence1);
  sequence2 = DragHint();
  SetGuide("Drag to move");
  // Counts seconds of movement, and the total has to exceed 0.5: with frames of 0.2 s, three
  // moving frames in a row reach 0.6 and end the step, while a still frame after two of them drops
  // 0.4 back to 0.
  float dragTime = 0.0f;
  do {
    // Looked up anew each frame, because the controller may go away while the coroutine is
    // suspended; the tutorial then ends quietly, without the okay button.
    const VirtualJoystickControllerWithAction* joystick = controller.Get();
    if (joystick == nullptr) co_return;
    // Any frame without movement starts the count again.
    dragTime = glm::length(joystick->state.move) > 0.0f ? dragTime + GetTime().DeltaTime() : 0.0f;
    co_await NextFrame{};
  } while (dragTime <= kDragSecondsNeeded);

  // The drag hint and the release hint both move the control container, so the first has to end
  // before the second places it.
  CompleteAndKill(sequence2);
  sequence3 = ReleaseHint();
  SetGuide("Release to shoot");
  for (;;) {
    const VirtualJoystickControllerWithAction* joystick = controller.Get();
    if (joystick == nullptr) co_return;
    if (joystick->state.action) break;
    co_await NextFrame{};
  }

  CompleteAndKill(sequence3);
  co_await Seconds{kStepPauseSeconds};
  SetGuide("Great job");
  // Hidden only for the praise; StartRepeatHint switches it on again.
  if (RectTransform* control = controlContainer.Get()) control->Object().SetActive(false);
  co_await Seconds{kStepPauseSeconds};

  if (SceneObject* okay = okayButton.Get()) okay->SetActive(true);
  StartRepeatHint();
  // Marks the run as finished, so a later StartTutorial does not try to stop it.
  process = {};
}

std::optional<SequenceHandle> UIHowToView::TapHint() {
  using namespace finger_hint;
  TweenSystem* tweens = tweenSystem.Get();
  if (tweens == nullptr) return std::nullopt;
  SequenceHandle hint = tweens->Sequence();
  // The two steps of zero length reset each loop: the finger is lifted and the touch mark
  // invisible before the press plays again.
  hint.Append(ScaleBoxTo(*tweens, fingerContainer, kLiftedScale, 0.0f))
      .Append(FadeTo(*tweens, touchedImage, 0.0f, 0.0f))
      .Append(ScaleBoxTo(*tweens, fingerContainer, kPressedScale, kTapPressSeconds))
      .Append(FadeTo(*tweens, touchedImage, 1.0f, kTapMarkSeconds))
      .AppendInterval(kPauseSeconds)
      .SetLoops(-1)
      .LinkTo(Object());
  return hint;
}

std::optional<SequenceHandle> UIHowToView::DragHint() {
  using namespace finger_hint;
  TweenSystem* tweens = tweenSystem.Get();
  if (tweens == nullptr) return std::nullopt;
  const glm::vec2 start(controlInitialPosition);
  SequenceHandle hint = tweens->Sequence();
  // Zero-length steps again: every loop begins at the resting place with the finger already
  // pressed, then slides up by kDragDistance.
  hint.Append(MoveBoxTo(*tweens, controlContainer, start, 0.0f))
      .Append(ScaleBoxTo(*tweens, fingerContainer, kPressedScale, 0.0f))
      .Append(MoveBoxTo(*tweens, controlContainer, start + glm::vec2(0.0f, kDragDistance), kDragSeconds))
      .AppendInterval(kPauseSeconds)
      .SetLoops(-1)
      .LinkTo(Object());
  return hint;
}

std::optional<SequenceHandle> UIHowToView::ReleaseHint() {
  using namespace finger_hint;
  TweenSystem* tweens = tweenSystem.Get();
  if (tweens == nullptr) return std::nullopt;
  // Where the drag hint's movement ends, so the release picks up from that pose.
  const glm::vec2 raised = glm::vec2(controlInitialPosition) + glm::vec2(0.0f, kDragDistance);
  SequenceHandle hint = tweens->Sequence();
  // Both images are made opaque again at the start because the steps below fade them out; without
  // this, later loops would begin with an invisible finger.
  hint.Append(MoveBoxTo(*tweens, controlContainer, raised, 0.0f))
      .Append(FadeTo(*tweens, touchedImage, 1.0f, 0.0f))
      .Append(FadeTo(*tweens, fingerImage, 1.0f, 0.0f))
      .Append(FadeTo(*tweens, touchedImage, 0.0f, kReleaseMarkSeconds))
      .Append(ScaleBoxTo(*tweens, fingerContainer, kLiftedScale, kReleaseLiftSeconds))
      .Append(FadeTo(*tweens, fingerImage, 0.0f, kReleaseFingerSeconds))
      .AppendInterval(kPauseSeconds)
      .SetLoops(-1)
      .LinkTo(Object());
  return hint;
}

void UIHowToView::StartRepeatHint() {
  // Comes before the tween check, so the control is visible again even when nothing can animate
  // it.
  if (RectTransform* control = controlContainer.Get()) control->Object().SetActive(true);
  TweenSystem* tweens = tweenSystem.Get();
  if (tweens == nullptr) return;
  finger_hint::Build(*tweens, {fingerImage, touchedImage, controlContainer, fingerContainer},
                     glm::vec2(controlInitialPosition))
      .SetLoops(-1)
      .LinkTo(Object());
}

void UIHowToView::SetGuide(std::string_view text) {
  if (TextLabel* label = guideText.Get()) label->SetText(text);
}

}  // namespace tumble
