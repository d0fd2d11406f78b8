#include "game/movers/LineMovement.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tumble {

void LineMovement::OnFirstActivation() {
  _thisStageFrictionRate = frictionRate;
  LineMovementProcessor = StartRoutine(PhaseCycle());
}

Routine LineMovement::Moving() {
  for (;;) co_await NextFrame{};
}

Routine LineMovement::PhaseCycle() {
  for (;;) {
    for (float aimed = 0.0f; aimed < refreshDuration; aimed += GetTime().DeltaTime()) {
      if (!VectorsEqual(toGo, Object().Position())) SetFacing(toGo - Object().Position());
      co_await NextFrame{};
    }
    isAccelerate = true;
    co_await Seconds{runDuration};
    isAccelerate = false;
    co_await Seconds{slowDownDuration};
    // Switched off during the cycle: it ends for good, and switching on again does not restart it.
    if (!active) co_return;
  }
}

void LineMovement::OnFrameTick() {
  if (!active) return;
  const float dt = GetTime().DeltaTime();
  const glm::vec3 forward = Object().Forward();
  float speed = glm::dot(_overallForce, forward);
  // Only the speed along the facing is kept: a turn in the aim phase drops the rest.
  speed = isAccelerate ? std::min(speed + dt * sAcc, sForwardSpeedCap) : MoveTowards(speed, 0.0f, dt * _thisStageFrictionRate);
  _overallForce = forward * speed;
  // The recorded heading is the way it last went, as a formation behind it expects.
  if (speed > 0.0f) localForward = forward;
  Object().SetPosition(Object().Position() + _overallForce * dt);
}

}  // namespace tumble
