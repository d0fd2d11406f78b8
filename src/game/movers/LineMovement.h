#pragma once

#include "game/movers/Movement.h"

namespace tumble {

/// A mover in bursts: it aims at its destination for a while, runs straight ahead with acceleration, coasts
/// to a stop under friction, and repeats. Once moving it counts as moving until `Stop`.
class LineMovement : public Movement {
public:
  /// Its facing is its own phase cycle's business.
  void SyncFacing() override {}

  float sAcc = 0.0f;              ///< forward acceleration while running, m/s²
  float sForwardSpeedCap = 0.0f;  ///< highest forward speed, m/s
  float runDuration = 3.0f;       ///< seconds of the run phase
  float slowDownDuration = 1.0f;  ///< seconds of the coast phase
  float refreshDuration = 5.0f;   ///< seconds of the aim phase
  float frictionRate = 5.0f;      ///< deceleration when not running, m/s²

  bool IsAccelerating() const { return isAccelerate; }
  glm::vec3 Velocity() const { return _overallForce; }

protected:
  void OnFirstActivation() override;
  void OnFrameTick() override;
  Routine Moving() override;

private:
  Routine PhaseCycle();

  glm::vec3 _overallForce{0.0f};
  float _thisStageFrictionRate = 0.0f;
  RoutineHandle LineMovementProcessor;
  bool isAccelerate = false;
};

}  // namespace tumble
