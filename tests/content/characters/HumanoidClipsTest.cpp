/*
 * Tests the humanoid's generated clips in two ways. The first test reads them as data: names,
 * looping, lengths and the root motion over one pass. The pose tests put a real skeleton under an
 * animator with one state per clip, jump to a chosen moment and measure limb angles, sole
 * positions and pelvis height in the resulting pose. Skeleton and clips are built from the same
 * proportions, so the measured distances can be compared with those proportions directly.
 */
#include "content/characters/HumanoidClips.h"

#include "content/characters/HumanoidSkeleton.h"

#include "animation/AnimationClip.h"
#include "animation/AnimationFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace tumble::test {
namespace {

struct ClipCase {
  const char* name;
  bool looping;
  glm::vec3 rootPerCycle;  // metres per second for loops, over the whole clip otherwise
  float yawPerSecond;
};

// The table lists the full set of clips, and its speeds and distances are what the built root
// motion has to reproduce.
TEST(HumanoidClipsTest, EveryClipLoopsAndMovesItsRootAsDocumented) {
  const HumanoidClips clips = BuildHumanoidClips(HumanoidProportions{});
  const ClipCase cases[] = {
      {"Idle", true, {0.0f, 0.0f, 0.0f}, 0.0f},          {"Walk", true, {0.0f, 0.0f, 1.4f}, 0.0f},
      {"Run", true, {0.0f, 0.0f, 3.5f}, 0.0f},           {"StrafeLeft", true, {-1.2f, 0.0f, 0.0f}, 0.0f},
      {"StrafeRight", true, {1.2f, 0.0f, 0.0f}, 0.0f},   {"TurnLeft", true, {0.0f, 0.0f, 0.0f}, -90.0f},
      {"TurnRight", true, {0.0f, 0.0f, 0.0f}, 90.0f},    {"Jump", false, {0.0f, 0.0f, 0.0f}, 0.0f},
      {"Fall", true, {0.0f, 0.0f, 0.0f}, 0.0f},          {"Land", false, {0.0f, 0.0f, 0.0f}, 0.0f},
      {"Victory", true, {0.0f, 0.0f, 0.0f}, 0.0f},       {"Defeat", true, {0.0f, 0.0f, 0.0f}, 0.0f},
      {"Esc_Slide_All", false, {0.0f, 0.0f, 3.0f}, 0.0f}, {"CustomAction", false, {0.0f, 0.0f, 0.0f}, 0.0f},
      {"GetUpFront", false, {0.0f, 0.0f, 0.0f}, 0.0f},   {"GetUpBack", false, {0.0f, 0.0f, 0.0f}, 0.0f},
  };
  // Together with the lookup by name below, the size check makes the table exhaustive: a clip
  // added to the builder without a row here fails the test.
  ASSERT_EQ(clips.all.size(), std::size(cases));
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = clips.Find(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->IsLooping(), c.looping);
    const AnimationClip::RootDelta delta = clip->RootMotion(0.0f, clip->Length());
    // Loops are compared as a speed and one-shots as a total distance. Walk must cover 1.4 m for
    // each second of its length, while the slide must cover 3 m over the whole clip, however long
    // it lasts.
    const float per = c.looping ? clip->Length() : 1.0f;
    const glm::vec3 moved = delta.position / per;
    // The margin is 5 % of the expected motion, 0.07 m/s for Walk. The small constant keeps the
    // margin above zero for clips that should stay in place.
    EXPECT_LE(glm::length(moved - c.rootPerCycle), 0.05f * glm::length(c.rootPerCycle) + 1e-4f);
    // Yaw is divided by the length for one-shots too, which changes nothing in this table because
    // their expected yaw is zero.
    EXPECT_NEAR(delta.yawDegrees / clip->Length(), c.yawPerSecond, 0.05f * std::abs(c.yawPerSecond) + 1e-3f);
  }
  EXPECT_NEAR(clips.Find("Esc_Slide_All")->Length(), 0.6f, 1e-4f);
  EXPECT_NEAR(clips.Find("GetUpFront")->Length(), 1.2f, 0.1f);
  EXPECT_NEAR(clips.Find("GetUpBack")->Length(), 1.2f, 0.1f);
}

// A skeleton with an animator that plays one clip state at a time, sampled at chosen times.
class HumanoidPoseTest : public AnimationFixture {
protected:
  void SetUp() override {
    SceneObject& model = GetScene().CreateObject("Model");
    BuildHumanoidSkeleton(model, proportions);
    auto controller = std::make_shared<AnimatorController>("Clips");
    // The state takes the clip's own name, which is why PoseAt can pass a clip name to Play.
    for (const auto& clip : clips.all) controller->AddState(clip->Name(), clip);
    animator = &model.AddComponent<Animator>(controller);
    root = &model;
  }

