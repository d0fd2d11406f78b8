#include "content/characters/HumanoidClips.h"

#include "content/characters/HumanoidSkeleton.h"

#include "animation/AnimationClip.h"
#include "engine/Log.h"

#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tumble {

namespace {

namespace bones = humanoid_bones;

constexpr float kWalkSpeed = 1.4f;     // metres per second
constexpr float kRunSpeed = 3.5f;      // metres per second
constexpr float kStrafeSpeed = 1.2f;   // metres per second
constexpr float kTurnRate = 90.0f;     // degrees per second
constexpr float kSlideDistance = 3.0f; // metres
constexpr float kSlideLength = 0.6f;   // seconds
constexpr float kGetUpLength = 1.2f;   // seconds
// Step length as a multiple of the leg length: a walking toy takes short steps, a running one long ones.
constexpr float kWalkStepPerLeg = 0.85f;
constexpr float kRunStepPerLeg = 1.3f;
// Keys per cycle of the looping clips: enough that slerp between them reads as a smooth swing.
constexpr int kCycleKeys = 16;

/// A limb in angles that read the same on both sides (degrees): `swing` forward of hanging straight
/// down, `spread` outward to the side, `bend` at the knee (foot back) or elbow (hand forward).
struct Limb {
  float swing = 0.0f;
  float spread = 0.0f;
  float bend = 0.0f;
};

/// The whole body at one key. `pelvis` is metres from the standing pelvis position; turns are the
/// engine's Euler angles in degrees (x pitches forward, y turns right, z rolls).
struct Pose {
  glm::vec3 pelvis{0.0f};
  glm::vec3 pelvisTurn{0.0f};
  glm::vec3 spine{0.0f};
  glm::vec3 head{0.0f};
  Limb armL;
  Limb armR;
  Limb legL;
  Limb legR;
};

float Wave(float phase) { return std::sin(glm::two_pi<float>() * phase); }
float CosWave(float phase) { return std::cos(glm::two_pi<float>() * phase); }

class ClipWriter {
public:
  ClipWriter(const HumanoidProportions& proportions, const char* name, float length, bool looping)
      : p(proportions), clip(std::make_shared<AnimationClip>(name, length, looping)) {}

  // A positive x angle turns a hanging limb backward, a positive z angle moves it toward +x.
  void Key(float time, const Pose& pose) {
    clip->PositionKey(bones::kPelvis, time, glm::vec3(0.0f, p.PelvisHeight(), 0.0f) + pose.pelvis);
    clip->RotationKey(bones::kPelvis, time, pose.pelvisTurn.x, pose.pelvisTurn.y, pose.pelvisTurn.z);
    clip->RotationKey(bones::kSpine, time, pose.spine.x, pose.spine.y, pose.spine.z);
    clip->RotationKey(bones::kHead, time, pose.head.x, pose.head.y, pose.head.z);
    clip->RotationKey(bones::kUpperArmL, time, -pose.armL.swing, 0.0f, -pose.armL.spread);
    clip->RotationKey(bones::kLowerArmL, time, -pose.armL.bend, 0.0f, 0.0f);
    clip->RotationKey(bones::kUpperArmR, time, -pose.armR.swing, 0.0f, pose.armR.spread);
    clip->RotationKey(bones::kLowerArmR, time, -pose.armR.bend, 0.0f, 0.0f);
    clip->RotationKey(bones::kUpperLegL, time, -pose.legL.swing, 0.0f, -pose.legL.spread);
    clip->RotationKey(bones::kLowerLegL, time, pose.legL.bend, 0.0f, 0.0f);
    clip->RotationKey(bones::kUpperLegR, time, -pose.legR.swing, 0.0f, pose.legR.spread);
    clip->RotationKey(bones::kLowerLegR, time, pose.legR.bend, 0.0f, 0.0f);
  }

  /// Keys a looping cycle from `pose(phase)`, phase in [0, 1]; the pose must repeat at phase 1.
  void Cycle(const std::function<Pose(float)>& pose) {
    for (int i = 0; i <= kCycleKeys; ++i) {
      const float phase = static_cast<float>(i) / static_cast<float>(kCycleKeys);
      Key(phase * clip->Length(), pose(phase));
    }
  }

