#include "game/characters/ContollerContoller.h"

#include "game/characters/ActionBase.h"

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

namespace tumble {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

}  // namespace

void ContollerContoller::OnFrameTick() {
  ActionBase* action = actionComponent.Get();
  if (action == nullptr) return;
  const Input& input = GetInput();
  const bool merged = Device.IsNone();

  const bool fire = merged ? input.GetButtonDown(Input::kButtonFire2)
                           : input.GetDeviceButtonDown(Device, Input::kButtonFire2);
  state.action = fire && state.move != glm::vec3(0.0f);
  if (state.action) action->Act();

  // The move the action was started with holds for its whole length.
  if (action->InAction()) return;

  const float v = merged ? input.GetAxis(Input::kAxisVertical) : input.GetDeviceAxis(Device, Input::kAxisVertical);
  const float h = merged ? input.GetAxis(Input::kAxisHorizontal) : input.GetDeviceAxis(Device, Input::kAxisHorizontal);
  // Squared as the float 0.1 is, not as 0.01: a stick read as exactly 0.1 stays inside the dead zone.
  if (v * v + h * h <= kDeadZone * kDeadZone) {
    state.move = glm::vec3(0.0f);
    return;
  }
  glm::vec3 d = Normalize(glm::vec3(h, 0.0f, v));
  if (const SceneObject* rig = CamContainer.Get()) {
    const float degrees = SignedAngle(kWorldForward, d, kWorldUp);
    d = glm::angleAxis(glm::radians(degrees), kWorldUp) * rig->Forward();
  }
  state.move = d * ControlIntensity;
}

}  // namespace tumble
