#include "app/TutorialAutoplay.h"

#include "game/characters/VirtualJoystickControllerWithAction.h"
#include "game/ui/UIHowToView.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "widgets/Button.h"
#include "widgets/TextLabel.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tumble {

namespace {

constexpr float kDragShare = 150.0f / 720.0f;  // of the screen height: how far the thumb drags
constexpr glm::vec2 kAnchorShare{0.5f, 220.0f / 720.0f};  // where the thumb goes down: the lower middle
constexpr glm::vec3 kUpThePitch{0.0f, 0.0f, 1.0f};  // toward the ball and the goal the player attacks

}  // namespace

bool TutorialAutoplay::FindControls() {
  if (view) return true;
  UIHowToView* found = engine.GetScene().FindComponent<UIHowToView>(true);
  if (found == nullptr) return false;
  view = found;
  step.clear();
  stepSince = 0.0;
  okaySince = -1.0;
  tapping = false;
  thumb = BotThumb{};
  return true;
}

void TutorialAutoplay::Poll(Input& input, double seconds) {
  if (!FindControls()) return;
  const UIHowToView& tutorial = *view;
  const glm::vec2 screen(input.ScreenSize());
  const glm::vec2 anchor = kAnchorShare * screen;
  if (tapping) {
    input.PointerReleased(anchor);
    tapping = false;
    return;
  }

  const TextLabel* guide = tutorial.guideText.Get();
  if (guide != nullptr && guide->Text() != step) {
    step = guide->Text();
    stepSince = seconds;
  }
  const double reading = seconds - stepSince;

  if (const SceneObject* okay = tutorial.okayButton.Get(); okay != nullptr && okay->ActiveInHierarchy()) {
    // The button comes a while after its guide line.
    if (okaySince < 0.0) okaySince = seconds;
    const Button* button = okay->GetComponent<Button>();
    if (button != nullptr && (thumb.Tapping() || seconds - okaySince >= kOkaySeconds)) thumb.Tap(input, *button);
    return;
  }
  if (reading < kReadingSeconds) return;

  const VirtualJoystickControllerWithAction* joystick = tutorial.controller.Get();
  const SceneObject* rig = joystick != nullptr ? joystick->CamContainer.Get() : nullptr;
  const float drag = kDragShare * screen.y;
  if (step == "Tap screen") {
    input.PointerPressed(anchor);
    tapping = true;
  } else if (step == "Drag to move") {
    thumb.Steer(input, kUpThePitch, rig, anchor, drag, false, seconds, 0.0);
  } else if (step == "Release to shoot") {
    // Lifting at the end of the drag shoots; a thumb that is not down puts itself down first.
    thumb.Steer(input, kUpThePitch, rig, anchor, drag, true, seconds, 0.0);
  } else {
    thumb.Lift(input, anchor);
  }
}

}  // namespace tumble
