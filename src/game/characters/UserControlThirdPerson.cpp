#include "game/characters/UserControlThirdPerson.h"

#include "game/characters/ActionBase.h"
#include "game/characters/CharacterThirdPerson.h"

#include "engine/Input.h"
#include "engine/Scene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tumble {

namespace {

constexpr float kWalkFactor = 0.5f;
constexpr float kLookDistance = 100.0f;  // metres ahead of the camera

}  // namespace

void UserControlThirdPerson::LinkedTo(CharacterThirdPerson* linkToCharacter) {
  linkedCharacterController = linkToCharacter;
  actionComponent = linkToCharacter != nullptr ? linkToCharacter->GetComponent<ActionBase>() : nullptr;
}

CharacterThirdPerson* UserControlThirdPerson::LinkedCharacter() const { return linkedCharacterController.Get(); }

void UserControlThirdPerson::OnFirstActivation() { camSearched = false; }

SceneObject* UserControlThirdPerson::MainCamera() {
  // Searched on first use, not on activation: the scene walk is costly and most sources (the AI, the
  // joysticks) never look through the camera, while a crowd of them may be spawned at once.
  if (!camSearched) {
    cam = GetScene().FindWithTag(kMainCameraTag);
    camSearched = true;
  }
  return cam.Get();
}

void UserControlThirdPerson::OnFrameTick() {
  const Input& input = GetInput();
  state.crouch = canCrouch && input.GetKey(Key::C);
  state.jump = canJump && input.GetButton(Input::kButtonJump);

  const float h = input.GetAxis(Input::kAxisHorizontal);
  const float v = input.GetAxis(Input::kAxisVertical);
  const SceneObject* camera = MainCamera();
  const glm::quat camRotation = camera != nullptr ? camera->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 camForward = camera != nullptr ? camera->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);

  glm::vec3 m(0.0f);
  const glm::vec3 raw(h, 0.0f, v);
  if (glm::dot(raw, raw) > 0.0f) {
    const glm::vec3 up = Object().Up();
    const glm::vec3 turned = camRotation * glm::normalize(raw);
    const glm::vec3 flat = turned - up * glm::dot(turned, up);
    // A camera looking straight along up gives no horizontal direction: stand still.
    if (glm::dot(flat, flat) > 1e-12f) m = glm::normalize(flat);
  }

  const bool shift = input.GetKey(Key::LeftShift);
  const float factor = walkByDefault ? (shift ? 1.0f : kWalkFactor) : (shift ? kWalkFactor : 1.0f);
  state.move = m * factor;
  state.lookPos = Object().Position() + camForward * kLookDistance;
}

}  // namespace tumble
