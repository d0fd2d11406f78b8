#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <vector>

namespace tumble {

class DriftyMovement;

/// Steers a drifting mover round a loop of waypoints, re-aiming once per interval, its speed cap wandering.
class WaypointsFollower : public Component {
public:
  /// The waypoints in loop order; at least one.
  std::vector<Ref<SceneObject>> waypointers;
  /// Seconds between steering updates.
  float updateInterval = 1.0f;
  /// The mover steered; required.
  Ref<DriftyMovement> movement;
  /// The waypoint aimed at.
  std::int32_t currIndex = 0;
  /// Seconds since the last update.
  float accTime = 0.0f;

protected:
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  // A follower nearer than this to its waypoint (squared metres) moves on to the next one.
  static constexpr float kReachedSquared = 50.0f;
};

}  // namespace tumble