  /// Plays `clip` at `normalizedTime` of it and writes the pose to the bones.
  void PoseAt(const char* clip, float normalizedTime) {
    animator->Play(clip, 0, normalizedTime);
    // An update of zero seconds evaluates the pose without moving on from the requested time.
    animator->Update(0.0f);
  }
  const SceneObject& Bone(std::string_view path) const { return *root->FindChild(path); }
  /// Degrees the limb below `path` points forward of straight down, in the model's frame (negative: back).
  float Swing(std::string_view path) const {
    // The bone's own down axis goes to world space and then into the model's frame. Straight down
    // gives 0°, and a direction of y -0.87 and z 0.5 gives atan2(0.5, 0.87), about 30° forward. A
    // sideways lean has no part in the angle, since x is left out.
    const glm::vec3 down = root->InverseTransformDirection(Bone(path).TransformDirection({0.0f, -1.0f, 0.0f}));
    return glm::degrees(std::atan2(down.z, -down.y));
  }
  /// Degrees between a bone and its parent (the knee's bend).
  float Bend(std::string_view path) const { return DegreesBetween(Bone(path).LocalRotation(), glm::quat(1, 0, 0, 0)); }
  // The sole is the point one lower leg length below the knee bone, in the model's frame, where
  // the floor is y = 0.
  glm::vec3 Sole(std::string_view lowerLeg) const {
    return root->InverseTransformPoint(Bone(lowerLeg).TransformPoint({0.0f, -proportions.lowerLegLength, 0.0f}));
  }

  HumanoidProportions proportions;
  // Built from the proportions, so it has to stay declared after them: members are initialised in
  // the order of their declaration.
  HumanoidClips clips = BuildHumanoidClips(proportions);
  Animator* animator = nullptr;
  SceneObject* root = nullptr;
};

// Tracks find their bones by path, so a misspelt path or a renamed bone shows up here with the
// clip and the track in the message.
TEST_F(HumanoidPoseTest, EveryTrackDrivesABoneOfTheSkeleton) {
  for (const auto& clip : clips.all) {
    for (std::size_t t = 0; t < clip->TrackCount(); ++t) {
      EXPECT_NE(root->FindChild(clip->TrackPath(t)), nullptr) << clip->Name() << ": " << clip->TrackPath(t);
    }
  }
}

TEST_F(HumanoidPoseTest, WalkSwingsArmsAgainstLegsBendsSwingKneesAndBobs) {
  namespace b = humanoid_bones;
  // A quarter into the cycle the left leg is forward and the left arm back, with the right side
  // mirrored. The 8° and 10° bounds ask for a clear swing, not just the right sign.
  PoseAt("Walk", 0.25f);
  EXPECT_GT(Swing(b::kUpperLegL), 10.0f);
  EXPECT_LT(Swing(b::kUpperArmL), -8.0f);
  EXPECT_LT(Swing(b::kUpperLegR), -10.0f);
  EXPECT_GT(Swing(b::kUpperArmR), 8.0f);
  // Legs spread: the left foot ahead, both soles on the floor.
  EXPECT_GT(Sole(b::kLowerLegL).z - Sole(b::kLowerLegR).z, 0.5f * proportions.LegLength());
  EXPECT_NEAR(Sole(b::kLowerLegL).y, 0.0f, 0.04f);
  EXPECT_NEAR(Sole(b::kLowerLegR).y, 0.0f, 0.04f);
  // Kept from the pose with the legs spread, to be compared with the passing pose further down,
  // where the pelvis should be higher.
  const float lowPelvis = Bone(b::kPelvis).LocalPosition().y;

  // Half a cycle later the left arm and leg have changed places.
  PoseAt("Walk", 0.75f);
  EXPECT_LT(Swing(b::kUpperLegL), -10.0f);
  EXPECT_GT(Swing(b::kUpperArmL), 8.0f);

  // At the start of the cycle the left leg swings through under the hip, the right one carries the body.
  PoseAt("Walk", 0.0f);
  EXPECT_GT(Bend(b::kLowerLegL), 30.0f);
  EXPECT_LT(Bend(b::kLowerLegR), 10.0f);
  const float highPelvis = Bone(b::kPelvis).LocalPosition().y;
  // The pelvis has to rise between the two poses by more than 5 mm, so that there is a bob at all,
  // but by less than 6 cm.
  EXPECT_GT(highPelvis - lowPelvis, 0.005f);
  EXPECT_LT(highPelvis - lowPelvis, 0.06f);
  PoseAt("Walk", 0.5f);
  EXPECT_GT(Bend(b::kLowerLegR), 30.0f);
  EXPECT_LT(Bend(b::kLowerLegL), 10.0f);
}

TEST_F(HumanoidPoseTest, GetUpsRiseFromTheFloorToStanding) {
  for (const char* clip : {"GetUpFront", "GetUpBack"}) {
    SCOPED_TRACE(clip);
    PoseAt(clip, 0.0f);
    const float lying = Bone(humanoid_bones::kPelvis).Position().y;
    EXPECT_LT(lying, 0.3f * proportions.PelvisHeight());
    // Lying along the floor: the spine points horizontally.
    EXPECT_LT(std::abs(Bone(humanoid_bones::kSpine).Up().y), 0.2f);
    // Halfway through, the pelvis must still be below 80 % of its standing height, so a clip that
    // jumps up early fails.
    PoseAt(clip, 0.5f);
    const float midway = Bone(humanoid_bones::kPelvis).Position().y;
    EXPECT_LT(midway, 0.8f * proportions.PelvisHeight());
    // The clips do not loop, so a normalized time of 1 is their last pose. It has to match the
    // standing pose in pelvis, spine and sole for the character to go on standing without a
    // visible jump.
    PoseAt(clip, 1.0f);
    EXPECT_NEAR(Bone(humanoid_bones::kPelvis).Position().y, proportions.PelvisHeight(), 0.01f);
    EXPECT_LT(DegreesBetween(Bone(humanoid_bones::kSpine).Rotation(), glm::quat(1, 0, 0, 0)), 2.0f);
    EXPECT_NEAR(Sole(humanoid_bones::kLowerLegL).y, 0.0f, 0.01f);
  }
}

}  // namespace
}  // namespace tumble::test
