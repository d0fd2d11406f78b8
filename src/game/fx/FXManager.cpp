/*
 * Builds short-lived effects from templates and toggles the two screen effects. The world and
 * character calls all go through CreateVFXAtLocation and differ in template, parent and scale; the
 * created object carries its own timer, so the manager keeps no list of running effects. The
 * screen effects have no timer here and stay on until the matching hide call.
 */
#include "game/fx/FXManager.h"

#include "game/fx/SelfDestroyAfterNSecs.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"

namespace tumble {

namespace {

// Looks the object up through its Ref at each call, so an unset one makes the call do nothing.
void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

// `Instance` does not return this manager until this has run.
void FXManager::OnCreation() { instance.Set(*this); }

void FXManager::CreateVFXAtLocation(SceneObject* parent, const Template* vfx, const glm::vec3& at,
                                    const glm::quat& rot, float duration, float scale) {
  if (vfx == nullptr) return;
  SceneObject& effect = GetScene().Instantiate(*vfx, parent);
  // Placed in the world, it then moves with its parent.
  effect.SetPose(at, rot);
  // The timer counts game time from the effect's own ticks, so it does not advance while game time
  // stands still.
  effect.AddComponent<SelfDestroyAfterNSecs>().NSecs = duration;
  effect.SetLocalScale(glm::vec3(scale));
}

void FXManager::ShowsConfetti(const glm::vec3& at, const glm::quat& rot, float duration) {
  CreateVFXAtLocation(container.Get(), confettiPrefab, at, rot, duration, 1.0f);
}

void FXManager::ShowsFireworks(const glm::vec3& at, const glm::quat& rot, float duration) {
  // Each part has its own null check and timer, so one still shows when the other's template is
  // missing.
  CreateVFXAtLocation(container.Get(), fireworksPrefab1, at, rot, duration, 1.0f);
  CreateVFXAtLocation(container.Get(), fireworksPrefab2, at, rot, duration, 1.0f);
}

void FXManager::ShowsUIConfetti() { SetActive(uiConfettiFX, true); }

void FXManager::HidesUIConfetti() { SetActive(uiConfettiFX, false); }

void FXManager::ShowsUIFireworks() { SetActive(uiFireWorksFX, true); }

void FXManager::HidesUIFireworks() { SetActive(uiFireWorksFX, false); }

// `at` is a world point, not an offset from `chr`: an effect above the head needs the character's
// position plus the height.
void FXManager::ShowsEmojiHappy(SceneObject& chr, const glm::vec3& at, const glm::quat& rot, float duration) {
  CreateVFXAtLocation(&chr, emojiHappy, at, rot, duration, 1.0f);
}

void FXManager::ShowsEmojiAngry(SceneObject& chr, const glm::vec3& at, const glm::quat& rot, float duration) {
  CreateVFXAtLocation(&chr, emojiAngry, at, rot, duration, 1.0f);
}

void FXManager::ShowsWallFlash(const glm::vec3& at, const glm::quat& rot, float duration, float scale) {
  CreateVFXAtLocation(container.Get(), wallFlashPrefab, at, rot, duration, scale);
}

void FXManager::ShowsDustPuff(const glm::vec3& at, const glm::quat& rot, float duration) {
  CreateVFXAtLocation(container.Get(), dustPuffPrefab, at, rot, duration, 1.0f);
}

void FXManager::ShowsStunEffect(SceneObject& chr, const glm::vec3& at, const glm::quat& rot, float duration) {
  CreateVFXAtLocation(&chr, stunPrefab, at, rot, duration, 1.0f);
}

}  // namespace tumble
