#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tumble {

class PhysicsWorld;
struct BodyNative;

/// How a force is applied.
enum class ForceMode {
  Force,           ///< newtons, spread over the next step (mass matters)
  Acceleration,    ///< m/s², spread over the next step (mass ignored)
  Impulse,         ///< newton-seconds, at once (mass matters)
  VelocityChange,  ///< m/s, at once (mass ignored)
};

/// Axes a body may not move or turn along (world axes), as bits.
enum class Freeze : std::uint8_t {
  None = 0,
  PositionX = 1 << 0,
  PositionY = 1 << 1,
  PositionZ = 1 << 2,
  RotationX = 1 << 3,
  RotationY = 1 << 4,
  RotationZ = 1 << 5,
  Position = PositionX | PositionY | PositionZ,
  Rotation = RotationX | RotationY | RotationZ,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
  return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool Has(Freeze set, Freeze bit) { return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(bit)) != 0; }

/// How hard the world tries not to let this body pass through others.
enum class CollisionDetection {
  Discrete,    ///< cheapest; a small fast body may tunnel through thin walls
  Continuous,  ///< sweeps the body's core sphere each step: for balls and other fast small bodies
};

/// A force, torque or impulse given to a kinematic body, which takes none.
struct IgnoredPush {
  enum class Kind { Force, ForceAtPosition, Torque };
  Kind kind = Kind::Force;
  glm::vec3 value{0.0f};  ///< the force or torque as given, in the unit of `mode`
  glm::vec3 point{0.0f};  ///< world point of a ForceAtPosition
  ForceMode mode = ForceMode::Force;
};

/// A simulated body on its object. The colliders on its object and on descendants without a body of their
/// own make its shape; its centre of mass is its object's origin. The world writes the body's pose to its
/// object after every step; moving the object yourself teleports the body (keeping its velocity).
///
/// A body that joined since the last sync is built at the next one: until then its getters answer from what
/// was set on it, and forces and impulses are kept and applied when it is built. A change of mass or kind is
/// made at the next sync too, in place (the body keeps its contacts); forces given before it wait for it.
///
/// Bad values (a mass that is not positive and finite, a velocity or force with NaN or infinity) are
/// refused with an error naming the object; the body stays as it was.
class RigidBody : public Component {
public:
  ~RigidBody() override;

  float Mass() const { return mass; }
  void SetMass(float kilograms);
  /// Linear drag per second: the speed falls by the factor 1 / (1 + drag · dt) each step.
  float Drag() const { return drag; }
  void SetDrag(float value);
  /// The same for spin.
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  /// A kinematic body follows its object and pushes dynamic bodies, but no force moves it. Against static
  /// colliders and other kinematic bodies it has no contacts at all (neither could push the other); triggers
  /// still see it.
  bool IsKinematic() const { return kinematic; }
  void SetKinematic(bool value);
  Freeze Constraints() const { return constraints; }
  void SetConstraints(Freeze value);
  CollisionDetection Detection() const { return detection; }
  /// Whether a frame drawn between two steps shows the body blended between their poses (when the world
  /// draws so, PhysicsWorld::SetInterpolation); on by default. The simulation is the same either way.
  bool Interpolates() const { return interpolates; }
  void SetInterpolation(bool value) { interpolates = value; }
  void SetDetection(CollisionDetection value);

  /// Metres per second.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& value);
  /// Radians per second about each world axis.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& value);
  /// Velocity of the body's material at a world point (linear plus the spin's share).
  glm::vec3 PointVelocity(const glm::vec3& worldPoint) const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  /// Newton-metres (or the mode's unit) about each world axis.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  /// A body whose centre lies within `radius` of `origin` is pushed away from `origin` lowered by
  /// `upwardsModifier` metres (so the push also lifts), with `force` falling off linearly to 0 at `radius`.
  void AddExplosionForce(float force, const glm::vec3& origin, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  /// A kinematic body moves there over the next step (pushing what is in the way).
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  /// Contacts between this body and `other` are skipped (both ways) while `ignore` is set; kept while
  /// either body is out of the world (set before they join, or across deactivation).
  void IgnoreCollisionWith(RigidBody& other, bool ignore = true);
  /// Whether IgnoreCollisionWith holds for `other`; a scan of this body's list.
  bool IgnoresCollisionWith(const RigidBody& other) const;

  /// Raised when a force, torque or impulse (an explosion too) is given to this body in the world while it
  /// is kinematic, so that nothing was applied: a listener that makes the body dynamic may give it again.
  /// Velocities set on a kinematic body are not pushes.
  Event<RigidBody&, const IgnoredPush&> PushIgnored;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class PhysicsWorld;

  BodyNative* Built() const;    // in the world with its Bullet body made; nullptr otherwise
  BodyNative* Settled() const;  // built, with no rebuild pending (Bullet's mass and kind are this body's)
  glm::vec3 CentreOfMass() const;
  bool Finite(const glm::vec3& value, const char* what) const;
  void Reapply();  // settings that Bullet takes without rebuilding the body
  void Retype();   // mass or kind changed: the body takes them in place at the next sync

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool kinematic = false;
  Freeze constraints = Freeze::None;
  CollisionDetection detection = CollisionDetection::Discrete;
  bool interpolates = true;
  PhysicsWorld* world = nullptr;  // set while in the world
  BodyNative* native = nullptr;   // owned by the world
  std::vector<Ref<RigidBody>> ignored;  // bodies it does not collide with
};

}  // namespace tumble
