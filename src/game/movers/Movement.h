#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"

#include <glm/vec3.hpp>

namespace tumble {

/// Carries its scene object toward a destination without the character machinery: no animation, no
/// puppet. Controllers and formations hand it destinations; subclasses say how it gets there. The base
/// movement arrives at once, where it stands.
class Movement : public Component {
public:
  /// Asks for a destination. Ignored while inactive, and for the destination already set or the point where
  /// the mover stands. A running movement is not restarted: it picks up the new destination.
  virtual void MoveTo(const glm::vec3& destination);
  /// Stops where it is, without an arrival.
  virtual void Stop();
  /// Scales the speed; the base has none.
  virtual void SlowDown(float /*rate*/) {}
  /// Turns the object to face the recorded heading.
  virtual void SyncFacing();

  /// The recorded heading: where the mover last went or was set to face.
  glm::vec3 GetDirectionVector() const { return localForward; }
  /// Turns the object to face `direction` (not the zero vector), leaving the recorded heading alone.
  void SetFacing(const glm::vec3& direction);

  void Activate() { active = true; }
  /// Stops, and ignores destinations until `Activate`.
  void Deactivate();
  bool IsMoving() const { return IsRunning(movingCoroutine); }
  bool IsActive() const { return active; }
  glm::vec3 Destination() const { return toGo; }

  /// Raised when the movement finishes at its destination.
  Event<Movement&> OnReachedDestination;

protected:
  void OnCreation() override;
  /// The movement routine that `MoveTo` starts when none runs.
  virtual Routine Moving();
  /// The end of a movement: the destination becomes where the mover stands, and the arrival is raised.
  void Arrive();

  glm::vec3 toGo{0.0f};
  bool active = true;
  glm::vec3 localForward{0.0f, 0.0f, 1.0f};
  RoutineHandle movingCoroutine;
};

}  // namespace tumble
