/*
 * Drives a ragdoll of muscles after an animated model. Build checks the descriptions and makes one
 * child object per muscle with its body, collider and joint; each physics tick then either moves
 * kinematic bodies along the bones or applies pin forces and joint drives. An undisturbed puppet
 * at full weights may be simplified to kinematic bodies, and Activate undoes that before anything
 * that needs the real ragdoll. The targets of the last tick are kept on the muscles to give target
 * speeds, so whatever makes the model jump must clear `historyValid`.
 */
#include "puppet/Puppet.h"

#include "puppet/PuppetDetail.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/ConfigurableJoint.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tumble {

namespace {

// Pin gains: ω = 20 rad/s, critically damped.
constexpr float kPinSpring = 400.0f;  // s⁻²
// With ω = 20 the spring is ω² = 400, and critical damping is 2ω = 40.
constexpr float kPinDamper = 40.0f;   // s⁻¹
// Joint drive: a servo that closes 90 % of the error per step (less erases the drive in the solver); its
// cap per muscle is what limits it.
constexpr float kDriveSpring = 9000.0f;
constexpr float kDriveErp = 0.9f;
// A limp joint keeps this share of its strength, holding its current pose: joint friction.
constexpr float kLimpStrength = 0.02f;
constexpr float kLinearDrag = 0.05f;
constexpr float kAngularDrag = 0.1f;
// Level of detail: room for the bodies near one puppet (its own eleven muscles, the ground and walls, a few
// neighbours' muscles). A crowd that fills it counts as near.
constexpr std::size_t kNearbyCapacity = 96;
// Stands in when the engine has no PuppetDetail; see DetailSettings().
const PuppetDetailSettings kDefaultDetail{};

bool Finite(float value) { return std::isfinite(value); }

// Refuses a bad description before any object is made. Whether each parent is listed before its
// child is tested separately in Build.
bool Check(std::span<const MuscleDescription> muscles) {
  if (muscles.empty()) {
    Log::Error("Puppet: a description without muscles");
    return false;
  }
  for (std::size_t i = 0; i < muscles.size(); ++i) {
    const MuscleDescription& m = muscles[i];
    if (m.name.empty()) {
      Log::Error("Puppet: muscle {} has no name", i);
      return false;
    }
    if (m.target == nullptr) {
      Log::Error("Puppet: muscle '{}' has no target bone", m.name);
      return false;
    }
    // The pin weight only has to be finite, because Build clamps it to 0..1.
    if (!Finite(m.mass) || m.mass <= 0.0f || !Finite(m.strength) || m.strength < 0.0f || !Finite(m.pinWeight)) {
      Log::Error("Puppet: muscle '{}' needs a positive mass and a strength that is not negative", m.name);
      return false;
    }
    // True when exactly one of the two holds: a first muscle with a parent, or a later one
    // without.
    if ((i == 0) != m.parent.empty()) {
      Log::Error("Puppet: muscle '{}': the first muscle, and only it, is the root (no parent)", m.name);
      return false;
    }
    // Names must differ because parents are looked up by name and the first match wins. Comparing
    // with earlier entries only covers each pair once.
    for (std::size_t j = 0; j < i; ++j) {
      if (muscles[j].name == m.name) {
        Log::Error("Puppet: two muscles are named '{}'", m.name);
        return false;
      }
    }
  }
  return true;
}

/// Metres from a shape's centre to its farthest point.
float Reach(const ColliderShape& shape) {
  switch (shape.kind) {
    // Half the box's diagonal: half extents of (1, 2, 2) reach 3.
    case ColliderShape::Kind::Box: return glm::length(shape.halfExtents);
    case ColliderShape::Kind::Sphere: return shape.radius;
    // The height includes the round caps, so a radius of 0.1 and a height of 0.5 reach 0.25; the
    // radius wins when the height is shorter than the sphere.
    case ColliderShape::Kind::Capsule: return std::fmax(shape.radius, 0.5f * shape.height);
  }
  return 0.0f;
}

// The boxes must overlap on all three axes; boxes that just touch count as overlapping.
bool BoxesOverlap(const glm::vec3& aLow, const glm::vec3& aHigh, const glm::vec3& bLow, const glm::vec3& bHigh) {
  return aLow.x <= bHigh.x && bLow.x <= aHigh.x && aLow.y <= bHigh.y && bLow.y <= aHigh.y && aLow.z <= bHigh.z &&
         bLow.z <= aHigh.z;
}

// Looks only at the first `before` entries, so an index found here belongs to a muscle that Build
// has already made.
int IndexOf(std::span<const MuscleDescription> muscles, std::size_t before, const std::string& name) {
  for (std::size_t j = 0; j < before; ++j) {
    if (muscles[j].name == name) return static_cast<int>(j);
  }
  return -1;
}

void AddShape(SceneObject& object, const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      // The description holds half extents, the collider takes the full size.
      object.AddComponent<BoxCollider>().SetSize(shape.halfExtents * 2.0f);
      break;
    case ColliderShape::Kind::Sphere:
      object.AddComponent<SphereCollider>().SetRadius(shape.radius);
      break;
    case ColliderShape::Kind::Capsule: {
      auto& capsule = object.AddComponent<CapsuleCollider>();
      capsule.SetRadius(shape.radius);
      capsule.SetHeight(shape.height);
      capsule.SetDirection(shape.axis);
      break;
    }
  }
}

}  // namespace

