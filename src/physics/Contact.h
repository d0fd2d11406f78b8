#pragma once

#include <glm/vec3.hpp>

#include <array>

namespace tumble {

class Collider;
class RigidBody;
class SceneObject;

/// One point of a contact, in world space.
struct ContactPoint {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};   ///< points from the other collider toward this one
  float separation = 0.0f;  ///< negative while penetrating, metres
  float impulse = 0.0f;     ///< newton-seconds the solver pushed through this point in the last step
};

/// A solid contact as one side sees it. Valid only during the callback.
struct Contact {
  Collider* collider = nullptr;          ///< this side's collider
  Collider* other = nullptr;             ///< the other side's collider
  RigidBody* otherBody = nullptr;        ///< the other collider's body, or nullptr for a static one
  SceneObject* otherObject = nullptr;    ///< the other body's object, else the other collider's object
  glm::vec3 relativeVelocity{0.0f};      ///< other body's velocity minus this body's at the first point, before the step
  int pointCount = 0;
  std::array<ContactPoint, 4> points{};
};

/// Implemented by components that want to hear about the contacts and trigger overlaps of the colliders on
/// their object or of the body on their object. Callbacks come after each physics step, on the main thread;
/// destroying things inside them is safe (destruction waits for the end of the frame).
class ContactListener {
public:
  virtual ~ContactListener() = default;
  virtual void OnContactBegin(const Contact& /*contact*/) {}
  virtual void OnContactEnd(const Contact& /*contact*/) {}
  /// Every step between begin and end, for listeners that ask (most don't: it costs a call per step).
  virtual void OnContactStay(const Contact& /*contact*/) {}
  /// Whether this listener wants OnContactStay. Asked when its object's components change.
  virtual bool WantsContactStay() const { return false; }
  /// `trigger` is the trigger collider, `other` the collider that entered or left it; either may be ours.
  virtual void OnTriggerBegin(Collider& /*trigger*/, Collider& /*other*/) {}
  virtual void OnTriggerEnd(Collider& /*trigger*/, Collider& /*other*/) {}
};

}  // namespace tumble
