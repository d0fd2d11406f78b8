#include "game/characters/CharacterThirdPerson.h"

#include "game/characters/UserControlThirdPerson.h"

#include "engine/Log.h"

namespace tumble {

UserControlThirdPerson* CharacterThirdPerson::userControl() const { return control.Get(); }

void CharacterThirdPerson::userControl(UserControlThirdPerson* value) {
  control = value != nullptr ? value : GetComponent<UserControlThirdPerson>();
  UserControlThirdPerson* source = control.Get();
  if (source == nullptr) {
    Log::Warning("Character '{}' has no control source to fall back to", Object().Name());
    return;
  }
  source->LinkedTo(this);
}

void CharacterThirdPerson::Move(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) {
  fixedDeltaPosition += deltaPosition;
  fixedDeltaRotation = fixedDeltaRotation * deltaRotation;
}

void CharacterThirdPerson::OnCreation() {
  if (!control) control = GetComponent<UserControlThirdPerson>();
}

void CharacterThirdPerson::OnFirstActivation() { grounded = true; }

}  // namespace tumble
