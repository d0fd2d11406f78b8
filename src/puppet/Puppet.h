#pragma once

#include "puppet/Muscle.h"
#include "puppet/MuscleDescription.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "physics/Contact.h"
#include "physics/PhysicsWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <string_view>
#include <vector>

namespace tumble {

class PuppetDetail;
struct PuppetDetailSettings;

/// How the muscles move.
enum class PuppetMode {
  Active = 0,     ///< simulated, driven toward the bones by joint drives and pin forces
  Kinematic = 1,  ///< placed exactly on the bones each step; pushes others, takes nothing back
  Disabled = 2,   ///< muscles out of the world; only the animated model shows
};

/// The character's life. Dead and Frozen both leave the muscles limp (no pins, joint friction only).
enum class PuppetState { Alive, Dead, Frozen };

/// An active ragdoll that follows an animated model: a set of muscles (see `Muscle`), built from a
/// description, each pulled toward its bone by a pin force at its centre and by the joint drive to its
/// parent. Muscles do not collide with each other. Put the puppet's object outside the animated model: the
/// muscles are made as its children and moved by physics alone.
///
/// Each physics step (before the world steps) it reads the bones' world poses, so the animation must have
/// posed them by then.
///
/// Level of detail: an Active puppet that stands (alive, pinned and strong at full weight and influence) with
/// nothing near for a while follows its bones with kinematic muscles, which solve no joint and sweep nothing,
/// while `Mode()` still reads Active. It is a full active ragdoll again, the muscles taking the bones' motion
/// as their velocity, before anything can reach it: a body of a layer that collides with the muscles whose
/// path over the next steps meets the puppet's, a wall beside it, a push given to a muscle (`AddForce` and
/// kin, an explosion), a knock-down or get-up (its influence drops), a teleport, a change of weights or state,
/// or `KeepSimulated`. Settings and an engine-wide switch: `PuppetDetail`.
class Puppet : public Component {
public:
  /// Makes the muscles from `muscles` (root first, each parent before its children) at their bones' current
  /// poses; `modelRoot` is the animated model's root that `Teleport` moves. Replaces any earlier muscles. An
  /// invalid description is refused with an error and leaves the puppet empty; returns whether it was built.
  bool Build(std::span<const MuscleDescription> muscles, SceneObject& modelRoot);
  /// The muscles in description order; the root muscle first.
  std::span<Muscle* const> Muscles() const { return muscles; }
  /// The muscle of that name, or nullptr.
  Muscle* FindMuscle(std::string_view name) const;
  /// The animated model's root, or nullptr before a build.
  SceneObject* ModelRoot() const { return modelRoot.Get(); }

  PuppetMode Mode() const { return mode; }
  /// Leaving Disabled puts the muscles back in their build pose around the root bone first.
  void SetMode(PuppetMode value);
  PuppetState State() const { return state; }
  void SetState(PuppetState value);
  /// 0 (limp: no pin forces) .. 1 (pinned to the bones); clamped.
  float PinWeight() const { return pinWeight; }
  void SetPinWeight(float value);
  /// Scales every joint drive's strength, 0..1; clamped.
  float MuscleWeight() const { return muscleWeight; }
  void SetMuscleWeight(float value);

  /// For behaviours: scales the pins (0..1) and the drives (0..1) on top of the weights above; `limp` makes
  /// the drives hold the current pose at a trace of their strength instead of following the bones.
  void SetInfluence(float pinScale, float strengthScale, bool limp);
  bool IsLimp() const { return limp || state != PuppetState::Alive; }

  /// Whether this puppet may use the level of detail (also subject to `PuppetDetail`); on by default. Off, a
  /// kinematic puppet is active at once and the puppet behaves exactly as one without a level of detail.
  bool LevelOfDetail() const { return levelOfDetail; }
  void SetLevelOfDetail(bool on);
  /// Whether the level of detail holds the muscles kinematic on their bones now.
  bool IsSimplified() const { return simplified; }
  /// Keeps the muscles simulated for at least `seconds` of game time from now, active at once: for the
  /// character's own moves, which must act through the ragdoll.
  void KeepSimulated(float seconds);

  /// Moves the model's root to a world pose, and the muscles with it: onto their bones when `moveToTarget`,
  /// else keeping their poses relative to the root. Muscles end at rest and no pin sees the jump. Raises
  /// `Teleported` afterwards.
  void Teleport(const glm::vec3& position, const glm::quat& rotation, bool moveToTarget);
  /// Moves the model's root alone (the muscles stay where they are), then raises `Teleported`.
  void MoveModel(const glm::vec3& position, const glm::quat& rotation);
  /// Raised after the model's root was moved by this puppet; the character's body should follow it.
  Event<> Teleported;
  /// Raised for each contact that begins on a muscle, from the physics step.
  Event<Muscle&, const Contact&> MuscleContact;

protected:
  void OnEnable() override;
  /// A puppet without its ticks cannot follow its bones: kinematic muscles become active.
  void OnDisable() override;
  void OnPhysicsTick() override;
  void OnDestroy() override;

private:
  friend class Muscle;

  void Clear();
  void PlaceAtRestAroundRoot();
  void SetKinematic(bool value);
  /// Alive, not limp, weights and influence at 1: what the level of detail may make kinematic.
  bool Standing() const;
  const PuppetDetailSettings& DetailSettings() const;
  /// Before the step: keeps the muscles simulated, or makes them kinematic once calm long enough.
  void ChooseDetail(float dt);
  /// Whether a body could reach the muscles within the horizon, or a wall stands beside them.
  bool SomethingNear(const PuppetDetailSettings& settings, float dt);
  /// Makes the muscles kinematic, keeping their lag behind the bones to fade it out.
  void Simplify(const PuppetDetailSettings& settings);
  /// The kinematic step: the muscles onto their bones, less the lag still fading.
  void FollowBones(float dt);
  /// Makes kinematic muscles simulated again, with the velocity of their last kinematic step, or at rest.
  void Activate(bool keepMotion);

  std::vector<Muscle*> muscles;
  Ref<SceneObject> modelRoot;
  PuppetMode mode = PuppetMode::Active;
  PuppetState state = PuppetState::Alive;
  float pinWeight = 1.0f;
  float muscleWeight = 1.0f;
  float pinScale = 1.0f;
  float strengthScale = 1.0f;
  bool limp = false;
  float driveDamper = 0.0f;   // N·m·s/rad, set from the step at build
  bool historyValid = false;  // previous targets are set
  bool levelOfDetail = true;
  bool simplified = false;        // the muscles are kinematic on their bones
  float calmTime = 0.0f;          // s standing with nothing near
  float keepSimulatedTime = 0.0f; // s left of KeepSimulated
  float blendTime = 0.0f;         // s over which the lag fades, as set when simplified
  float blendLeft = 0.0f;         // s of it left
  std::vector<BoundsHit> nearby;  // the nearness query's results, sized at build
  Ref<PhysicsWorld> world;        // found at enable, for its gravity and queries
  Ref<const PuppetDetail> detail; // found at enable; none: the default settings
};

}  // namespace tumble