  /// Straight root motion at `velocity` (metres per second) and `yawRate` (degrees per second).
  void SteadyRoot(const glm::vec3& velocity, float yawRate = 0.0f) {
    clip->RootKey(0.0f, glm::vec3(0.0f), 0.0f);
    clip->RootKey(clip->Length(), velocity * clip->Length(), yawRate * clip->Length());
  }

  AnimationClip& Clip() { return *clip; }
  std::shared_ptr<const AnimationClip> Done() { return clip; }

private:
  const HumanoidProportions& p;
  std::shared_ptr<AnimationClip> clip;
};

// Thigh angle (degrees) that puts a straight leg's foot half a step ahead of the hip.
float StrideAngle(const HumanoidProportions& p, float stepLength) {
  return glm::degrees(std::asin(std::min(0.5f * stepLength / p.LegLength(), 0.9f)));
}

Pose Standing() { return Pose{}; }

std::shared_ptr<const AnimationClip> Idle(const HumanoidProportions& p) {
  ClipWriter w(p, "Idle", 2.4f, true);
  w.Cycle([](float phase) {
    Pose pose;
    const float breath = Wave(phase);
    pose.pelvis.y = -0.006f * (1.0f - CosWave(phase));
    pose.pelvisTurn.z = 1.0f * breath;
    pose.spine = {-1.5f * breath, 0.0f, -1.0f * breath};
    pose.head = {1.5f * Wave(phase + 0.25f), 2.0f * breath, 0.0f};
    pose.armL = {2.0f * breath, 5.0f + 2.0f * breath, 10.0f};
    pose.armR = {2.0f * breath, 5.0f + 2.0f * breath, 10.0f};
    pose.legL = {0.0f, 2.0f, 3.0f};
    pose.legR = {0.0f, 2.0f, 3.0f};
    return pose;
  });
  return w.Done();
}

/// Walk and run share a gait: the left leg is furthest forward a quarter into the cycle and the right
/// one three quarters in; each arm swings against its leg; a knee bends most as its leg swings through
/// under the hip and stays nearly straight while it carries the body.
struct Gait {
  float thigh = 25.0f;        // swing amplitude, degrees
  float thighForward = 0.0f;  // constant forward offset of the swing, degrees
  float kneeStance = 5.0f;
  float kneeSwing = 45.0f;
  float arm = 20.0f;
  float elbow = 15.0f;
  float lean = 3.0f;       // spine pitch forward
  float twist = 4.0f;      // pelvis yaw with the legs, spine against it
  float bob = 0.03f;       // metres the pelvis dips between steps
};

Pose GaitPose(const Gait& g, float phase) {
  Pose pose;
  const float swingL = Wave(phase);
  const float swingR = -swingL;
  pose.legL = {g.thighForward + g.thigh * swingL, 2.0f, g.kneeStance + g.kneeSwing * std::max(0.0f, CosWave(phase))};
  pose.legR = {g.thighForward + g.thigh * swingR, 2.0f,
               g.kneeStance + g.kneeSwing * std::max(0.0f, CosWave(phase + 0.5f))};
  pose.armL = {g.arm * swingR, 6.0f, g.elbow};
  pose.armR = {g.arm * swingL, 6.0f, g.elbow};
  // Lowest with the legs spread (double support), highest as they pass each other.
  pose.pelvis.y = -g.bob * std::abs(swingL);
  pose.pelvisTurn = {0.0f, -g.twist * swingL, 1.5f * CosWave(2.0f * phase)};
  pose.spine = {g.lean, g.twist * swingL, 0.0f};
  pose.head = {-0.5f * g.lean, -0.5f * g.twist * swingL, 0.0f};
  return pose;
}

std::shared_ptr<const AnimationClip> Walk(const HumanoidProportions& p) {
  const float step = kWalkStepPerLeg * p.LegLength();
  ClipWriter w(p, "Walk", 2.0f * step / kWalkSpeed, true);
  Gait gait;
  gait.thigh = StrideAngle(p, step);
  gait.bob = 0.6f * p.LegLength() * (1.0f - std::cos(glm::radians(gait.thigh)));
  w.Cycle([&gait](float phase) { return GaitPose(gait, phase); });
  w.SteadyRoot({0.0f, 0.0f, kWalkSpeed});
  return w.Done();
}

std::shared_ptr<const AnimationClip> Run(const HumanoidProportions& p) {
  const float step = kRunStepPerLeg * p.LegLength();
  ClipWriter w(p, "Run", 2.0f * step / kRunSpeed, true);
  Gait gait;
  gait.thigh = StrideAngle(p, step);
  gait.thighForward = 10.0f;
  gait.kneeStance = 20.0f;
  gait.kneeSwing = 80.0f;
  gait.arm = 35.0f;
  gait.elbow = 80.0f;
  gait.lean = 10.0f;
  gait.twist = 6.0f;
  gait.bob = 0.04f;
  w.Cycle([&gait](float phase) {
    Pose pose = GaitPose(gait, phase);
    pose.pelvis.y -= 0.02f;  // runs a little lower, knees never straight
    return pose;
  });
  w.SteadyRoot({0.0f, 0.0f, kRunSpeed});
  return w.Done();
}

/// Side steps toward `side` (-1 left, +1 right): the leading leg opens while the trailing one pushes, then
/// the trailing leg closes up; the body leans a little into the step.
std::shared_ptr<const AnimationClip> Strafe(const HumanoidProportions& p, const char* name, float side) {
  ClipWriter w(p, name, 0.5f, true);
  // One side step per cycle; the legs share its width.
  const float open = StrideAngle(p, kStrafeSpeed * w.Clip().Length());
  w.Cycle([side, open](float phase) {
    Pose pose;
    const float lead = 0.5f - 0.5f * CosWave(phase);
    const float trail = 0.5f - 0.5f * CosWave(phase + 0.35f);
    Limb& leadLeg = side < 0.0f ? pose.legL : pose.legR;
    Limb& trailLeg = side < 0.0f ? pose.legR : pose.legL;
    leadLeg = {3.0f, 2.0f + open * lead, 5.0f + 25.0f * std::max(0.0f, Wave(phase))};
    trailLeg = {-3.0f, 2.0f + 0.5f * open * trail, 5.0f + 20.0f * std::max(0.0f, -Wave(phase))};
    pose.armL = {5.0f, 10.0f + 6.0f * lead, 20.0f};
    pose.armR = {5.0f, 10.0f + 6.0f * lead, 20.0f};
    pose.pelvis.y = -0.02f * lead;
    pose.pelvisTurn.z = side * 3.0f * lead;
    pose.spine = {3.0f, 0.0f, -side * 2.0f * lead};
    return pose;
  });
  w.SteadyRoot({side * kStrafeSpeed, 0.0f, 0.0f});
  return w.Done();
}

/// Turning on the spot toward `side` (-1 left, +1 right) with small alternating steps.
std::shared_ptr<const AnimationClip> Turn(const HumanoidProportions& p, const char* name, float side) {
  ClipWriter w(p, name, 1.0f, true);
  w.Cycle([side](float phase) {
    Pose pose;
    const float step = Wave(2.0f * phase);
    pose.legL = {6.0f * step, 4.0f, 5.0f + 25.0f * std::max(0.0f, step)};
    pose.legR = {-6.0f * step, 4.0f, 5.0f + 25.0f * std::max(0.0f, -step)};
    pose.armL = {-6.0f * step, 8.0f, 15.0f};
    pose.armR = {6.0f * step, 8.0f, 15.0f};
    pose.pelvis.y = -0.015f * std::abs(step);
    pose.pelvisTurn.y = side * 6.0f;  // the hips lead the turn
    pose.head.y = side * 10.0f;       // and the head looks into it
    return pose;
  });
  w.SteadyRoot(glm::vec3(0.0f), side * kTurnRate);
  return w.Done();
}

Pose FallPose(float phase) {
  Pose pose;
  const float flail = Wave(phase);
  pose.armL = {10.0f, 140.0f + 15.0f * flail, 25.0f};
  pose.armR = {10.0f, 140.0f - 15.0f * flail, 25.0f};
  pose.legL = {15.0f + 15.0f * flail, 6.0f, 30.0f + 15.0f * flail};
  pose.legR = {15.0f - 15.0f * flail, 6.0f, 30.0f - 15.0f * flail};
  pose.spine = {-5.0f, 0.0f, 0.0f};
  pose.head = {-10.0f, 0.0f, 0.0f};
  return pose;
}

std::shared_ptr<const AnimationClip> Jump(const HumanoidProportions& p) {
  ClipWriter w(p, "Jump", 0.7f, false);
  w.Key(0.0f, Standing());
  Pose crouch;
  crouch.pelvis.y = -0.2f * p.PelvisHeight();
  crouch.legL = crouch.legR = {45.0f, 4.0f, 80.0f};
  crouch.armL = crouch.armR = {-35.0f, 8.0f, 20.0f};
  crouch.spine = {20.0f, 0.0f, 0.0f};
  w.Key(0.12f, crouch);
  Pose push;
  push.legL = push.legR = {-5.0f, 2.0f, 0.0f};
  push.armL = push.armR = {150.0f, 10.0f, 10.0f};
  push.spine = {-5.0f, 0.0f, 0.0f};
  push.head = {-10.0f, 0.0f, 0.0f};
  w.Key(0.25f, push);
  Pose tuck = push;
  tuck.legL = tuck.legR = {50.0f, 6.0f, 70.0f};
  tuck.armL = tuck.armR = {120.0f, 30.0f, 30.0f};
  w.Key(0.5f, tuck);
  w.Key(0.7f, FallPose(0.0f));
  return w.Done();
}

std::shared_ptr<const AnimationClip> Fall(const HumanoidProportions& p) {
  ClipWriter w(p, "Fall", 0.8f, true);
  w.Cycle(FallPose);
  return w.Done();
}

std::shared_ptr<const AnimationClip> Land(const HumanoidProportions& p) {
  ClipWriter w(p, "Land", 0.35f, false);
  Pose touch = FallPose(0.0f);
  touch.legL = touch.legR = {15.0f, 4.0f, 20.0f};
  w.Key(0.0f, touch);
  Pose squash;
  squash.pelvis.y = -0.25f * p.PelvisHeight();
  squash.legL = squash.legR = {50.0f, 6.0f, 90.0f};
  squash.armL = squash.armR = {20.0f, 35.0f, 30.0f};
  squash.spine = {18.0f, 0.0f, 0.0f};
  squash.head = {-10.0f, 0.0f, 0.0f};
  w.Key(0.1f, squash);
  w.Key(0.35f, Standing());
  return w.Done();
}

std::shared_ptr<const AnimationClip> Victory(const HumanoidProportions& p) {
  ClipWriter w(p, "Victory", 1.0f, true);
  w.Cycle([](float phase) {
    Pose pose;
    const float hop = std::abs(Wave(phase));  // two hops a cycle
    pose.armL = {10.0f, 150.0f + 15.0f * Wave(2.0f * phase), 25.0f};
    pose.armR = {10.0f, 150.0f - 15.0f * Wave(2.0f * phase), 25.0f};
    pose.legL = pose.legR = {25.0f * (1.0f - hop), 4.0f, 45.0f * (1.0f - hop)};
    pose.pelvis.y = -0.05f * (1.0f - hop);
    pose.spine = {-6.0f, 0.0f, 0.0f};
    pose.head = {-15.0f, 0.0f, 0.0f};
    return pose;
  });
  return w.Done();
}

std::shared_ptr<const AnimationClip> Defeat(const HumanoidProportions& p) {
  ClipWriter w(p, "Defeat", 2.0f, true);
  w.Cycle([](float phase) {
    Pose pose;
    const float sigh = Wave(phase);
    pose.pelvis.y = -0.02f - 0.005f * sigh;
    pose.spine = {25.0f + 3.0f * sigh, 0.0f, 0.0f};
    pose.head = {30.0f + 4.0f * sigh, 0.0f, 0.0f};
    pose.armL = pose.armR = {8.0f, 2.0f, 5.0f};
    pose.legL = pose.legR = {8.0f, 3.0f, 12.0f};
    return pose;
  });
  return w.Done();
}

std::shared_ptr<const AnimationClip> Slide(const HumanoidProportions& p) {
  ClipWriter w(p, "Esc_Slide_All", kSlideLength, false);
  Pose dash;
  dash.spine = {25.0f, 0.0f, 0.0f};
  dash.legL = {40.0f, 2.0f, 60.0f};
  dash.legR = {-20.0f, 2.0f, 30.0f};
  dash.armL = {40.0f, 10.0f, 60.0f};
  dash.armR = {-40.0f, 10.0f, 60.0f};
  dash.pelvis.y = -0.05f;
  w.Key(0.0f, dash);
  Pose slide;
  slide.pelvis.y = 0.6f * p.torsoDepth + 0.5f * p.legWidth - p.PelvisHeight();
  slide.pelvisTurn.x = -35.0f;  // leaning back onto the trailing leg
  slide.spine = {10.0f, 0.0f, 0.0f};
  slide.head = {15.0f, 0.0f, 0.0f};
  slide.legL = {70.0f, 4.0f, 10.0f};
  slide.legR = {10.0f, 6.0f, 110.0f};
  slide.armL = slide.armR = {60.0f, 50.0f, 20.0f};
  w.Key(0.15f, slide);
  w.Key(0.45f, slide);
  Pose rise;
  rise.pelvis.y = -0.25f * p.PelvisHeight();
  rise.legL = rise.legR = {45.0f, 4.0f, 80.0f};
  rise.spine = {20.0f, 0.0f, 0.0f};
  rise.armL = rise.armR = {20.0f, 20.0f, 30.0f};
  w.Key(kSlideLength, rise);
  // A burst that keeps most of its speed through the slide, then brakes.
  AnimationClip& clip = w.Clip();
  clip.RootKey(0.0f, glm::vec3(0.0f));
  clip.RootKey(0.15f, {0.0f, 0.0f, 0.3f * kSlideDistance});
  clip.RootKey(0.45f, {0.0f, 0.0f, 0.85f * kSlideDistance});
  clip.RootKey(kSlideLength, {0.0f, 0.0f, kSlideDistance});
  return w.Done();
}

std::shared_ptr<const AnimationClip> CustomAction(const HumanoidProportions& p) {
  ClipWriter w(p, "CustomAction", 1.0f, false);
  w.Key(0.0f, Standing());
  for (int i = 1; i <= 6; ++i) {
    const float t = 0.12f * static_cast<float>(i);
    Pose wave;
    wave.armR = {15.0f, 155.0f + ((i % 2) != 0 ? 10.0f : -10.0f), (i % 2) != 0 ? 10.0f : 50.0f};
    wave.armL = {0.0f, 6.0f, 10.0f};
    wave.spine = {0.0f, 0.0f, -4.0f};
    wave.head = {-5.0f, 0.0f, 8.0f};
    w.Key(t, wave);
  }
  w.Key(1.0f, Standing());
  return w.Done();
}

std::shared_ptr<const AnimationClip> GetUpFront(const HumanoidProportions& p) {
  ClipWriter w(p, "GetUpFront", kGetUpLength, false);
  const float stand = p.PelvisHeight();
  Pose prone;  // face down, head toward +z
  prone.pelvis.y = 0.5f * p.torsoDepth - stand;
  prone.pelvisTurn.x = 90.0f;
  prone.armL = prone.armR = {10.0f, 10.0f, 0.0f};
  prone.head = {-20.0f, 0.0f, 0.0f};
  w.Key(0.0f, prone);
  Pose push = prone;  // hands under the shoulders, chest coming up
  push.pelvis.y = 0.6f * p.torsoDepth - stand;
  push.pelvisTurn.x = 70.0f;
  push.armL = push.armR = {80.0f, 10.0f, 60.0f};
  push.legL = push.legR = {20.0f, 4.0f, 40.0f};
  w.Key(0.3f, push);
  Pose allFours;  // hands and knees: thighs straight down, back flat
  allFours.pelvis.y = p.upperLegLength + 0.5f * p.legWidth - stand;
  allFours.pelvisTurn.x = 85.0f;
  allFours.spine = {-5.0f, 0.0f, 0.0f};
  allFours.head = {-45.0f, 0.0f, 0.0f};
  allFours.armL = allFours.armR = {85.0f, 8.0f, 15.0f};
  allFours.legL = allFours.legR = {85.0f, 4.0f, 90.0f};
  w.Key(0.6f, allFours);
  Pose crouch;  // feet under the hips, hands leaving the floor
  crouch.pelvis.y = 0.55f * stand - stand;
  crouch.pelvisTurn.x = 35.0f;
  crouch.spine = {15.0f, 0.0f, 0.0f};
  crouch.head = {-25.0f, 0.0f, 0.0f};
  crouch.armL = crouch.armR = {50.0f, 10.0f, 30.0f};
  crouch.legL = crouch.legR = {70.0f, 5.0f, 110.0f};
  w.Key(0.9f, crouch);
  w.Key(kGetUpLength, Standing());
  return w.Done();
}

std::shared_ptr<const AnimationClip> GetUpBack(const HumanoidProportions& p) {
  ClipWriter w(p, "GetUpBack", kGetUpLength, false);
  const float stand = p.PelvisHeight();
  Pose supine;  // face up, head toward -z
  supine.pelvis.y = 0.5f * p.torsoDepth - stand;
  supine.pelvisTurn.x = -90.0f;
  supine.armL = supine.armR = {0.0f, 15.0f, 0.0f};
  supine.head = {15.0f, 0.0f, 0.0f};
  w.Key(0.0f, supine);
  Pose sit;  // sitting up, legs out in front, hands behind
  sit.pelvis.y = p.hipDrop + 0.5f * p.legWidth - stand;
  sit.pelvisTurn.x = -15.0f;
  sit.spine = {20.0f, 0.0f, 0.0f};
  sit.armL = sit.armR = {-40.0f, 15.0f, 10.0f};
  sit.legL = sit.legR = {90.0f, 6.0f, 20.0f};
  w.Key(0.35f, sit);
  Pose tucked = sit;  // knees pulled up, weight rolling forward over the feet
  tucked.pelvisTurn.x = 10.0f;
  tucked.spine = {30.0f, 0.0f, 0.0f};
  tucked.armL = tucked.armR = {50.0f, 15.0f, 20.0f};
  tucked.legL = tucked.legR = {120.0f, 6.0f, 140.0f};
  w.Key(0.6f, tucked);
  Pose crouch;
  crouch.pelvis.y = 0.55f * stand - stand;
  crouch.pelvisTurn.x = 30.0f;
  crouch.spine = {15.0f, 0.0f, 0.0f};
  crouch.head = {-20.0f, 0.0f, 0.0f};
  crouch.armL = crouch.armR = {60.0f, 10.0f, 30.0f};
  crouch.legL = crouch.legR = {70.0f, 5.0f, 110.0f};
  w.Key(0.9f, crouch);
  w.Key(kGetUpLength, Standing());
  return w.Done();
}

}  // namespace

std::shared_ptr<const AnimationClip> HumanoidClips::Find(std::string_view name) const {
  for (const auto& clip : all) {
    if (clip->Name() == name) return clip;
  }
  Log::Warning("Humanoid clips: no clip '{}'", name);
  return nullptr;
}

HumanoidClips BuildHumanoidClips(const HumanoidProportions& p) {
  HumanoidClips clips;
  clips.all = {Idle(p),
               Walk(p),
               Run(p),
               Strafe(p, "StrafeLeft", -1.0f),
               Strafe(p, "StrafeRight", 1.0f),
               Turn(p, "TurnLeft", -1.0f),
               Turn(p, "TurnRight", 1.0f),
               Jump(p),
               Fall(p),
               Land(p),
               Victory(p),
               Defeat(p),
               Slide(p),
               CustomAction(p),
               GetUpFront(p),
               GetUpBack(p)};
  return clips;
}

}  // namespace tumble
