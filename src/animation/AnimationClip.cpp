/*
 * Builds keyframed clips and answers two questions about them: the weighted pose at a time, and
 * how the root moved between two times. The builders pass keys through AcceptKeyTime and
 * InsertKey, which keep each key list sorted with distinct times; the binary search in UpperKey
 * depends on that order. Sample adds into a pose the caller owns, so several clips can blend
 * there. It leaves the root keys to RootMotion, which cuts an interval at the cycle ends and joins
 * the pieces with Compose.
 */
#include "animation/AnimationClip.h"

#include "animation/AnimationPose.h"

#include "engine/Log.h"
#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

constexpr float kMinLength = 1e-4f;
// A whole cycle per loop: a frame spanning more cycles than this is a stall, not motion worth replaying.
constexpr int kMaxWholeCycles = 64;

// `then` is measured in the frame where `first` ended, so its offset is turned by the first yaw
// before it is added. Two steps of 1 m, each ending in a 90 degree turn, give 180 degrees, with
// the second metre at a right angle to the first.
AnimationClip::RootDelta Compose(const AnimationClip::RootDelta& first, const AnimationClip::RootDelta& then) {
  return {first.position + Euler(0.0f, first.yawDegrees, 0.0f) * then.position, first.yawDegrees + then.yawDegrees};
}

// The offset is negated and expressed in the frame at the end of `delta`, so composing `delta`
// with the result gives no movement.
AnimationClip::RootDelta Inverse(const AnimationClip::RootDelta& delta) {
  return {-(Euler(0.0f, -delta.yawDegrees, 0.0f) * delta.position), -delta.yawDegrees};
}

// Index of the first key later than `time`; keys are sorted.
template <class Key>
std::size_t UpperKey(const std::vector<Key>& keys, float time) {
  // A key exactly at `time` counts as passed, so index - 1 is the last key reached. 0 means before
  // the first key, size() at or after the last.
  const auto found =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
  return static_cast<std::size_t>(found - keys.begin());
}

// Where `time` falls between keys `index - 1` and `index`, as a fraction.
template <class Key>
float Between(const std::vector<Key>& keys, std::size_t index, float time) {
  const float span = keys[index].time - keys[index - 1].time;
  // Needs 1 <= index < size(). With keys at 0.2 s and 0.6 s, 0.3 s gives 0.25.
  return span > 0.0f ? Clamp01((time - keys[index - 1].time) / span) : 1.0f;
}

template <class Key>
void InsertKey(std::vector<Key>& keys, const Key& key) {
  const std::size_t at = UpperKey(keys, key.time);
  if (at > 0 && keys[at - 1].time == key.time) {
    keys[at - 1] = key;
    return;
  }
  keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
}

}  // namespace

AnimationClip::AnimationClip(std::string clipName, float lengthSeconds, bool isLooping)
    : name(std::move(clipName)), length(lengthSeconds), looping(isLooping) {
  // Written as a negation so that NaN is caught too; RootMotion divides by the length.
  if (!(length >= kMinLength)) {
    Log::Warning("Animation clip '{}': length {} s is too short; using {} s", name, lengthSeconds, kMinLength);
    length = kMinLength;
  }
}

bool AnimationClip::AcceptKeyTime(float time) const {
  // NaN fails both comparisons and is refused, as it would break the sort order.
  if (time >= 0.0f && time <= length) return true;
  Log::Warning("Animation clip '{}': key at {} s is outside [0, {}] s; ignored", name, time, length);
  return false;
}

AnimationClip::Track& AnimationClip::TrackOf(std::string_view bonePath) {
  for (Track& track : tracks) {
    if (track.path == bonePath) return track;
  }
  // New tracks go at the end, so earlier track indices stay valid, but references returned before
  // may not.
  tracks.push_back(Track{std::string(bonePath), {}, {}});
  return tracks.back();
}

AnimationClip& AnimationClip::RotationKey(std::string_view bonePath, float time, const glm::quat& rotation) {
  // The time is checked first, so a refused key doesn't leave an empty track behind.
  if (AcceptKeyTime(time)) InsertKey(TrackOf(bonePath).rotations, RotationKeyframe{time, glm::normalize(rotation)});
  return *this;
}

AnimationClip& AnimationClip::RotationKey(std::string_view bonePath, float time, float x, float y, float z) {
  return RotationKey(bonePath, time, Euler(x, y, z));
}

AnimationClip& AnimationClip::PositionKey(std::string_view bonePath, float time, const glm::vec3& position) {
  if (AcceptKeyTime(time)) InsertKey(TrackOf(bonePath).positions, PositionKeyframe{time, position});
  return *this;
}