bool Puppet::Build(std::span<const MuscleDescription> descriptions, SceneObject& root) {
  // The old muscles go first, so a refused description leaves the puppet empty rather than as it
  // was.
  Clear();
  if (!Check(descriptions)) return false;
  for (std::size_t i = 1; i < descriptions.size(); ++i) {
    // With parents always listed first, the parent's muscle exists by the time a joint to it is
    // made below.
    if (IndexOf(descriptions, i, descriptions[i].parent) < 0) {
      Log::Error("Puppet: muscle '{}' hangs from '{}', which is not listed before it", descriptions[i].name,
                 descriptions[i].parent);
      return false;
    }
  }
  modelRoot = &root;
  const float step = GetTime().FixedDeltaTime();
  muscles.reserve(descriptions.size());
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    const MuscleDescription& d = descriptions[i];
    SceneObject& part = GetScene().CreateObject(d.name, &Object());
    part.SetLayer(Object().Layer());
    // Posed before the body and the joint are added, since the build pose is the joints' zero. The
    // centre is turned into world space by the bone's rotation.
    part.SetPose(d.target->Position() + d.target->Rotation() * d.center, d.target->Rotation());
    AddShape(part, d.shape);
    auto& body = part.AddComponent<RigidBody>();
    body.SetMass(d.mass);
    body.SetDrag(kLinearDrag);
    body.SetAngularDrag(kAngularDrag);
    // Thin limbs of a falling body move more than their radius per step and would sink into the floor.
    body.SetDetection(CollisionDetection::Continuous);
    auto& muscle = part.AddComponent<Muscle>();
    muscle.owner = this;
    muscle.target = d.target;
    muscle.body = &body;
    muscle.pinWeight = std::clamp(d.pinWeight, 0.0f, 1.0f);
    muscle.strength = d.strength;
    muscle.offset = d.center;
    const glm::vec3 scale = glm::abs(part.LossyScale());
    // The largest scale of the three axes makes the reach an upper bound under uneven scaling; the
    // absolute value above covers mirrored parts.
    muscle.reach = Reach(d.shape) * std::fmax(scale.x, std::fmax(scale.y, scale.z));
    muscle.pushes.Set<&Muscle::OnPushIgnored>(body, &RigidBody::PushIgnored, muscle);
    muscle.parentIndex = i == 0 ? -1 : IndexOf(descriptions, i, d.parent);
    if (muscle.parentIndex >= 0) {
      Muscle& parent = *muscles[static_cast<std::size_t>(muscle.parentIndex)];
      auto& joint = part.AddComponent<ConfigurableJoint>();
      joint.SetConnectedBody(&parent.Body());
      // The part sits at the shape's centre, so the bone's origin lies at minus that centre in its
      // space, and the joint pivots there. A centre of (0, 0.2, 0) puts the anchor at (0, −0.2,
      // 0).
      joint.SetAnchor(-d.center);
      joint.SetAxes(d.jointAxis, d.jointSecondaryAxis);
      joint.SetAngularXMotion(JointMotion::Limited);
      joint.SetAngularXLimits(d.flexLow, d.flexHigh);
      joint.SetAngularYMotion(d.hinge ? JointMotion::Locked : JointMotion::Limited);
      joint.SetAngularYLimit(d.twistLimit);
      joint.SetAngularZMotion(d.hinge ? JointMotion::Locked : JointMotion::Limited);
      joint.SetAngularZLimit(d.swingLimit);
      muscle.joint = &joint;
      // The bone's rotation relative to its parent at build, which is zero for the joint. The tick
      // takes it out again before setting a drive target.
      muscle.restRelative = glm::inverse(parent.TargetRotation()) * d.target->Rotation();
    }
    muscles.push_back(&muscle);
  }
  for (std::size_t i = 0; i < muscles.size(); ++i) {
    // No two muscles of one puppet collide. Each pair is visited once, as IgnoreCollisionWith
    // records it on both sides: three muscles give (0,1), (0,2) and (1,2).
    for (std::size_t j = i + 1; j < muscles.size(); ++j) muscles[i]->Body().IgnoreCollisionWith(muscles[j]->Body());
  }
  const SceneObject& rootMuscle = muscles.front()->Object();
  const glm::quat rootInverse = glm::inverse(rootMuscle.Rotation());
  for (Muscle* muscle : muscles) {
    // Poses in the root muscle's frame, from which PlaceAtRestAroundRoot can rebuild the whole
    // ragdoll wherever the root bone is.
    muscle->restPositionInRoot = rootInverse * (muscle->Object().Position() - rootMuscle.Position());
    muscle->restRotationInRoot = rootInverse * muscle->Object().Rotation();
    // A cap is never negative, so this value differs from any real one and the first tick sets the
    // drive.
    muscle->appliedDrive = -1.0f;
  }
  // Damper from the step so that the servo closes kDriveErp of the error per step.
  driveDamper = kDriveSpring * step * (1.0f - kDriveErp) / kDriveErp;
  historyValid = false;
  simplified = false;
  calmTime = 0.0f;
  keepSimulatedTime = 0.0f;
  nearby.assign(kNearbyCapacity, BoundsHit{});
  if (mode == PuppetMode::Kinematic) SetKinematic(true);
  if (mode == PuppetMode::Disabled) {
    for (Muscle* muscle : muscles) muscle->Object().SetActive(false);
  }
  return true;
}

