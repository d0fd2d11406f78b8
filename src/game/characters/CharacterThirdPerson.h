#pragma once

#include "game/characters/CharacterBase.h"

#include "animation/RootMotionReceiver.h"
#include "engine/Ref.h"
#include "physics/PhysicsWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tumble {

class Animator;
class CharacterAnimationBase;
class FollowCamera;
class UserControlThirdPerson;

/// A character driven by one control source at a time, chosen through `userControl`.
///
/// Each frame it turns the source's control state into the animation state its model's driver pushes into
/// the animator; the animator's root motion comes back through `Move` and, in the next physics tick,
/// becomes the capsule's velocity (so the clips set the walking speed). The physics tick also checks the
/// ground, turns the body toward the move, jumps, crouches and gives the action its impulse. In the air
/// the root motion is ignored and `airSpeed` and `airControl` steer instead.
class CharacterThirdPerson : public CharacterBase, public RootMotionReceiver {
public:
  enum class MoveMode {
    Directional = 0,  ///< turn toward the move direction, animate forward only
    Strafe = 1,       ///< face `lookPos`, animate forward and sideways
  };

  /// What the model's animation driver reads each frame.
  struct AnimState {
    /// The animated move in the character's frame: x right, z forward.
    glm::vec3 moveDirection{0.0f};
    bool onGround = false;
    bool isStrafing = false;
    /// Set when an air jump starts; the animation driver clears it after passing it on.
    bool doubleJump = false;
    /// The control state's `action`.
    bool action = false;
  };

  /// True for the human player's character; set by the match managers.
  bool IsPlayer = false;
  /// Name shown above the character and in rankings.
  std::string DisplayName;
  /// Where the character is seen, world metres: its object's position here; a character whose body can
  /// leave its capsule (a ragdoll) says where the body is.
  virtual glm::vec3 BodyPosition() const { return Object().Position(); }
  /// Whether the character is on its feet and under control: always, unless a puppet can knock it down.
  virtual bool IsStanding() const { return true; }
  /// m/s per unit of move length while an action runs; while non-zero, root motion does not drive the
  /// body. Set and cleared by the character's action.
  float ActionVelocity = 0.0f;
  /// Factor on the horizontal velocity that root motion produces; falling, jumping and air speeds are not
  /// scaled.
  float SpeedMultiplier = 1.0f;

  /// The model's animation driver.
  Ref<CharacterAnimationBase> characterAnimation;
  /// Optional follow camera that this character drives from its late tick, after its frame; the camera's own
  /// update is switched off at first activation.
  Ref<FollowCamera> cam;
  MoveMode moveMode = MoveMode::Directional;
  /// Turns the model's smooth follow on.
  bool smoothPhysics = true;
  /// Seconds: smoothing time of the animated move.
  float smoothAccelerationTime = 0.2f;
  /// Per second: the animated move's extra linear approach to the requested one.
  float linearAccelerationSpeed = 3.0f;
  /// Per second: how fast the inherited velocity of a moving ground body follows it.
  float platformFriction = 7.0f;
  /// Strength of the pull that keeps a moving character on the ground.
  float groundStickyEffect = 4.0f;
  /// m/s: cap of the upward speed while grounded.
  float maxVerticalVelocityOnGround = 3.0f;
  /// Directional mode: turn toward `lookPos` while standing still.
  bool lookInCameraDirection = false;
  float turnSpeed = 5.0f;
  /// Factor on the turning rate while the move request is zero.
  float stationaryTurnSpeedMlp = 1.0f;
  /// m/s: horizontal speed in the air at a unit move request.
  float airSpeed = 6.0f;
  /// Per second: how fast the air velocity approaches the requested one.
  float airControl = 2.0f;
  /// m/s: upward speed a jump adds.
  float jumpPower = 12.0f;
  /// Seconds after the last airborne moment before the next jump.
  float jumpRepeatDelayTime = 0.0f;
  /// Allows one jump in the air.
  bool doubleJumpEnabled = false;
  float doubleJumpPowerMlp = 1.0f;
  /// Seconds: longest wall run after a jump.
  float wallRunMaxLength = 1.0f;
  /// Smallest move-request length that runs along a wall.
  float wallRunMinMoveMag = 0.6f;
  /// m/s: smallest vertical speed that runs along a wall.
  float wallRunMinVelocityY = -1.0f;
  /// Per second: how fast the wall normal follows the wall.
  float wallRunRotationSpeed = 1.5f;
  /// Degrees: largest tilt toward a wall.
  float wallRunMaxRotationAngle = 70.0f;
  /// Per second: blend rate in and out of a wall run.
  float wallRunWeightSpeed = 5.0f;
  /// Capsule height and centre factor while crouching.
  float crouchCapsuleScaleMlp = 0.6f;

