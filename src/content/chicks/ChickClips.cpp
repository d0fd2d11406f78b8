#include "content/chicks/ChickClips.h"

#include "content/chicks/ChickSkeleton.h"

#include "animation/AnimationClip.h"
#include "engine/Log.h"

#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tumble {

namespace {

namespace bones = chick_bones;

// Seconds; Idle and Hop must stay equal (see the header).
constexpr float kGroundCycle = 0.8f;
constexpr float kFallCycle = 0.3f;
constexpr int kHopsPerCycle = 4;

/// One foot at one key: metres from its rest position, and degrees of pitch (positive: toe down).
struct Foot {
  glm::vec3 offset{0.0f};
  float pitch = 0.0f;
};

/// The whole chick at one key. `body` is metres from the rest position of the body bone; turns are the
/// engine's Euler angles in degrees (x pitches forward, y turns right, z rolls).
struct Pose {
  glm::vec3 body{0.0f};
  glm::vec3 bodyTurn{0.0f};
  glm::vec3 head{0.0f};
  float beak = 0.0f;  ///< pitch; negative tips it up
  Foot footL;
  Foot footR;
};

float Wave(float phase) { return std::sin(glm::two_pi<float>() * phase); }
float CosWave(float phase) { return std::cos(glm::two_pi<float>() * phase); }

/// A toe tipped `pitch` degrees drops its heel or toe by half the foot's length times the sine: the lift
/// that keeps the sole's lowest edge on the floor.
float SoleClearance(const ChickProportions& p, float pitch) {
  return 0.5f * p.footLength * std::fabs(std::sin(glm::radians(pitch)));
}

class ClipWriter {
public:
  ClipWriter(const ChickProportions& proportions, const char* name, float length, bool looping)
      : p(proportions), clip(std::make_shared<AnimationClip>(name, length, looping)) {}

  void Key(float time, const Pose& pose) {
    clip->PositionKey(bones::kBody, time, glm::vec3(0.0f, p.BodyHeight(), 0.0f) + pose.body);
    clip->RotationKey(bones::kBody, time, pose.bodyTurn.x, pose.bodyTurn.y, pose.bodyTurn.z);
    clip->RotationKey(bones::kHead, time, pose.head.x, pose.head.y, pose.head.z);
    clip->RotationKey(bones::kBeak, time, pose.beak, 0.0f, 0.0f);
    KeyFoot(bones::kFootL, -1.0f, time, pose.footL);
    KeyFoot(bones::kFootR, 1.0f, time, pose.footR);
  }

  /// Keys a looping cycle from `pose(phase)` with `keys` intervals, phase in [0, 1]; the pose must repeat
  /// at phase 1.
  void Cycle(int keys, const std::function<Pose(float)>& pose) {
    for (int i = 0; i <= keys; ++i) {
      const float phase = static_cast<float>(i) / static_cast<float>(keys);
      Key(phase * clip->Length(), pose(phase));
    }
  }

  AnimationClip& Clip() { return *clip; }
  std::shared_ptr<const AnimationClip> Done() { return clip; }

private:
  void KeyFoot(std::string_view bone, float side, float time, const Foot& foot) {
    clip->PositionKey(bone, time, glm::vec3(side * 0.5f * p.footSpacing, 0.0f, 0.0f) + foot.offset);
    clip->RotationKey(bone, time, foot.pitch, 0.0f, 0.0f);
  }

  const ChickProportions& p;
  std::shared_ptr<AnimationClip> clip;
};

std::shared_ptr<const AnimationClip> Idle(const ChickProportions& p) {
  ClipWriter w(p, "Idle", kGroundCycle, true);
  w.Cycle(16, [](float phase) {
    Pose pose;
    const float breath = Wave(phase);
    pose.body.y = -0.004f * (1.0f - CosWave(phase));
    pose.bodyTurn.x = 2.0f * breath;
    pose.head = {3.0f * Wave(phase + 0.25f), 6.0f * breath, 2.0f * breath};
    return pose;
  });
  return w.Done();
}

std::shared_ptr<const AnimationClip> Hop(const ChickProportions& p) {
  ClipWriter w(p, "Hop", kGroundCycle, true);
  const float hopHeight = 0.35f * p.bodyRadius;
  const float stride = 0.45f * p.footLength;
  const float lift = 0.5f * p.footLength;
  constexpr float kToeUp = 20.0f;
  // A foot strokes back flat on the floor, then swings forward lifted with its toe up; the two alternate,
  // one stroke every two hops.
  const auto paddle = [&p, stride, lift](float phase) {
    const float forward = std::max(0.0f, CosWave(phase));
    const float pitch = -kToeUp * forward;
    return Foot{{0.0f, lift * forward + SoleClearance(p, pitch), stride * Wave(phase)}, pitch};
  };
  const float strokes = 0.5f * static_cast<float>(kHopsPerCycle);  // of each foot per cycle
  w.Cycle(8 * kHopsPerCycle, [&](float phase) {
    Pose pose;
    // |sin| has two humps a period, one per hop, lowest at each landing; the body leans in as it lands.
    const float air = std::fabs(Wave(strokes * phase));
    pose.body.y = hopHeight * air;
    pose.bodyTurn = {6.0f + 8.0f * (1.0f - air), 0.0f, 3.0f * Wave(strokes * phase)};
    pose.head = {-3.0f - 5.0f * (1.0f - air), 0.0f, -1.5f * Wave(strokes * phase)};
    pose.footL = paddle(strokes * phase);
    pose.footR = paddle(strokes * phase + 0.5f);
    return pose;
  });
  w.Clip().RootKey(0.0f, glm::vec3(0.0f));
  w.Clip().RootKey(kGroundCycle, glm::vec3(0.0f, 0.0f, kChickHopSpeed * kGroundCycle));
  return w.Done();
}

std::shared_ptr<const AnimationClip> Fall(const ChickProportions& p) {
  ClipWriter w(p, "Fall", kFallCycle, true);
  constexpr float kToeDown = 25.0f;
  constexpr float kKick = 12.0f;
  const float hang = SoleClearance(p, kToeDown + kKick);
  w.Cycle(16, [hang](float phase) {
    Pose pose;
    const float flap = Wave(2.0f * phase);
    pose.body.y = 0.01f;
    pose.bodyTurn = {-5.0f, 0.0f, 8.0f * flap};
    pose.head = {-15.0f, 0.0f, -4.0f * flap};
    pose.beak = -8.0f - 6.0f * std::max(0.0f, flap);
    const float kick = Wave(phase);
    pose.footL = {{0.0f, hang, 0.01f * kick}, kToeDown + kKick * kick};
    pose.footR = {{0.0f, hang, -0.01f * kick}, kToeDown - kKick * kick};
    return pose;
  });
  return w.Done();
}

}  // namespace

std::shared_ptr<const AnimationClip> ChickClips::Find(std::string_view name) const {
  for (const auto& clip : all) {
    if (clip->Name() == name) return clip;
  }
  Log::Warning("Chick clips: no clip '{}'", name);
  return nullptr;
}

ChickClips BuildChickClips(const ChickProportions& p) {
  ChickClips clips;
  clips.all = {Idle(p), Hop(p), Fall(p)};
  return clips;
}

}  // namespace tumble