Muscle* Puppet::FindMuscle(std::string_view name) const {
  for (Muscle* muscle : muscles) {
    if (muscle->Object().Name() == name) return muscle;
  }
  return nullptr;
}

void Puppet::SetMode(PuppetMode value) {
  if (value == mode) return;
  // Ends any simplification first, so that the changes below start from bodies in the old mode's
  // own state. No motion is kept.
  Activate(false);
  const PuppetMode previous = mode;
  mode = value;
  if (previous == PuppetMode::Disabled) {
    // The muscles did not follow the model while disabled. They are put back in their build pose
    // around the root bone before they become active, so the joints start without error.
    PlaceAtRestAroundRoot();
    for (Muscle* muscle : muscles) muscle->Object().SetActive(true);
  }
  if (previous == PuppetMode::Kinematic) SetKinematic(false);
  if (value == PuppetMode::Kinematic) SetKinematic(true);
  if (value == PuppetMode::Disabled) {
    for (Muscle* muscle : muscles) muscle->Object().SetActive(false);
  }
  historyValid = false;
}

void Puppet::SetState(PuppetState value) {
  state = value;
  // Only the way into the ragdoll is immediate. When the puppet stands again, ChooseDetail decides
  // when it may be simplified.
  if (!Standing()) Activate(true);
}

void Puppet::SetPinWeight(float value) {
  // A NaN or infinite value keeps the weight as it was; the other weight setters do the same.
  pinWeight = Finite(value) ? std::clamp(value, 0.0f, 1.0f) : pinWeight;
  if (!Standing()) Activate(true);
}

