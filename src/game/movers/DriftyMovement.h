#pragma once

#include "engine/Ref.h"
#include "game/movers/Movement.h"
#include "physics/Contact.h"

#include <vector>

namespace tumble {

class ParticleSystem;
class RigidBody;
class TrailRenderer;

/// A drifting mover with a body: while enough ground triggers touch it, it accelerates along its facing
/// and snaps its heading toward the destination each physics step, while its sideways speed decays by
/// friction, so it slides through turns. The body keeps gravity except while it drives on the ground. It has
/// no arrival: it drives at its destination until `Stop` or a new one.
class DriftyMovement : public Movement, public ContactListener {
public:
  void MoveTo(const glm::vec3& destination) override;
  void Stop() override;
  void SyncFacing() override {}

  /// Enough ground triggers touch it for gravity and the ground effects.
  bool IsOnTheGround() const { return groundTouched >= sGroundTouchedThreashold; }
  /// Zero velocity and an upright rotation.
  void ResetPhysics();
  bool IsAccelerating() const { return _isAccelerate; }
  glm::vec3 Velocity() const { return _overallForce; }
  int GroundTouched() const { return groundTouched; }

  float sAcc = 0.0f;                 ///< forward acceleration while driving, m/s²
  float sForwardSpeedCap = 0.0f;     ///< highest forward speed, m/s
  float sideFrictionRate = 5.0f;     ///< deceleration sideways, and forward when not driving, m/s²
  int sGroundTouchedThreashold = 4;  ///< trigger contacts that count as on the ground for gravity and effects
  /// The body whose gravity is switched; its own object's body when not set.
  Ref<RigidBody> myRigidbody;
  /// Trails laid, and smoke emitters playing, exactly while it is on the ground.
  std::vector<Ref<TrailRenderer>> TrailRenderers;
  std::vector<Ref<ParticleSystem>> Smokes;

  void OnTriggerBegin(Collider& trigger, Collider& other) override;
  void OnTriggerEnd(Collider& trigger, Collider& other) override;

protected:
  void OnFirstActivation() override;
  void OnPhysicsTick() override;
  Routine Moving() override;

private:
  // Contacts from which it steers and drives; fewer leave it coasting in the air.
  static constexpr int kDrivingContacts = 3;

  bool CountsAsGround(const Collider& trigger) const;
  void ShowGroundEffects(bool onTheGround);

  glm::vec3 _overallForce{0.0f};
  float _thisStageFrictionRate = 0.0f;
  bool _isAccelerate = false;
  glm::vec3 forward{0.0f};
  glm::vec3 right{0.0f};
  int groundTouched = 0;
};

}  // namespace tumble
