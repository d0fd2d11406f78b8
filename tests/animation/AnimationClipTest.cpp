#include "AnimationFixture.h"

#include "animation/AnimationClip.h"
#include "animation/AnimationPose.h"

#include "engine/Log.h"
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <array>

namespace tumble::test {
namespace {

struct SampleCase {
  const char* name;
  bool looping;
  float time;
  float expectedYaw;
};

TEST(AnimationClipTest, RotationKeysSlerpAndTimeWrapsOrClamps) {
  // Keys 0° at 0 s, 90° at 1 s, 0° at 2 s about up. A quarter of the way between keys slerp gives exactly
  // 22.5°; a normalised lerp would give about 21.6°.
  const SampleCase cases[] = {
      {"at first key", false, 0.0f, 0.0f},
      {"quarter between keys", false, 0.25f, 22.5f},
      {"half-way between keys", false, 0.5f, 45.0f},
      {"at middle key", false, 1.0f, 90.0f},
      {"second span", false, 1.5f, 45.0f},
      {"before start clamps", false, -0.5f, 0.0f},
      {"after end clamps", false, 2.5f, 0.0f},
      {"looping wraps past end", true, 2.25f, 22.5f},
      {"looping wraps before start", true, -0.5f, 45.0f},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationClip clip("Nod", 2.0f, c.looping);
    clip.RotationKey("Hips", 2.0f, 0.0f, 0.0f, 0.0f).RotationKey("Hips", 0.0f, 0.0f, 0.0f, 0.0f);
    clip.RotationKey("Hips", 1.0f, 0.0f, 90.0f, 0.0f);  // out of order on purpose: keys get sorted
    ASSERT_EQ(clip.TrackCount(), 1u);
    EXPECT_LT(DegreesBetween(clip.SampleRotation(0, c.time), Euler(0.0f, c.expectedYaw, 0.0f)), 1e-3f);
  }
}

TEST(AnimationClipTest, SampleWritesMappedBonesWithPositionsAndWeights) {
  AnimationClip clip("Bob", 1.0f, true);
  clip.RotationKey("Hips", 0.0f, 0.0f, 0.0f, 0.0f).RotationKey("Hips", 1.0f, 0.0f, 90.0f, 0.0f);
  clip.PositionKey("Hips/Spine", 0.0f, {0.0f, 1.0f, 0.0f}).PositionKey("Hips/Spine", 1.0f, {0.0f, 2.0f, 0.0f});
  AnimationPose pose;
  pose.Resize(3);
  const std::array<int, 2> boneOfTrack{2, 0};  // Hips drives bone 2, Spine bone 0
  clip.Sample(0.5f, boneOfTrack, 1.0f, pose);

  EXPECT_FLOAT_EQ(pose.RotationWeight(2), 1.0f);
  EXPECT_LT(DegreesBetween(pose.Rotation(2, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), Euler(0.0f, 45.0f, 0.0f)), 1e-3f);
  EXPECT_FLOAT_EQ(pose.RotationWeight(0), 0.0f);  // the position track has no rotation keys
  EXPECT_FLOAT_EQ(pose.PositionWeight(0), 1.0f);
  EXPECT_NEAR(pose.Position(0, glm::vec3(0.0f)).y, 1.5f, 1e-6f);
  EXPECT_FLOAT_EQ(pose.RotationWeight(1), 0.0f);

  // Half weight: the rest pose fills the other half.
  pose.Clear();
  clip.Sample(0.0f, boneOfTrack, 0.5f, pose);
  EXPECT_NEAR(pose.Position(0, glm::vec3(0.0f, 3.0f, 0.0f)).y, 2.0f, 1e-6f);
}

struct RootCase {
  const char* name;
  bool looping;
  float from;
  float to;
  float expectedZ;
};

TEST(AnimationClipTest, RootMotionAccumulatesAcrossTheWrap) {
  // Root z: 0 at 0 s, 1.0 at 0.5 s, 1.2 at 1 s: uneven, so a wrong wrap shows. From 0.75 s (z 1.1) to
  // 1.25 s: the rest of the cycle (0.1) plus the start of the next (0.5).
  const RootCase cases[] = {
      {"within a cycle", true, 0.25f, 0.75f, 0.6f},
      {"across one wrap", true, 0.75f, 1.25f, 0.6f},
      {"across a wrap and a whole cycle", true, 0.75f, 2.25f, 1.8f},
      {"backwards across a wrap", true, 1.25f, 0.75f, -0.6f},
      {"without looping it stops at the end", false, 0.75f, 1.25f, 0.1f},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationClip clip("Walk", 1.0f, c.looping);
    clip.RootKey(0.0f, {0.0f, 0.0f, 0.0f}).RootKey(0.5f, {0.0f, 0.0f, 1.0f}).RootKey(1.0f, {0.0f, 0.0f, 1.2f});
    const AnimationClip::RootDelta delta = clip.RootMotion(c.from, c.to);
    EXPECT_NEAR(delta.position.z, c.expectedZ, 1e-5f);
    EXPECT_NEAR(delta.position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(delta.yawDegrees, 0.0f, 1e-6f);
  }
}

TEST(AnimationClipTest, TurningRootMotionComposesInTheRootsFrame) {
  // One metre forward while turning 90° per cycle. From 0.5 s (facing 45°) to 1.5 s: half a metre along the
  // clip's z seen from 45° is (-0.354, 0, 0.354); after the wrap the next half metre starts facing 90° of
  // clip time, 45° from where we began: (0.354, 0, 0.354). Together (0, 0, 0.707) and 90° of turn.
  AnimationClip clip("Curve", 1.0f, true);
  clip.RootKey(0.0f, {0.0f, 0.0f, 0.0f}, 0.0f).RootKey(1.0f, {0.0f, 0.0f, 1.0f}, 90.0f);
  const AnimationClip::RootDelta delta = clip.RootMotion(0.5f, 1.5f);
  EXPECT_NEAR(delta.yawDegrees, 90.0f, 1e-4f);
  EXPECT_NEAR(delta.position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(delta.position.z, 0.70710678f, 1e-5f);
}

TEST(AnimationClipTest, KeysOutsideTheClipAreRefused) {
  LogCapture log;
  AnimationClip clip("Short", 1.0f, false);
  clip.RotationKey("Hips", 1.5f, 0.0f, 90.0f, 0.0f).RootKey(-0.1f, glm::vec3(1.0f));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_FALSE(clip.HasRootMotion());
  EXPECT_EQ(clip.TrackCount(), 0u);
}

}  // namespace
}  // namespace tumble::test