void Puppet::SetMuscleWeight(float value) {
  muscleWeight = Finite(value) ? std::clamp(value, 0.0f, 1.0f) : muscleWeight;
  if (!Standing()) Activate(true);
}

void Puppet::SetInfluence(float pins, float strength, bool isLimp) {
  pinScale = Finite(pins) ? std::clamp(pins, 0.0f, 1.0f) : pinScale;
  strengthScale = Finite(strength) ? std::clamp(strength, 0.0f, 1.0f) : strengthScale;
  limp = isLimp;
  // A knock-down must fall through the ragdoll at once: the game may push the muscles right after.
  if (!Standing()) Activate(true);
}

void Puppet::SetLevelOfDetail(bool on) {
  levelOfDetail = on;
  // Switching it off takes effect at once, while switching it on still waits for the calm time in
  // ChooseDetail.
  if (!on) Activate(true);
}

void Puppet::KeepSimulated(float seconds) {
  if (!Finite(seconds) || seconds < 0.0f) {
    Log::Error("Puppet: refused to keep '{}' simulated for {} s", Object().Name(), seconds);
    return;
  }
  // A shorter request does not cut a longer one: with 2 s left, asking for 1 s leaves 2.
  keepSimulatedTime = std::fmax(keepSimulatedTime, seconds);
  calmTime = 0.0f;
  Activate(true);
}

void Puppet::Teleport(const glm::vec3& position, const glm::quat& rotation, bool moveToTarget) {
  SceneObject* root = modelRoot.Get();
  if (root == nullptr) {
    Log::Warning("Puppet: '{}' has no animated model to teleport", Object().Name());
    return;
  }
  // Kinematic muscles would carry the jump as velocity into the next step: a teleport moves an active ragdoll.
  Activate(false);
  const glm::vec3 from = root->Position();
  // The turn from the model's old rotation to its new one, so old rotation followed by `turn`
  // gives the requested one.
  const glm::quat turn = glm::normalize(rotation * glm::inverse(root->Rotation()));
  // The root moves before the loop, because the targets read there come from the bones in their
  // new place.
  root->SetPose(position, rotation);
  for (Muscle* muscle : muscles) {
    SceneObject& part = muscle->Object();
    if (moveToTarget) {
      part.SetPose(muscle->TargetPosition(), muscle->TargetRotation());
    } else {
      // Keeps the ragdoll's present pose and carries it rigidly with the model: if the root goes
      // from x = 0 to x = 10 without turning, a part at x = 1 ends at x = 11.
      part.SetPose(position + turn * (part.Position() - from), glm::normalize(turn * part.Rotation()));
    }
    if (mode == PuppetMode::Active) {
      // Otherwise the speed from before the jump would go on at the new place.
      muscle->Body().SetVelocity(glm::vec3(0.0f));
      muscle->Body().SetAngularVelocity(glm::vec3(0.0f));
    }
  }
  // With the old history the next tick would take the jump for target speed: 10 m in a step of
  // 0.02 s would read as 500 m/s.
  historyValid = false;
  Teleported.Raise();
}

void Puppet::MoveModel(const glm::vec3& position, const glm::quat& rotation) {
  SceneObject* root = modelRoot.Get();
  if (root == nullptr) return;
  // The muscles stay, and the pins pull them over: kinematic ones would jump with the bones.
  Activate(true);
  root->SetPose(position, rotation);
  // The pins should pull toward the new place but not chase the jump's apparent speed.
  historyValid = false;
  Teleported.Raise();
}

void Puppet::OnEnable() {
  // Either may be missing: SomethingNear then counts as near, and DetailSettings falls back to the
  // defaults.
  world = PhysicsWorld::Of(GetEngine());
  detail = PuppetDetail::Of(GetEngine());
}

// Simplified bodies rely on the tick to move them along the bones, so they are made dynamic again,
// with the bones' motion.
void Puppet::OnDisable() { Activate(true); }

