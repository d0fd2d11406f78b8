/*
 * Keeps Bullet constraints in step with the bodies they tie. A joint enters the world as a pending
 * record without a constraint; ConnectJoints makes the constraint during a sync once the bodies
 * exist in Bullet, and Disconnect returns the record to pending. Changes of body, anchor or frame
 * go through Remake, while limits and motors are applied to the live constraint. The world owns
 * the record, and the joint keeps a raw pointer that the record's destructor clears.
 */
#include "physics/Joint.h"

#include "physics/BulletWorld.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <cmath>

namespace tumble {

// JointNative ---------------------------------------------------------------------------------------------

JointNative::~JointNative() {
  // The constraint has to leave Bullet's world before it is freed, since Bullet holds it by
  // address.
  Disconnect();
  if (joint != nullptr) joint->native = nullptr, joint->world = nullptr;
}

void JointNative::Disconnect() {
  pending = true;
  if (!constraint) return;
  world->removeConstraint(constraint.get());
  constraint.reset();
  // What was held now moves on its own: a sleeping body would hang in the air.
  if (own != nullptr) own->activate(true);
  if (connected != nullptr && connected != &btTypedConstraint::getFixedBody()) connected->activate(true);
  own = nullptr;
  connected = nullptr;
}

// The world's side --------------------------------------------------------------------------------------

void PhysicsWorld::Impl::AddJoint(Joint& joint) {
  auto native = std::make_unique<JointNative>();
  native->joint = &joint;
  native->world = &world;
  joint.native = native.get();
  joint.world = &owner;
  joints.push_back(std::move(native));
  structureDirty = true;
}

void PhysicsWorld::Impl::RemoveJoint(Joint& joint) {
  JointNative* native = joint.native;
  if (native == nullptr) return;
  // Erasing destroys the record, and its destructor removes the constraint and clears the joint's
  // pointers.
  std::erase_if(joints, [native](const std::unique_ptr<JointNative>& j) { return j.get() == native; });
}

void PhysicsWorld::Impl::DisconnectJoints(const btRigidBody& rigid) {
  for (auto& native : joints) {
    if (native->own == &rigid || native->connected == &rigid) native->Disconnect();
  }
}

void PhysicsWorld::Impl::ConnectJoints() {
  for (auto& native : joints) {
    if (!native->pending) continue;
    Joint& joint = *native->joint;
    const RigidBody* body = joint.Object().GetComponent<RigidBody>();
    if (body == nullptr) {
      if (!joint.warnedNoBody) {
        Log::Warning("Physics: the joint on '{}' has no rigid body on its object and holds nothing",
                     joint.Object().Name());
        joint.warnedNoBody = true;
      }
      continue;
    }
    const RigidBody* other = joint.connected.Get();
    if (joint.connectedSet && other == nullptr) continue;  // its connected body is gone
    // The record stays pending, so a later sync tries again.
    if (body->native == nullptr || !body->native->rigid) continue;
    if (other != nullptr && (other->native == nullptr || !other->native->rigid)) continue;

    const SceneObject& object = joint.Object();
    const glm::quat frame = glm::normalize(joint.LocalFrame());
    const btTransform inOwn = ToBullet(joint.anchor * object.LossyScale(), frame);
    // The objects' poses, not Bullet's: a body moved by game code since the last step is only pushed then.
    const btTransform jointInWorld = ToBullet(object.Position(), object.Rotation()) * inOwn;
    const btTransform connectedPose = other != nullptr ? ToBullet(other->Object().Position(), other->Object().Rotation())
                                                       : btTransform::getIdentity();
    native->own = body->native->rigid.get();
    native->connected = other != nullptr ? other->native->rigid.get() : &btTypedConstraint::getFixedBody();
    native->frameInOwn = inOwn;
    // The same joint frame seen from the connected side, so both frames coincide now and the
    // constraint starts without error. A connected body at x = 2 and a joint at x = 3, both
    // unrotated, give x = 1.
    native->frameInConnected = connectedPose.inverse() * jointInWorld;
    native->step = fixedStep;
    joint.Build(*native);
    if (!native->constraint) {
      native->own = nullptr;
      native->connected = nullptr;
      continue;
    }
    native->pending = false;
    // Bullet compares impulses per step: 600 N at a step of 0.02 s becomes 12 N·s.
    if (std::isfinite(joint.breakForce)) native->constraint->setBreakingImpulseThreshold(joint.breakForce * fixedStep);
    joint.Apply(*native);
    world.addConstraint(native->constraint.get(), !joint.enableCollision);
    native->own->activate(true);
    if (other != nullptr) native->connected->activate(true);
  }
}

// Joint ---------------------------------------------------------------------------------------------------

Joint::~Joint() {
  if (world != nullptr) world->Native().RemoveJoint(*this);
}

void Joint::OnEnable() {
  if (PhysicsWorld* found = PhysicsWorld::Of(GetEngine())) found->Native().AddJoint(*this);
}

void Joint::OnDisable() {
  if (world != nullptr) world->Native().RemoveJoint(*this);
}

void Joint::Remake() {
  if (native == nullptr) return;
  native->Disconnect();
  world->Native().structureDirty = true;
}

void Joint::SettingsChanged() {
  // Nothing is lost by returning here: ConnectJoints calls Apply with the stored values when it
  // makes the constraint.
  if (native == nullptr || !native->constraint) return;
  Apply(*native);
  WakeBodies(*native);
}

void Joint::WakeBodies(JointNative& made) {
  made.own->activate(true);
  if (made.connected != &btTypedConstraint::getFixedBody()) made.connected->activate(true);
}

void Joint::SetConnectedBody(RigidBody* body) {
  if (body != nullptr && &body->Object() == &Object()) {
    Log::Error("Physics: the joint on '{}' cannot connect its body to itself", Object().Name());
    return;
  }
  connected = body;
  connectedSet = body != nullptr;
  Remake();
}

void Joint::SetAnchor(const glm::vec3& value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
    Log::Error("Physics: refused a joint anchor with NaN or infinity on '{}'", Object().Name());
    return;
  }
  anchor = value;
  Remake();
}

void Joint::SetEnableCollision(bool value) {
  if (enableCollision == value) return;
  enableCollision = value;
  Remake();
}

void Joint::SetBreakForce(float newtons) {
  // NaN needs its own test because comparisons with it are false; infinity passes and means
  // unbreakable.
  if (std::isnan(newtons) || newtons <= 0.0f) {
    Log::Error("Physics: refused break force {} on the joint of '{}': it must be positive", newtons, Object().Name());
    return;
  }
  breakForce = newtons;
  Remake();
}

JointNative* Joint::Connected() const {
  return native != nullptr && native->constraint ? native : nullptr;
}

bool Joint::IsConnected() const { return Connected() != nullptr; }

bool Joint::IsBroken() const {
  const JointNative* made = Connected();
  // Bullet disables an overloaded constraint but leaves it in the world, so a broken joint still
  // counts as connected.
  return made != nullptr && !made->constraint->isEnabled();
}

}  // namespace tumble
