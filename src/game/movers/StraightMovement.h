#pragma once

#include "game/movers/Movement.h"

namespace tumble {

/// Goes straight to its destination at a constant speed, heading toward it, and says when it arrives
/// (up to one step short: the position is never snapped).
class StraightMovement : public Movement {
public:
  void MoveTo(const glm::vec3& destination) override;
  void Stop() override;
  /// The speed becomes `initialSpeed` × `rate`: a factor on the initial speed, not the current one.
  void SlowDown(float rate) override;
  /// The travel speed while a move is asked for, 0 after `Stop`.
  float GetSpeed() const { return movingSpeed; }

  /// Travel speed, m/s.
  float initialSpeed = 7.0f;

protected:
  void OnFirstActivation() override;
  Routine Moving() override;

private:
  float speed = 0.0f;
  float movingSpeed = 0.0f;
};

}  // namespace tumble
