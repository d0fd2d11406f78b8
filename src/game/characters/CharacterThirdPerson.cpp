/*
 * Drives a capsule body from root motion and control input. Move gathers the animator's motion
 * between physics ticks; OnPhysicsTick turns it into a velocity, then rotates the body, probes the
 * ground, picks friction and gravity, and handles jumps, crouching and actions. Movement and
 * rotation run before GroundCheck, so they use the grounded flag, platform velocities and sticky
 * force of the previous tick. OnFrameTick publishes the outcome in animState for the animation
 * driver, and OnLateTick moves the follow camera. Helpers of the physics tick dereference the body
 * and control source directly, because OnPhysicsTick has tested both.
 */
#include "game/characters/CharacterThirdPerson.h"

#include "game/characters/CharacterAnimationBase.h"
#include "game/characters/FollowCamera.h"
#include "game/characters/UserControlThirdPerson.h"

#include "animation/Animator.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "physics/CapsuleCollider.h"
#include "physics/RigidBody.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tumble {

namespace {

/// The shortest turn taking direction `from` onto direction `to` (both non-zero).
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 a = Normalize(from);
  const glm::vec3 b = Normalize(to);
  const float cosine = glm::dot(a, b);
  // Opposite directions leave the cross product and the scalar part near zero, which cannot be
  // normalized, so a half turn about some perpendicular axis is built instead.
  if (cosine < -0.999999f) {
    glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 axis = glm::cross(a, b);
  // Unnormalized half-angle form: for directions 90 degrees apart it is 1 plus a unit axis, a half
  // angle of 45 degrees.
  return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

/// Heading of a world direction in the frame of `rotation`, degrees in [−180, 180]; positive to the right.
float HeadingIn(const glm::quat& rotation, const glm::vec3& direction) {
  const glm::vec3 local = glm::inverse(rotation) * direction;
  return glm::degrees(std::atan2(local.x, local.z));
}

bool SameMaterial(const PhysicsMaterial& a, const PhysicsMaterial& b) {
  return a.friction == b.friction && a.bounciness == b.bounciness && a.frictionCombine == b.frictionCombine &&
         a.bounceCombine == b.bounceCombine;
}

}  // namespace

UserControlThirdPerson* CharacterThirdPerson::userControl() const { return control.Get(); }

void CharacterThirdPerson::userControl(UserControlThirdPerson* value) {
  control = value != nullptr ? value : GetComponent<UserControlThirdPerson>();
  UserControlThirdPerson* source = control.Get();
  if (source == nullptr) {
    Log::Warning("Character '{}' has no control source to fall back to", Object().Name());
    return;
  }
  source->LinkedTo(this);
}

void CharacterThirdPerson::Move(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) {
  fixedDeltaPosition += deltaPosition;
  fixedDeltaRotation = fixedDeltaRotation * deltaRotation;
  // Summed because several animator updates can fall between two physics ticks: two of 0.01 s
  // moving 0.02 m each become 0.04 m over 0.02 s, 2 m/s.
  rootMotionSeconds += GetTime().DeltaTime();
}

void CharacterThirdPerson::OnAnimatorMove(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) {
  Move(deltaPosition, deltaRotation);
}

void CharacterThirdPerson::OnCreation() {
  if (!control) control = GetComponent<UserControlThirdPerson>();
}

void CharacterThirdPerson::OnFirstActivation() {
  CharacterBase::OnFirstActivation();
  animator = GetComponent<Animator>();
  if (!animator && characterAnimation) animator = characterAnimation->GetComponent<Animator>();
  grounded = true;
  animState.onGround = true;
  if (FollowCamera* follow = cam.Get()) follow->SetEnabled(false);  // driven from the late tick below
}

void CharacterThirdPerson::OnLateTick() {
  FollowCamera* follow = cam.Get();
  if (follow == nullptr) return;
  // Without smoothing the camera moves only in frames that had a physics tick, once however many
  // ran, and advances by the fixed step; with smoothing it moves every frame.
  if (fixedFrame || smoothPhysics) {
    follow->UpdateTransform(smoothPhysics ? GetTime().DeltaTime() : GetTime().FixedDeltaTime());
    fixedFrame = false;
  }
}

double CharacterThirdPerson::Now() const { return GetTime().GameTime(); }

glm::vec3 CharacterThirdPerson::VerticalPart(const glm::vec3& v) const { return glm::dot(v, down) * down; }

glm::vec3 CharacterThirdPerson::HorizontalPart(const glm::vec3& v) const { return v - VerticalPart(v); }

void CharacterThirdPerson::OnFrameTick() {
  const UserControlThirdPerson* source = control.Get();
  if (source == nullptr) return;
  animState.onGround = grounded;
  animState.moveDirection = GetMoveDirection(GetTime().DeltaTime());
  animState.isStrafing = moveMode == MoveMode::Strafe;
  animState.action = source->state.action;
}

glm::vec3 CharacterThirdPerson::GetMoveDirection(float deltaTime) {
  const glm::vec3& move = control->state.move;
  // A directional character turns to face its move, so only the length matters and it is all
  // forward; strafing keeps the world direction and brings it into the local frame at the end.
  const glm::vec3 target = moveMode == MoveMode::Directional ? glm::vec3(0.0f, 0.0f, glm::length(move)) : move;
  moveDirection = SmoothDamp(moveDirection, target, moveDirectionVelocity, smoothAccelerationTime, deltaTime);
  moveDirection = MoveTowards(moveDirection, target, deltaTime * linearAccelerationSpeed);
  if (moveMode == MoveMode::Directional) return moveDirection * forwardMlp;
  return glm::inverse(Object().Rotation()) * moveDirection;
}

void CharacterThirdPerson::OnPhysicsTick() {
  fixedFrame = true;  // for the follow camera, however far this tick goes
  UserControlThirdPerson* source = control.Get();
  RigidBody* body = rigidBody.Get();
  if (source == nullptr || body == nullptr) return;
  const UserControlThirdPerson::State& state = source->state;
  const float deltaTime = GetTime().DeltaTime();
  if (deltaTime <= 0.0f) return;

  gravity = GetGravity();
  down = Normalize(gravity);
  verticalVelocity = VerticalPart(body->Velocity());
  velocityY = glm::length(verticalVelocity);
  // velocityY is positive when moving against gravity and negative when falling, whichever way
  // gravity points.
  if (glm::dot(verticalVelocity, gravity) > 0.0f) velocityY = -velocityY;

  body->SetInterpolation(smoothPhysics);
  if (CharacterAnimationBase* driver = characterAnimation.Get()) driver->smoothFollow = smoothPhysics;

  // If the animator has not updated since the last tick, the previous velocity is kept, so the
  // character does not stall between animation frames.
  if (rootMotionSeconds > 0.0f) {
    rootMotionVelocity = fixedDeltaPosition / rootMotionSeconds;
    rootMotionSeconds = 0.0f;
  }
  MoveFixed(rootMotionVelocity, deltaTime);
  fixedDeltaPosition = glm::vec3(0.0f);

  body->MoveRotation(Object().Rotation() * fixedDeltaRotation);
  fixedDeltaRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

  Rotate();
  GroundCheck(deltaTime);

  const bool standing = VectorsEqual(state.move, glm::vec3(0.0f));
  if (CapsuleCollider* shape = capsule.Get()) {
    const bool holdStill = standing && groundDistance < airborneThreshold * 0.5f;
    const PhysicsMaterial& wanted = holdStill ? highFrictionMaterial : zeroFrictionMaterial;
    if (!SameMaterial(shape->Material(), wanted)) shape->SetMaterial(wanted);
  }

  // Standing still on the ground: no gravity and no velocity, so the character does not creep down slopes.
  const bool stopSlide = grounded && standing && glm::length(body->Velocity()) < 0.5f &&
                         groundDistance < airborneThreshold * 0.5f;
  if (stopSlide) {
    if (body->UseGravity()) body->SetUseGravity(false);
    body->SetVelocity(glm::vec3(0.0f));
  } else if (gravityTarget) {
    // The engine's gravity is switched off so that it does not add to the pull toward the target
    // applied here.
    if (body->UseGravity()) body->SetUseGravity(false);
    body->AddForce(gravity, ForceMode::Acceleration);
  } else if (!body->UseGravity()) {
    body->SetUseGravity(true);
  }

  const glm::vec3 up = Object().Up();
  if (grounded) {
    // Runs after GroundCheck, so it sees this tick's ground. The two flags below re-arm the double
    // jump, which also needs the button let go in the air, so holding it after takeoff does not
    // trigger a second jump.
    Jump();
    doubleJumped = false;
    jumpReleased = false;
  } else if (!state.jump) {
    jumpReleased = true;
  } else if (jumpReleased && !doubleJumped && doubleJumpEnabled) {
    jumpEndTime = Now() + 0.1;
    animState.doubleJump = true;
    body->SetVelocity(state.move * airSpeed + up * jumpPower * doubleJumpPowerMlp);
    doubleJumped = true;
  }

  ScaleCapsule(state.crouch ? crouchCapsuleScaleMlp : 1.0f, deltaTime);

  // Comes last, so it overrides the walking, jump and vertical velocity set earlier in the tick.
  if (state.action) body->SetVelocity(state.move * ActionVelocity);
}

void CharacterThirdPerson::MoveFixed(const glm::vec3& rootVelocity, float deltaTime) {
  // Goes first because it may tilt the object and cancel a fall, and both are read below.
  WallRun(deltaTime);
  RigidBody& body = *rigidBody;
  const UserControlThirdPerson::State& state = control->state;
  const glm::vec3 up = Object().Up();

  glm::vec3 velocity = rootVelocity + HorizontalPart(platformVelocity);
  if (!grounded) {
    // Air control moves the current velocity a fraction of the way per step: at a value of 2 and
    // 0.02 s, 4 percent.
    velocity = Lerp(body.Velocity(), HorizontalPart(state.move * airSpeed), deltaTime * airControl);
  } else if (Now() > jumpEndTime) {
    body.SetVelocity(body.Velocity() - up * stickyForce * deltaTime);
  }

  glm::vec3 vertical = VerticalPart(body.Velocity());
  const glm::vec3 horizontal = HorizontalPart(velocity);
  // A negative dot product means rising. Capping it on the ground keeps slopes and bumps from
  // launching the character: a cap of 3 halves a rise of 6.
  if (grounded && glm::dot(vertical, gravity) < 0.0f) {
    const float speed = glm::length(vertical);
    if (speed > maxVerticalVelocityOnGround) vertical *= maxVerticalVelocityOnGround / speed;
  }
  // The speed factor scales walking only: air control already aims at its own speed, and scaling the body's
  // own velocity every step would compound while airborne.
  const float factor = grounded ? SpeedMultiplier : 1.0f;
  if (ActionVelocity == 0.0f) body.SetVelocity(horizontal * factor + vertical);
  forwardMlp = 1.0f;
}

glm::vec3 CharacterThirdPerson::GetForwardDirection() const {
  const UserControlThirdPerson::State& state = control->state;
  const bool moving = !VectorsEqual(state.move, glm::vec3(0.0f));
  const glm::vec3 toLook = state.lookPos - Object().Position();
  if (moveMode == MoveMode::Directional) {
    if (moving) return state.move;
    return lookInCameraDirection ? toLook : Object().Forward();
  }
  return moving || lookInCameraDirection ? toLook : Object().Forward();
}

void CharacterThirdPerson::RotateUpAwayFromGravityTarget() {
  const SceneObject* target = gravityTarget.Get();
  if (target == nullptr) return;
  const glm::vec3 away = Object().Position() - target->Position();
  if (glm::dot(away, away) < 1e-10f) return;
  rigidBody->MoveRotation(FromToRotation(Object().Up(), away) * Object().Rotation());
}

void CharacterThirdPerson::Rotate() {
  RigidBody& body = *rigidBody;
  const float deltaTime = GetTime().DeltaTime();
  RotateUpAwayFromGravityTarget();
  if (!VectorsEqual(platformAngularVelocity, glm::vec3(0.0f))) {
    body.MoveRotation(Euler(platformAngularVelocity) * Object().Rotation());
  }
  const glm::vec3 facing = GetForwardDirection();
  float angle = VectorsEqual(facing, glm::vec3(0.0f)) ? 0.0f : HeadingIn(Object().Rotation(), facing);
  // Standing still, small corrections turn at almost the full rate and a full reversal at almost none.
  if (VectorsEqual(control->state.move, glm::vec3(0.0f))) {
    // At 20 degrees the bracket is about 0.9, at 180 it is 0.01.
    angle *= (1.01f - std::fabs(angle) / 180.0f) * stationaryTurnSpeedMlp;
  }
  body.MoveRotation(glm::angleAxis(glm::radians(angle * deltaTime * turnSpeed), Object().Up()) * Object().Rotation());
}

bool CharacterThirdPerson::Jump() {
  const UserControlThirdPerson::State& state = control->state;
  if (!state.jump || state.crouch) return false;
  const CharacterAnimationBase* driver = characterAnimation.Get();
  // Waits for the animator to be back in a grounded state, so a landing animation must finish
  // first.
  if (driver != nullptr && !driver->animationGrounded()) return false;
  // lastAirTime moves on with each airborne ground check, so the delay counts from landing, not
  // from the previous jump.
  if (Now() < lastAirTime + jumpRepeatDelayTime) return false;

  grounded = false;
  // For these 0.1 s GroundCheck does not touch grounded; otherwise the probe could still find the
  // floor and undo the jump.
  jumpEndTime = Now() + 0.1;
  rigidBody->SetVelocity(state.move * airSpeed + Object().Up() * jumpPower);
  return true;
}

void CharacterThirdPerson::GroundCheck(float deltaTime) {
  RigidBody& body = *rigidBody;
  const glm::vec3 up = Object().Up();
  glm::vec3 platformTarget(0.0f);
  platformAngularVelocity = glm::vec3(0.0f);
  hit = GetSpherecastHit();
  groundDistance = std::fabs(glm::dot(Object().Position() - hit.point, up));

  float stickyTarget = 0.0f;
  const double now = Now();
  // Right after a jump, and while rising fast, the ground under the feet does not count.
  if (now > jumpEndTime && velocityY < jumpPower * 0.5f) {
    const bool wasGrounded = grounded;
    grounded = false;
    // Two limits prevent flicker: with a threshold of 0.6 a grounded character stays so within
    // 0.6, while an airborne one lands only within 0.3.
    const float reach = wasGrounded ? airborneThreshold : airborneThreshold * 0.5f;
    if (groundDistance < reach) {
      stickyTarget = groundStickyEffect * glm::length(HorizontalPart(body.Velocity())) * reach;
      if (const RigidBody* platform = hit.body) {
        // Taken at the contact point, so it includes the motion due to a platform's spin.
        platformTarget = platform->PointVelocity(hit.point);
        platformAngularVelocity = glm::dot(platform->AngularVelocity(), up) * up;
      }
      grounded = true;
    }
  }
  // Eased toward the target, so leaving a platform lets its speed fade instead of ending at once.
  platformVelocity = Lerp(platformVelocity, platformTarget, deltaTime * platformFriction);
  stickyForce = stickyTarget;
  if (!grounded) lastAirTime = now;
}

void CharacterThirdPerson::ScaleCapsule(float mlp, float deltaTime) {
  CapsuleCollider* shape = capsule.Get();
  if (shape == nullptr || shape->Height() == originalHeight * mlp) return;
  shape->SetHeight(MoveTowards(shape->Height(), originalHeight * mlp, deltaTime * 4.0f));
  // Half the height's rate keeps the feet in place when the centre sits at half height: from
  // height 2 and centre 1 scaled by 0.5, both take 0.25 s and the bottom stays at 0.
  shape->SetCenter(MoveTowards(shape->Center(), originalCenter * mlp, deltaTime * 2.0f));
}

void CharacterThirdPerson::WallRun(float deltaTime) {
  RigidBody& body = *rigidBody;
  const UserControlThirdPerson::State& state = control->state;
  const double now = Now();
  const glm::vec3 upright = -down;

  // Jumps set jumpEndTime 0.1 s ahead, so subtracting it gives the takeoff time; a run is possible
  // for wallRunMaxLength after that.
  const bool canRun = now >= jumpEndTime - 0.1 && now <= jumpEndTime - 0.1 + wallRunMaxLength &&
                      velocityY >= wallRunMinVelocityY && glm::length(state.move) >= wallRunMinMoveMag;
  if (wallRunWeight > 0.0f && !canRun) wallRunEndTime = now;
  // After a run is cut off, half a second must pass before the weight can grow again.
  const float targetWeight = canRun && now >= wallRunEndTime + 0.5 ? 1.0f : 0.0f;
  wallRunWeight = MoveTowards(wallRunWeight, targetWeight, deltaTime * wallRunWeightSpeed);

  if (wallRunWeight <= 0.0f) {
    // Happens once, in the tick where the weight reaches zero: the object is levelled and the
    // normal reset for the next run.
    if (lastWallRunWeight > 0.0f) {
      const glm::vec3 flatForward = HorizontalPart(Object().Forward());
      if (!VectorsEqual(flatForward, glm::vec3(0.0f))) Object().SetRotation(LookRotation(flatForward, upright));
      wallNormal = upright;
    }
    lastWallRunWeight = wallRunWeight;
    return;
  }
  lastWallRunWeight = wallRunWeight;

  if (grounded && velocityY < 0.0f) body.SetVelocity(HorizontalPart(body.Velocity()));

  const glm::vec3 flatForward = HorizontalPart(Object().Forward());
  glm::vec3 probeNormal = upright;
  if (wallRunLayers != 0) {
    PhysicsWorld* physics = world.Get();
    const glm::vec3 from = grounded || !capsule ? Object().Position()
                                                : Object().Position() + Object().Rotation() * capsule->Center();
    RaycastHit wall;
    if (physics != nullptr && physics->Raycast(from, Normalize(flatForward), 3.0f, wall, wallRunLayers)) {
      probeNormal = wall.normal;
    }
  }
  wallNormal = Lerp(wallNormal, probeNormal, deltaTime * wallRunRotationSpeed);
  // Limits the tilt to wallRunMaxRotationAngle from upright; turning the upright vector also
  // restores the unit length that Lerp loses.
  wallNormal = RotateTowards(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), FromToRotation(upright, wallNormal),
                             wallRunMaxRotationAngle) *
               upright;

  const glm::vec3 alongWall = Object().Forward() - glm::dot(Object().Forward(), wallNormal) * wallNormal;
  const glm::quat flat = LookRotation(flatForward, upright);
  const glm::quat tilted = LookRotation(alongWall, wallNormal);
  Object().SetRotation(glm::normalize(glm::slerp(flat, tilted, wallRunWeight)));
}

}  // namespace tumble