  /// Prepared every frame for the animation driver.
  AnimState animState;

  /// The current control source; nullptr only when the character has none at all.
  UserControlThirdPerson* userControl() const;
  /// Takes `value`, or the control source on this character's own object when `value` is nullptr, and
  /// links it to this character. The previous source keeps its link to this character.
  void userControl(UserControlThirdPerson* value);

  /// Result of the latest ground check; true from the first activation until a check says otherwise.
  bool onGround() const { return grounded; }

  /// Adds the root motion to what has accumulated since the last physics tick.
  void Move(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) override;
  /// Metres of root motion, world space, accumulated since the last physics tick.
  const glm::vec3& FixedDeltaPosition() const { return fixedDeltaPosition; }
  /// Root-motion turn accumulated since the last physics tick; identity at first.
  const glm::quat& FixedDeltaRotation() const { return fixedDeltaRotation; }

  /// Layers that count as runnable walls; none by default, so the character never tilts toward a wall.
  void SetWallRunLayers(std::uint32_t layers) { wallRunLayers = layers; }
  /// Metres from the character's position down to the latest ground probe's hit.
  float GroundDistance() const { return groundDistance; }

protected:
  /// A template that set no control source gets the one on this object, not linked until the first write
  /// of `userControl`.
  void OnCreation() override;
  void OnFirstActivation() override;
  /// Prepares `animState` from the control state.
  void OnFrameTick() override;
  /// Turns root motion into velocity, turns, checks the ground, jumps, crouches and applies the action.
  void OnPhysicsTick() override;
  /// Drives the follow camera, when there is one: every frame while bodies are drawn between steps
  /// (`smoothPhysics`), otherwise only after a physics step, by the time that passed.
  void OnLateTick() override;
  /// A model animator on this object itself hands its root motion straight to `Move`.
  void OnAnimatorMove(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) override;

  /// Turns the body toward the facing direction (physics tick only).
  virtual void Rotate();
  /// Starts a jump when the control state asks and the model is in a grounded state; returns whether it
  /// did (physics tick only).
  virtual bool Jump();
  /// Turns the body so that its up points away from `gravityTarget`; nothing without one.
  void RotateUpAwayFromGravityTarget();

  glm::vec3 fixedDeltaPosition{0.0f};
  glm::quat fixedDeltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// The smoothed animated move, in world space in strafe mode.
  glm::vec3 moveDirection{0.0f};

private:
  glm::vec3 GetMoveDirection(float deltaTime);
  glm::vec3 GetForwardDirection() const;
  /// The movement step with the root motion's velocity `rootVelocity` (m/s, world space).
  void MoveFixed(const glm::vec3& rootVelocity, float deltaTime);
  void GroundCheck(float deltaTime);
  void WallRun(float deltaTime);
  void ScaleCapsule(float mlp, float deltaTime);
  /// The parts of `v` along and across the current gravity.
  glm::vec3 VerticalPart(const glm::vec3& v) const;
  glm::vec3 HorizontalPart(const glm::vec3& v) const;
  double Now() const;

  Ref<UserControlThirdPerson> control;
  Ref<Animator> animator;
  // Root motion becomes velocity over the game time it covers, and that velocity holds for every physics
  // step until new motion arrives: a frame of two steps would otherwise give the second no motion at all.
  float rootMotionSeconds = 0.0f;
  glm::vec3 rootMotionVelocity{0.0f};
  bool grounded = false;
  std::uint32_t wallRunLayers = 0;
  glm::vec3 platformVelocity{0.0f};
  glm::vec3 platformAngularVelocity{0.0f};
  RaycastHit hit;
  double jumpEndTime = 0.0;
  float forwardMlp = 0.0f;
  float groundDistance = 0.0f;
  double lastAirTime = 0.0;
  float stickyForce = 0.0f;
  glm::vec3 wallNormal{0.0f, 1.0f, 0.0f};
  glm::vec3 moveDirectionVelocity{0.0f};
  float wallRunWeight = 0.0f;
  float lastWallRunWeight = 0.0f;
  double wallRunEndTime = 0.0;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  glm::vec3 down{0.0f, -1.0f, 0.0f};  // gravity's direction, made with it: a tick splits vectors by it six times
  glm::vec3 verticalVelocity{0.0f};
  float velocityY = 0.0f;
  bool doubleJumped = false;
  bool jumpReleased = false;
  bool fixedFrame = false;  // a physics tick ran since the last late tick
};

}  // namespace tumble