void Puppet::OnPhysicsTick() {
  if (muscles.empty() || mode == PuppetMode::Disabled) return;
  const float dt = GetTime().DeltaTime();
  // The target speed below divides by the step.
  if (dt <= 0.0f) return;
  if (mode == PuppetMode::Kinematic) {
    for (Muscle* muscle : muscles) {
      muscle->Body().MovePosition(muscle->TargetPosition());
      muscle->Body().MoveRotation(muscle->TargetRotation());
    }
    // This mode records no targets, so a later switch to forces must start afresh.
    historyValid = false;
    return;
  }
  // May change `simplified` either way, so the test comes after it; a puppet activated here gets
  // its forces in this same tick.
  ChooseDetail(dt);
  if (simplified) {
    FollowBones(dt);
    return;
  }
  const PhysicsWorld* physics = world.Get();
  const glm::vec3 gravity = physics != nullptr ? physics->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
  const bool isLimp = IsLimp();
  const float pins = isLimp ? 0.0f : pinWeight * pinScale;
  // A limp joint ignores both weights and keeps its small fixed share.
  const float strength = isLimp ? kLimpStrength : muscleWeight * strengthScale;
  for (Muscle* muscle : muscles) {
    RigidBody& body = muscle->Body();
    const SceneObject& part = muscle->Object();
    const glm::vec3 target = muscle->TargetPosition();
    // Without history the previous target is the present one, which makes the target speed zero on
    // this tick.
    if (!historyValid) muscle->previousTarget = target;
    const float w = pins * muscle->pinWeight;
    if (w > 0.0f) {
      // Implicit PD toward the target (stable at any weight), plus the weight's share of gravity.
      const float m = body.Mass();
      const glm::vec3 error = target - part.Position();
      const glm::vec3 errorRate = (target - muscle->previousTarget) / dt - body.Velocity();
      // The divisor is what keeps a stiff spring from overshooting in one step. For w = 1, m = 1
      // kg, a step of 0.02 s, an error of 0.1 m and no speeds, the spring gives 40 and the divisor
      // is 1 + 0.16 + 0.8 = 1.96, so the pull is about 20.4 N. The last term carries the share w
      // of the muscle's weight.
      const glm::vec3 force = w * m * (kPinSpring * (error + dt * errorRate) + kPinDamper * errorRate) /
                                  (1.0f + w * (kPinSpring * dt * dt + kPinDamper * dt)) -
                              w * m * gravity;
      body.AddForce(force);
    }
    // Recorded for unpinned muscles too, since Simplify measures the lag against these values.
    muscle->previousTarget = target;
    muscle->previousTargetRotation = muscle->TargetRotation();
    ConfigurableJoint* joint = muscle->joint;
    if (joint == nullptr) continue;
    const Muscle& parent = *muscles[static_cast<std::size_t>(muscle->parentIndex)];
    // A limp joint is aimed at the rotation it has now, so its weak drive only resists movement;
    // otherwise the aim is the animation's rotation between the two bones.
    const glm::quat relative = isLimp ? glm::inverse(parent.Object().Rotation()) * part.Rotation()
                                      : glm::inverse(parent.TargetRotation()) * muscle->previousTargetRotation;
    // Taking out the rest rotation gives the turn away from the build pose, which is no turn at
    // all when the bones are in that pose.
    joint->SetTargetRotation(glm::inverse(muscle->restRelative) * relative);
    const float cap = muscle->strength * strength;
    // The exact comparison is enough, because unchanged inputs give the same product; it saves
    // setting the drive on each tick.
    if (cap != muscle->appliedDrive) {
      joint->SetDrive(kDriveSpring, driveDamper, cap);
      muscle->appliedDrive = cap;
    }
  }
  historyValid = true;
}

void Puppet::OnDestroy() { Clear(); }

void Puppet::Clear() {
  for (Muscle* muscle : muscles) {
    // Contacts or ignored pushes that still arrive before the object is gone find no owner and do
    // nothing.
    muscle->owner = nullptr;
    muscle->Object().Destroy();
  }
  muscles.clear();
  modelRoot = nullptr;
}