AnimationClip& AnimationClip::RootKey(float time, const glm::vec3& position, float yawDegrees) {
  if (AcceptKeyTime(time)) InsertKey(rootKeys, RootKeyframe{time, position, yawDegrees});
  return *this;
}

float AnimationClip::LocalTime(float time) const {
  if (looping) return Repeat(time, length);
  return Clamp(time, 0.0f, length);
}

glm::quat AnimationClip::SampleRotation(std::size_t track, float time) const {
  const std::vector<RotationKeyframe>& keys = tracks[track].rotations;
  if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const float t = LocalTime(time);
  const std::size_t next = UpperKey(keys, t);
  if (next == 0) return keys.front().value;
  // Past the last key its value holds, also in a looping clip: nothing blends from the last key
  // back to the first, so a smooth loop needs matching keys at both ends.
  if (next == keys.size()) return keys.back().value;
  return glm::slerp(keys[next - 1].value, keys[next].value, Between(keys, next, t));
}

void AnimationClip::Sample(float time, std::span<const int> boneOfTrack, float weight, AnimationPose& pose) const {
  if (weight <= 0.0f) return;
  const float t = LocalTime(time);
  const std::size_t count = std::min(tracks.size(), boneOfTrack.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (boneOfTrack[i] < 0) continue;
    const auto bone = static_cast<std::size_t>(boneOfTrack[i]);
    const Track& track = tracks[i];
    if (!track.rotations.empty()) pose.AddRotation(bone, SampleRotation(i, t), weight);
    const std::vector<PositionKeyframe>& keys = track.positions;
    if (keys.empty()) continue;
    const std::size_t next = UpperKey(keys, t);
    glm::vec3 position = next == 0 ? keys.front().value : keys.back().value;
    if (next > 0 && next < keys.size()) {
      position = LerpUnclamped(keys[next - 1].value, keys[next].value, Between(keys, next, t));
    }
    pose.AddPosition(bone, position, weight);
  }
}

void AnimationClip::SampleRoot(float clipTime, glm::vec3& position, float& yaw) const {
  // Needs at least one root key. The time is taken without wrapping, so that RootWithinCycle can
  // ask for the very end of a cycle.
  const std::size_t next = UpperKey(rootKeys, clipTime);
  if (next == 0 || next == rootKeys.size()) {
    const RootKeyframe& key = next == 0 ? rootKeys.front() : rootKeys.back();
    position = key.position;
    yaw = key.yaw;
    return;
  }
  const float f = Between(rootKeys, next, clipTime);
  position = LerpUnclamped(rootKeys[next - 1].position, rootKeys[next].position, f);
  // Yaw is blended as a plain number, so keys of 0 and 360 degrees make a full turn.
  yaw = LerpUnclamped(rootKeys[next - 1].yaw, rootKeys[next].yaw, f);
}

AnimationClip::RootDelta AnimationClip::RootWithinCycle(float from, float to) const {
  glm::vec3 fromPosition{0.0f};
  glm::vec3 toPosition{0.0f};
  float fromYaw = 0.0f;
  float toYaw = 0.0f;
  SampleRoot(from, fromPosition, fromYaw);
  SampleRoot(to, toPosition, toYaw);
  return {Euler(0.0f, -fromYaw, 0.0f) * (toPosition - fromPosition), toYaw - fromYaw};
}

AnimationClip::RootDelta AnimationClip::RootMotion(float fromTime, float toTime) const {
  if (rootKeys.empty() || fromTime == toTime || !std::isfinite(fromTime) || !std::isfinite(toTime)) return {};
  if (toTime < fromTime) return Inverse(RootMotion(toTime, fromTime));
  if (!looping) return RootWithinCycle(Clamp(fromTime, 0.0f, length), Clamp(toTime, 0.0f, length));

  // With a length of 2 s, 1.5 to 6.5 s spans cycles 0 to 3: 0.5 s to the end of the first, two
  // whole cycles, then 0.5 s of the last. Floor also places negative times, so -0.5 s is 1.5 s
  // into cycle -1.
  const float fromCycle = std::floor(fromTime / length);
  const float toCycle = std::floor(toTime / length);
  // The clamp absorbs rounding in the subtraction.
  const float from = Clamp(fromTime - fromCycle * length, 0.0f, length);
  const float to = Clamp(toTime - toCycle * length, 0.0f, length);
  if (fromCycle == toCycle) return RootWithinCycle(from, to);

  RootDelta delta = RootWithinCycle(from, length);
  const RootDelta cycle = RootWithinCycle(0.0f, length);
  const int wholeCycles = std::min(static_cast<int>(toCycle - fromCycle) - 1, kMaxWholeCycles);
  for (int i = 0; i < wholeCycles; ++i) delta = Compose(delta, cycle);
  return Compose(delta, RootWithinCycle(0.0f, to));
}

}  // namespace tumble
