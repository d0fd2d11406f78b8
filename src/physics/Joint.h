#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <limits>

namespace tumble {

class PhysicsWorld;
class RigidBody;
struct JointNative;

/// Ties the rigid body on its own object to a connected body, or to the world. The joint holds the two
/// bodies as they are when its constraint is made: the connected side's anchor and frame are taken from the
/// poses at that moment. The constraint is made lazily, once both bodies are in the world (at the next
/// physics step or query), and dropped when the joint or either body leaves; it is
/// made again, from the poses of that moment, when they are all back. A body keeps its joints through shape
/// changes.
class Joint : public Component {
public:
  ~Joint() override;

  /// The other body, or nullptr when the joint holds its body to the world.
  RigidBody* ConnectedBody() const { return connected.Get(); }
  /// nullptr fixes the body to the world. A connected body that is destroyed leaves the joint inert (it does
  /// not fall back to the world). The joint is made again from the current poses.
  void SetConnectedBody(RigidBody* body);
  /// Where the joint sits, in metres in its object's local space (scaled with it).
  const glm::vec3& Anchor() const { return anchor; }
  /// Moves the joint; it is made again from the current poses.
  void SetAnchor(const glm::vec3& value);
  /// Whether the two bodies still collide with each other (default: they do not).
  bool EnableCollision() const { return enableCollision; }
  void SetEnableCollision(bool value);
  /// Newtons: the joint breaks (for good, until it is made again) when holding the bodies takes more.
  /// Infinity, the default, never breaks.
  float BreakForce() const { return breakForce; }
  void SetBreakForce(float newtons);
  /// Whether the constraint is in the world now.
  bool IsConnected() const;
  /// Whether the joint broke under a force above its break force.
  bool IsBroken() const;

protected:
  void OnEnable() override;
  void OnDisable() override;

  /// Orientation of the joint frame in its object's local space.
  virtual glm::quat LocalFrame() const { return {1.0f, 0.0f, 0.0f, 0.0f}; }
  /// Makes the joint again from the current poses (after a change of its frame).
  void Remake();
  /// Pushes the limits and motors onto the constraint, if it exists, and wakes the bodies.
  void SettingsChanged();
  /// Wakes both bodies of a made constraint (after a change that moves them).
  static void WakeBodies(JointNative& made);
  /// The joint in the world with its constraint made, or nullptr (not made before the next sync).
  JointNative* Connected() const;

private:
  friend class PhysicsWorld;
  friend struct JointNative;

  /// Makes `made.constraint` from its bodies and frames, with the subclass's settings.
  virtual void Build(JointNative& made) = 0;
  /// Pushes the subclass's limits and motors onto `made.constraint`.
  virtual void Apply(JointNative& made) = 0;

  Ref<RigidBody> connected;
  bool connectedSet = false;  // a body was set: an empty `connected` then means it died
  glm::vec3 anchor{0.0f};
  bool enableCollision = false;
  float breakForce = std::numeric_limits<float>::infinity();
  bool warnedNoBody = false;
  PhysicsWorld* world = nullptr;  // set while in the world
  JointNative* native = nullptr;  // owned by the world
};

}  // namespace tumble
