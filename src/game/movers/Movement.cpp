/*
 * Holds one destination and at most one movement routine per mover. A new request during a run
 * only changes toGo, so a routine must reread it as it goes.
 */
#include "game/movers/Movement.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace tumble {

void Movement::OnCreation() {
  toGo = Object().Position();
  localForward = Object().Forward();
}

void Movement::MoveTo(const glm::vec3& destination) {
  if (!active || VectorsEqual(destination, toGo) || VectorsEqual(destination, Object().Position())) return;
  toGo = destination;
  if (!IsRunning(movingCoroutine)) movingCoroutine = StartRoutine(Moving());
}

void Movement::Stop() {
  // Without this reset, MoveTo would drop a later request for the same destination as a repeat.
  toGo = Object().Position();
  StopRoutine(movingCoroutine);
  movingCoroutine = {};
}

void Movement::SyncFacing() { SetFacing(localForward); }

void Movement::SetFacing(const glm::vec3& direction) {
  if (!VectorsEqual(direction, glm::vec3(0.0f))) Object().SetRotation(LookRotation(direction));
}

void Movement::Deactivate() {
  active = false;
  Stop();
}

void Movement::Arrive() {
  toGo = Object().Position();
  // Cleared before the event, so that a listener calling MoveTo starts a new routine.
  movingCoroutine = {};
  OnReachedDestination.Raise(*this);
}

Routine Movement::Moving() {
  Arrive();
  co_return;
}

}  // namespace tumble
