#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tumble {

class AnimationPose;

/// Keyframed motion of a rig: per-bone tracks of local rotation (slerp between keys) and optional local
/// position (lerp), plus a root-motion track. Bones are addressed by their path below the animated object
/// ("Hips/Spine/Head"; "" is the animated object itself). Times are seconds in [0, Length()].
///
/// Authored in C++ with the builder methods, which keep keys sorted by time; once a clip is shared with a
/// controller treat it as frozen (animators map its tracks when they bind).
class AnimationClip {
public:
  /// Root displacement and turn between two times of a clip.
  struct RootDelta {
    glm::vec3 position{0.0f};  ///< metres, in the root's frame at the first time
    float yawDegrees = 0.0f;   ///< turn about up; positive turns forward toward right
  };

  /// `lengthSeconds` below 1e-4 is raised to it with a warning.
  AnimationClip(std::string clipName, float lengthSeconds, bool looping);

  const std::string& Name() const { return name; }
  /// Seconds.
  float Length() const { return length; }
  bool IsLooping() const { return looping; }

  /// Adds a rotation key to the track of `bonePath`; a key at an existing time replaces it. Times outside
  /// [0, Length()] are refused with a warning.
  AnimationClip& RotationKey(std::string_view bonePath, float time, const glm::quat& rotation);
  /// RotationKey from angles in degrees, as the engine's Euler() takes them.
  AnimationClip& RotationKey(std::string_view bonePath, float time, float x, float y, float z);
  /// Adds a local position key (metres) to the track of `bonePath`.
  AnimationClip& PositionKey(std::string_view bonePath, float time, const glm::vec3& position);
  /// Adds a root-motion key: the root's position (metres) and yaw (degrees) in the animated object's frame.
  AnimationClip& RootKey(float time, const glm::vec3& position, float yawDegrees = 0.0f);

  std::size_t TrackCount() const { return tracks.size(); }
  const std::string& TrackPath(std::size_t track) const { return tracks[track].path; }
  bool HasRootMotion() const { return !rootKeys.empty(); }

  /// Clip time of `time` seconds of play: wrapped into [0, Length()] when looping, clamped otherwise.
  float LocalTime(float time) const;
  /// Adds the pose at `time` seconds of play to `pose` with `weight`. `boneOfTrack[i]` is the pose bone that
  /// track i drives (negative: none); tracks beyond the span are skipped.
  void Sample(float time, std::span<const int> boneOfTrack, float weight, AnimationPose& pose) const;
  /// Local rotation of `track` at `time` seconds of play.
  glm::quat SampleRotation(std::size_t track, float time) const;
  /// Root motion from `fromTime` to `toTime` seconds of play. Looping clips accumulate across each wrap
  /// (the rest of the cycle, whole cycles, then the start of the next); others clamp to the clip. A
  /// backward interval gives the inverse delta.
  RootDelta RootMotion(float fromTime, float toTime) const;

private:
  struct RotationKeyframe {
    float time = 0.0f;
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct PositionKeyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};
  };
  struct RootKeyframe {
    float time = 0.0f;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
  };
  struct Track {
    std::string path;
    std::vector<RotationKeyframe> rotations;
    std::vector<PositionKeyframe> positions;
  };

  Track& TrackOf(std::string_view bonePath);
  bool AcceptKeyTime(float time) const;
  void SampleRoot(float clipTime, glm::vec3& position, float& yaw) const;
  RootDelta RootWithinCycle(float from, float to) const;

  std::string name;
  float length = 1.0f;
  bool looping = false;
  std::vector<Track> tracks;
  std::vector<RootKeyframe> rootKeys;
};

}  // namespace tumble
