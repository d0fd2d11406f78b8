/*
 * Sends a click on a pill button to a scene load. The builder makes the pill, puts the component
 * on the same object and fills in its two fields; first activation checks both and subscribes to
 * the click only when they are set.
 */
#include "content/ui/SceneSwitchButton.h"

#include "content/ui/InterfaceKit.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

namespace tumble {

void SceneSwitchButton::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "SceneSwitchButton", {{"Control", Control}})) return;
  if (SceneName.empty()) {
    Log::Error("SceneSwitchButton on '{}' names no scene to load; the button does nothing", Object().Name());
    return;
  }
  clicks.Set<&SceneSwitchButton::OnClick>(*Control, &Button::Clicked, *this);
}

void SceneSwitchButton::OnClick() { GetEngine().LoadScene(SceneName); }

SceneSwitchButton& BuildSceneSwitchButton(Scene& scene, SceneObject& page, std::string_view word, std::string_view target,
                                          const Sprite& pill) {
  Button& control = kit::PillButton(scene, page, "SwitchMatch", Anchor::TopLeft, {24.0f, -24.0f}, {250.0f, 64.0f}, word,
                                    30.0f, pill);
  control.clickOnSubmit = false;
  auto& button = control.Object().AddComponent<SceneSwitchButton>();
  button.Control = &control;
  // Copied, so the component does not depend on the caller's text staying alive.
  button.SceneName = std::string(target);
  return button;
}

}  // namespace tumble
