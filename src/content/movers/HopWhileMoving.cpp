#include "content/movers/HopWhileMoving.h"

#include "animation/Animator.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <glm/geometric.hpp>

namespace tumble {

void HopWhileMoving::OnEnable() { last = Object().Position(); }

void HopWhileMoving::OnFrameTick() {
  const float dt = GetTime().DeltaTime();
  const glm::vec3 now = Object().Position();
  const float speed = dt > 0.0f ? glm::distance(now, last) / dt : 0.0f;
  last = now;
  // Eased, so the few frames a follower waits for its place don't flicker between hop and idle.
  blend = MoveTowards(blend, Clamp(speed / fullHopSpeed, 0.0f, 1.0f), 4.0f * dt);
  if (Animator* model = animator.Get()) model->SetFloat("Forward", blend);
}

}  // namespace tumble
