/*
 * Advances the mover one step per frame toward toGo, which is read again each time, so a
 * destination changed on the way bends the path.
 */
#include "game/movers/StraightMovement.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <glm/geometric.hpp>

namespace tumble {

void StraightMovement::OnFirstActivation() { speed = initialSpeed; }

void StraightMovement::MoveTo(const glm::vec3& destination) {
  Movement::MoveTo(destination);
  movingSpeed = speed;
}

void StraightMovement::Stop() {
  Movement::Stop();
  movingSpeed = 0.0f;
}

void StraightMovement::SlowDown(float rate) { speed = movingSpeed = initialSpeed * rate; }

Routine StraightMovement::Moving() {
  for (;;) {
    // While inactive the routine idles instead of ending.
    if (!active) {
      co_await NextFrame{};
      continue;
    }
    const glm::vec3 position = Object().Position();
    const glm::vec3 remaining = toGo - position;
    if (VectorsEqual(remaining, glm::vec3(0.0f))) {
      movingCoroutine = {};
      co_return;
    }
    localForward = Normalize(remaining);
    const glm::vec3 step = localForward * speed * GetTime().DeltaTime();
    // Squared lengths avoid a root. At 7 m/s a 0.02 s frame steps 0.14 m, so 0.1 m remaining
    // counts as arrival.
    if (glm::dot(remaining, remaining) <= glm::dot(step, step)) {
      Arrive();
      co_return;
    }
    Object().SetPosition(position + step);
    co_await NextFrame{};
  }
}

}  // namespace tumble
