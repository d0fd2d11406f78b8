#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

#include <glm/vec4.hpp>

namespace tumble {

class Graphic;
class WidgetSystem;

/// Makes its interface rectangle clickable: a press on it followed by a release on it raises `Clicked`.
/// Only the topmost shown button under the pointer takes a press (WidgetSystem::ButtonAt), and a touch that
/// went down on a button is no one else's to use. With `clickOnSubmit`, the "Submit" button (Enter, a pad's
/// confirm) clicks it too while it is shown. Needs a RectTransform on its object.
class Button : public Component {
public:
  /// Raised on a click, while the button is shown and interactable.
  Event<> Clicked;
  /// False: shown but refuses presses and clicks, and lets the pointer through to what is below.
  bool interactable = true;
  bool clickOnSubmit = false;
  /// Tinted while pressed; usually the button's own background.
  Ref<Graphic> targetGraphic;
  /// Multiplies the target's colour while the button is held down.
  glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};

  /// Whether a press that began on this button is still down.
  bool IsPressed() const { return pressed; }
  /// Raises `Clicked` when the button is shown and interactable; what a tap or a confirm does.
  void Click();

protected:
  void OnEnable() override;
  void OnFrameTick() override;
  void OnDisable() override;

private:
  void SetPressed(bool value);

  bool pressed = false;
  glm::vec4 restColour{1.0f};  // the target's colour when the press began
  Ref<const WidgetSystem> widgets;  // found at enable; without one the button tests its own rectangle
};

}  // namespace tumble
