/*
 * Once per interval it moves on to the next waypoint if the current one is near, may nudge the
 * mover's speed cap, and sends the mover its destination again.
 */
#include "game/movers/WaypointsFollower.h"

#include "engine/Random.h"
#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/movers/DriftyMovement.h"

#include <glm/geometric.hpp>

namespace tumble {

void WaypointsFollower::OnFirstActivation() {
  const SceneObject* firstWaypoint = waypointers.empty() ? nullptr : waypointers.front().Get();
  CheckRequiredReferences(*this, "WaypointsFollower", {{"movement", movement}, {"waypointers", firstWaypoint}});
}

void WaypointsFollower::OnFrameTick() {
  accTime += GetTime().DeltaTime();
  if (accTime < updateInterval) return;
  // Time beyond the interval is discarded, not carried over.
  accTime = 0.0f;
  DriftyMovement* mover = movement.Get();
  if (mover == nullptr || waypointers.empty()) return;
  const auto count = static_cast<std::int32_t>(waypointers.size());
  // Wraps an index set from outside, negative ones too: with 4 waypoints, -1 gives (-1 + 4) % 4 =
  // 3.
  currIndex = ((currIndex % count) + count) % count;
  const SceneObject* waypoint = waypointers[static_cast<std::size_t>(currIndex)].Get();
  if (waypoint != nullptr) {
    const glm::vec3 offset = waypoint->Position() - Object().Position();
    // Squared distance: 50 means about 7.1 m.
    if (glm::dot(offset, offset) < kReachedSquared) currIndex = (currIndex + 1) % count;
  }
  Random& random = GetRandom();
  if (random.Value() < 0.5f) mover->sForwardSpeedCap += random.Range(-0.5f, 0.5f);
  if (const SceneObject* target = waypointers[static_cast<std::size_t>(currIndex)].Get()) mover->MoveTo(target->Position());
}

}  // namespace tumble