void Puppet::PlaceAtRestAroundRoot() {
  if (muscles.empty()) return;
  // Only the root follows its bone here; the others take their build poses around it, whatever the
  // animation shows now.
  const glm::vec3 rootPosition = muscles.front()->TargetPosition();
  const glm::quat rootRotation = muscles.front()->TargetRotation();
  for (Muscle* muscle : muscles) {
    muscle->Object().SetPose(rootPosition + rootRotation * muscle->restPositionInRoot,
                             glm::normalize(rootRotation * muscle->restRotationInRoot));
  }
}

void Puppet::SetKinematic(bool value) {
  for (Muscle* muscle : muscles) {
    RigidBody& body = muscle->Body();
    body.SetKinematic(value);
    if (!value) {
      // Without this the motion the body had as a kinematic one would carry on. Activate sets the
      // velocities itself when that motion should stay.
      body.SetVelocity(glm::vec3(0.0f));
      body.SetAngularVelocity(glm::vec3(0.0f));
    }
  }
}

// Whether the puppet has its full weights and is neither limp nor down, which is when following
// the bones can replace the ragdoll. Comparing exactly with 1 works because the setters clamp to
// exactly 1.
bool Puppet::Standing() const {
  return state == PuppetState::Alive && !limp && pinScale == 1.0f && strengthScale == 1.0f && pinWeight == 1.0f &&
         muscleWeight == 1.0f;
}

const PuppetDetailSettings& Puppet::DetailSettings() const {
  const PuppetDetail* settings = detail.Get();
  return settings != nullptr ? settings->Settings() : kDefaultDetail;
}

void Puppet::ChooseDetail(float dt) {
  keepSimulatedTime = std::fmax(0.0f, keepSimulatedTime - dt);
  const PuppetDetailSettings& settings = DetailSettings();
  // SomethingNear queries the world, so it comes last and is skipped when a cheaper test has
  // already decided.
  if (!levelOfDetail || !settings.enabled || !Standing() || keepSimulatedTime > 0.0f || SomethingNear(settings, dt)) {
    // Calm must last without a break: a single disturbed tick starts the count again.
    calmTime = 0.0f;
    Activate(true);
    return;
  }
  if (simplified) return;
  calmTime += dt;
  if (calmTime >= settings.calmTime) Simplify(settings);
}

bool Puppet::SomethingNear(const PuppetDetailSettings& settings, float dt) {
  PhysicsWorld* physics = world.Get();
  // With no world to ask, the puppet stays a full ragdoll.
  if (physics == nullptr) return true;
  // The muscles' bounds over the horizon, each swept along its own velocity (a swinging arm outruns the body).
  constexpr float kFar = std::numeric_limits<float>::max();
  // Starts inside out, so the first muscle sets both corners.
  glm::vec3 low(kFar);
  glm::vec3 high(-kFar);
  float lowest = kFar;
  for (const Muscle* muscle : muscles) {
    const glm::vec3 at = muscle->Object().Position();
    const glm::vec3 later = at + muscle->Body().Velocity() * settings.horizon;
    const glm::vec3 reach(muscle->reach);
    // A muscle at x = 0 moving at 2 m/s, with a horizon of 0.5 s and a reach of 0.1, spans −0.1 to
    // 1.1.
    low = glm::min(low, glm::min(at, later) - reach);
    high = glm::max(high, glm::max(at, later) + reach);
    // Uses the present position only, since this is the height of the feet now, against which
    // walls are measured below.
    lowest = std::fmin(lowest, at.y - muscle->reach);
  }
  low -= glm::vec3(settings.margin);
  high += glm::vec3(settings.margin);
  const int layer = muscles.front()->Object().Layer();
  std::uint32_t layers = 0;
  // One bit for each layer that collides with the muscles' layer; things on other layers cannot
  // disturb them.
  for (int other = 0; other < 32; ++other) layers |= physics->LayersCollide(layer, other) ? 1u << other : 0u;
  const glm::vec3 look(settings.reach);
  // The query is wider than the swept bounds so that it also finds bodies still outside them that
  // could arrive within the horizon.
  const int count = physics->OverlapBounds(low - look, high + look, nearby, layers, QueryTriggers::Ignore);
  // A full buffer may have left hits out, so it cannot prove that nothing is near.
  if (count == static_cast<int>(nearby.size())) return true;
  // The broadphase's boxes are as of the last step's start: one step more of travel.
  const float sweep = settings.horizon + dt;
  const RigidBody& root = muscles.front()->Body();
  for (int i = 0; i < count; ++i) {
    const BoundsHit& hit = nearby[static_cast<std::size_t>(i)];
    if (hit.body == nullptr) {
      // The ground under the feet is no threat; a wall beside them is (it would hold the limbs off).
      if (hit.high.y > lowest + settings.wallClearance && BoxesOverlap(hit.low, hit.high, low, high)) return true;
      continue;
    }
    if (hit.body->Object().Parent() == &Object()) continue;  // a muscle of its own
    const glm::vec3 travel = hit.body->Velocity() * sweep;
    // The box around the body's start and end positions covers all of its path, if somewhat
    // generously.
    if (!BoxesOverlap(glm::min(hit.low, hit.low + travel), glm::max(hit.high, hit.high + travel), low, high)) continue;
    if (hit.body->IgnoresCollisionWith(root)) continue;  // it cannot touch the muscles (the character's capsule)
    return true;
  }
  return false;
}

