/*
 * Links a puppet's loss of balance to the effects manager; nothing is shown until Listen has
 * subscribed.
 */
#include "game/fx/ShowsStunEffectOnLostBalance.h"

#include "game/fx/FXManager.h"

#include "engine/SceneObject.h"

namespace tumble {

namespace {

constexpr float kStunHeight = 1.5f;   // metres above the character's origin
constexpr float kStunSeconds = 2.0f;

}  // namespace

void ShowsStunEffectOnLostBalance::ShowsEffect() {
  FXManager* effects = FXManager::Instance();
  if (effects == nullptr) return;  // a scene without effects shows none
  // The quaternion constructor takes w first, so this is the identity: the effect starts upright
  // in the world however the falling character is turned.
  effects->ShowsStunEffect(Object(), Object().Position() + glm::vec3(0.0f, kStunHeight, 0.0f),
                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f), kStunSeconds);
}

void ShowsStunEffectOnLostBalance::Listen(PuppetBehaviour& behaviour) {
  lostBalance.Set<&ShowsStunEffectOnLostBalance::ShowsEffect>(behaviour, &PuppetBehaviour::LostBalance, *this);
}

}  // namespace tumble
