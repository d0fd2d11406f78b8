/*
 * Hangs a trail on the rig's root body at first activation, then turns its emission on or off each
 * frame by that body's speed.
 */
#include "content/fx/StreakWhenFast.h"

#include "game/characters/CharacterRig.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "physics/RigidBody.h"

#include <glm/geometric.hpp>

namespace tumble {

void StreakWhenFast::OnFirstActivation() {
  const CharacterRig* rig = CharacterRig::Of(Object());
  RigidBody* body = rig != nullptr ? rig->RootBody() : nullptr;
  if (body == nullptr) {
    Log::Warning("StreakWhenFast on '{}': no rig with a root body above it; no streak", Object().Name());
    // Disabled, so a character without a puppet doesn't tick for nothing.
    SetEnabled(false);
    return;
  }
  hips = body;
  trail = &body->Object().AddComponent<TrailRenderer>(Streak);
}

void StreakWhenFast::OnFrameTick() {
  TrailRenderer* streak = trail.Get();
  const RigidBody* body = hips.Get();
  if (streak == nullptr || body == nullptr) return;
  const glm::vec3 velocity = body->Velocity();
  // Comparing squares saves a root: at 6.5 m/s the limit is 42.25. Vertical speed counts too.
  streak->SetEmitting(glm::dot(velocity, velocity) > MinSpeed * MinSpeed);
}

}  // namespace tumble