void Puppet::Simplify(const PuppetDetailSettings& settings) {
  simplified = true;
  blendTime = settings.blendTime;
  blendLeft = blendTime;
  for (Muscle* muscle : muscles) {
    // The lag behind the bone the pins were chasing in the last step, in that bone's frame.
    const glm::quat inverse = glm::inverse(muscle->previousTargetRotation);
    const SceneObject& part = muscle->Object();
    // Held in the bone's frame, the lag turns with the bone while FollowBones fades it out.
    muscle->heldOffset = inverse * (part.Position() - muscle->previousTarget);
    muscle->heldTurn = glm::normalize(inverse * part.Rotation());
    muscle->Body().SetKinematic(true);
  }
}

void Puppet::FollowBones(float dt) {
  // Taken before the time is counted down, so the first tick has the full lag and the body does
  // not jump. A blend of 0.2 s at a step of 0.02 s gives 1, 0.9, 0.8 and so on; a blend time of
  // zero skips the fade.
  const float share = blendTime > 0.0f ? std::fmax(0.0f, blendLeft / blendTime) : 0.0f;
  blendLeft = std::fmax(0.0f, blendLeft - dt);
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  for (Muscle* muscle : muscles) {
    const glm::vec3 target = muscle->TargetPosition();
    const glm::quat rotation = muscle->TargetRotation();
    RigidBody& body = muscle->Body();
    if (share > 0.0f) {
      body.MovePosition(target + rotation * (muscle->heldOffset * share));
      // Turns from no rotation toward the held one by the share that is left, so the extra turn
      // fades together with the offset.
      body.MoveRotation(glm::normalize(rotation * glm::slerp(none, muscle->heldTurn, share)));
    } else {
      body.MovePosition(target);
      body.MoveRotation(rotation);
    }
    muscle->previousTarget = target;
    muscle->previousTargetRotation = rotation;
  }
  // The targets were recorded on this tick, so a puppet activated on the next one has a true
  // target speed at once.
  historyValid = true;
}

void Puppet::Activate(bool keepMotion) {
  // Makes the call free for a puppet that is not simplified, so setters and ticks may call it
  // without asking first.
  if (!simplified) return;
  simplified = false;
  calmTime = 0.0f;
  for (Muscle* muscle : muscles) {
    RigidBody& body = muscle->Body();
    // A kinematic body's velocity is its motion over the last step: the bones' motion, which the ragdoll carries on.
    const glm::vec3 velocity = keepMotion ? body.Velocity() : glm::vec3(0.0f);
    const glm::vec3 spin = keepMotion ? body.AngularVelocity() : glm::vec3(0.0f);
    body.SetKinematic(false);
    // Set after the change of kind, from values read before it. Callers about to place the muscles
    // elsewhere pass false and start them at rest.
    body.SetVelocity(velocity);
    body.SetAngularVelocity(spin);
  }
}

}  // namespace tumble
