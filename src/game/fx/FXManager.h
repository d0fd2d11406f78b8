#pragma once

#include "engine/Component.h"
#include "engine/InstanceSlot.h"
#include "engine/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tumble {

struct Template;

/// The scene's one way to show visual effects: game code asks it, through `Instance`, for confetti,
/// fireworks, emoji over a character or the stun effect, and never instantiates an effect itself. World
/// effects are instances of the templates below that remove themselves after the duration asked for;
/// the two screen effects are scene objects switched on and off. Positions are world metres, durations
/// seconds. Templates are owned by the resource store; a missing one shows nothing.
class FXManager : public Component {
public:
  /// Parent of the world confetti and fireworks.
  Ref<SceneObject> container;
  const Template* confettiPrefab = nullptr;
  /// The two parts of a fireworks burst, shown together.
  const Template* fireworksPrefab1 = nullptr;
  const Template* fireworksPrefab2 = nullptr;
  /// Confetti and fireworks over the interface, switched on and off.
  Ref<SceneObject> uiConfettiFX;
  Ref<SceneObject> uiFireWorksFX;
  /// Shown over a character, as its child.
  const Template* emojiHappy = nullptr;
  const Template* emojiAngry = nullptr;
  const Template* stunPrefab = nullptr;
  /// Beyond the effects every match type asks for: a flash that pops and spreads, and a puff of dust.
  /// Shown under `container` like the confetti; a missing one shows nothing.
  const Template* wallFlashPrefab = nullptr;
  const Template* dustPuffPrefab = nullptr;

  /// The newest effects manager, or nullptr once it is gone.
  static FXManager* Instance() { return instance.Get(); }

  void ShowsConfetti(const glm::vec3& at, const glm::quat& rot, float duration);
  /// Both parts of a burst, at the same place for the same time.
  void ShowsFireworks(const glm::vec3& at, const glm::quat& rot, float duration);
  void ShowsUIConfetti();
  void HidesUIConfetti();
  void ShowsUIFireworks();
  void HidesUIFireworks();
  /// Over `chr` (a character's scene object), as its child: it moves with the character and dies with it.
  void ShowsEmojiHappy(SceneObject& chr, const glm::vec3& at, const glm::quat& rot, float duration);
  void ShowsEmojiAngry(SceneObject& chr, const glm::vec3& at, const glm::quat& rot, float duration);
  void ShowsStunEffect(SceneObject& chr, const glm::vec3& at, const glm::quat& rot, float duration);
  /// The flash at `scale` times its own size (1 for a ball on a wall, more for a body).
  void ShowsWallFlash(const glm::vec3& at, const glm::quat& rot, float duration, float scale);
  void ShowsDustPuff(const glm::vec3& at, const glm::quat& rot, float duration);

protected:
  void OnCreation() override;

private:
  /// An instance of `vfx` under `parent` (or a root) at the world pose, gone after `duration` seconds.
  void CreateVFXAtLocation(SceneObject* parent, const Template* vfx, const glm::vec3& at, const glm::quat& rot,
                           float duration, float scale);

  static inline InstanceSlot<FXManager> instance;
};

}  // namespace tumble
