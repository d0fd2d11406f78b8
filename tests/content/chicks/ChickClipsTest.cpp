/*
 * Checks the chick's animation clips in two ways. The plain tests read the clip data directly:
 * length, looping, root motion and which bones are keyed. The ChickPoseTest cases play the same
 * clips through an Animator on a real skeleton and measure where the bones end up, in the model's
 * own frame. Those cases step through normalized time from 0 to 1 by hand, so their results don't
 * depend on a frame rate.
 */
#include "content/chicks/ChickClips.h"

#include "content/chicks/ChickSkeleton.h"

#include "animation/AnimationClip.h"
#include "animation/AnimationFixture.h"
#include "engine/Log.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

TEST(ChickClipsTest, EveryClipLoopsForItsLengthAndMovesItsRootAsDocumented) {
  const ChickClips clips = BuildChickClips(ChickProportions{});
  const struct {
    const char* name;
    float length;
    float speed;  // metres per second forward
  } cases[] = {{"Idle", 0.8f, 0.0f}, {"Hop", 0.8f, kChickHopSpeed}, {"Fall", 0.3f, 0.0f}};
  // With three distinct names looked up below, an equal count means that no clip goes unchecked.
  ASSERT_EQ(clips.all.size(), std::size(cases));
  const std::set<std::string> bones(std::begin(chick_bones::kAll), std::end(chick_bones::kAll));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = clips.Find(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsLooping());
    EXPECT_NEAR(clip->Length(), c.length, 1e-6f);
    // Over one cycle, half a cycle, and across a wrap: steady, straight ahead.
    for (const auto& [from, to] : {std::pair{0.0f, c.length}, std::pair{0.0f, 0.5f * c.length},
                                   std::pair{0.7f * c.length, 1.9f * c.length}}) {
      // The last span runs from 0.7 to 1.9 lengths and so crosses the loop point once. For Hop
      // that is 0.56 s to 1.52 s, and the root must advance 0.96 s times the hop speed, with no
      // jump back at the wrap.
      const AnimationClip::RootDelta delta = clip->RootMotion(from, to);
      EXPECT_NEAR(delta.position.z / (to - from), c.speed, 1e-4f);
      EXPECT_NEAR(delta.position.x, 0.0f, 1e-6f);
      EXPECT_NEAR(delta.position.y, 0.0f, 1e-6f);
      EXPECT_NEAR(delta.yawDegrees, 0.0f, 1e-6f);
    }
    std::set<std::string> keyed;
    for (std::size_t track = 0; track < clip->TrackCount(); ++track) {
      keyed.insert(clip->TrackPath(track));
      EXPECT_LT(DegreesBetween(clip->SampleRotation(track, 0.0f), clip->SampleRotation(track, c.length)), 0.01f)
          << clip->TrackPath(track) << " ends where it starts";
    }
    // Equality works both ways: a bone without a track and a track whose path is no bone both
    // fail.
    EXPECT_EQ(keyed, bones);
  }
}

TEST(ChickClipsTest, AnUnknownNameIsNullWithAWarning) {
  // The capture has to exist before the lookup, since the warning is logged during it.
  LogCapture log;
  EXPECT_EQ(BuildChickClips(ChickProportions{}).Find("Run"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Run"));
}

/// A chick skeleton with an animator that plays one clip state at a time, sampled at chosen times.
class ChickPoseTest : public AnimationFixture {
protected:
  void SetUp() override {
    model = &GetScene().CreateObject("Model");
    BuildChickSkeleton(*model, proportions);
    auto controller = std::make_shared<AnimatorController>("Clips");
    // States take their clip's name, which is what lets PoseAt play a clip by that name.
    for (const auto& clip : clips.all) controller->AddState(clip->Name(), clip);
    animator = &model->AddComponent<Animator>(controller);
  }

  void PoseAt(const char* clip, float normalizedTime) {
    // Play picks the state and the time within it; the zero-length update then poses the bones
    // without moving that time on.
    animator->Play(clip, 0, normalizedTime);
    animator->Update(0.0f);
  }
  glm::vec3 At(std::string_view bone, const glm::vec3& local = glm::vec3(0.0f)) const {
    // Goes from bone to world and back into the model's frame, so the result doesn't depend on
    // where the model stands.
    return model->InverseTransformPoint(model->FindChild(bone)->TransformPoint(local));
  }
  /// Height of the lowest corner of a foot's sole above the floor.
  float SoleBottom(std::string_view foot) const {
    float lowest = 1e9f;
    for (const float x : {-0.5f, 0.5f}) {
      for (const float z : {-0.5f, 0.5f}) {
        // A tilted foot touches down with a corner first, so the four corners are compared and not
        // the foot's centre. Local y is 0 because the sole is level with the foot bone's origin.
        lowest = std::min(lowest, At(foot, {x * proportions.footWidth, 0.0f, z * proportions.footLength}).y);
      }
    }
    return lowest;
  }

  ChickProportions proportions;
  // Members are initialised in the order they are declared, so this must stay below proportions,
  // which it reads.
  ChickClips clips = BuildChickClips(proportions);
  SceneObject* model = nullptr;
  Animator* animator = nullptr;
};

TEST_F(ChickPoseTest, NoClipPutsASoleOrTheBodyBelowTheFloor) {
  constexpr int kSamples = 97;  // not a multiple of the keys, so most samples fall between them
  for (const auto& clip : clips.all) {
    SCOPED_TRACE(clip->Name());
    for (int i = 0; i <= kSamples; ++i) {
      const float t = static_cast<float>(i) / kSamples;
      PoseAt(clip->Name().c_str(), t);
      EXPECT_GT(SoleBottom(chick_bones::kFootL), -1e-3f) << "at " << t;
      EXPECT_GT(SoleBottom(chick_bones::kFootR), -1e-3f) << "at " << t;
      // Treats the body as a sphere around its bone, so its lowest point is one radius under the
      // centre however the bone is turned.
      EXPECT_GT(At(chick_bones::kBody).y - proportions.bodyRadius, 0.0f) << "at " << t;
    }
  }
}

TEST_F(ChickPoseTest, IdleBreathesWhileHopBouncesFourTimesWithTheFeetPaddlingInTurn) {
  constexpr int kSamples = 160;
  const auto sample = [&](const char* clip) {
    struct Track {
      std::vector<float> bodyY, footLZ, footRZ;
    } track;
    // Takes 161 samples, of which the last has the same phase as the first because the clip loops.
    for (int i = 0; i <= kSamples; ++i) {
      PoseAt(clip, static_cast<float>(i) / kSamples);
      track.bodyY.push_back(At(chick_bones::kBody).y);
      track.footLZ.push_back(At(chick_bones::kFootL).z);
      track.footRZ.push_back(At(chick_bones::kFootR).z);
    }
    return track;
  };
  const auto range = [](const std::vector<float>& v) {
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    return *high - *low;
  };

  const auto idle = sample("Idle");
  EXPECT_GT(range(idle.bodyY), 0.003f) << "breathes";
  EXPECT_LT(range(idle.bodyY), 0.01f) << "a small bob, not a hop";
  EXPECT_LT(range(idle.footLZ) + range(idle.footRZ), 1e-4f) << "the feet stay put";

  const auto hop = sample("Hop");
  EXPECT_GT(range(hop.bodyY), 0.04f);
  int landings = 0;
  for (int i = 0; i < kSamples; ++i) {
    // Sample 160 repeats sample 0, so the neighbour before sample 0 is sample 159.
    const float before = hop.bodyY[static_cast<std::size_t>(i == 0 ? kSamples - 1 : i - 1)];
    const float now = hop.bodyY[static_cast<std::size_t>(i)];
    const float after = hop.bodyY[static_cast<std::size_t>(i + 1)];
    // Counts local minima of the body's height. Strict on one side only, it counts a flat bottom
    // once: in 0.10, 0.08, 0.08, 0.10 just the first 0.08 passes.
    if (now < before && now <= after) ++landings;
  }
  EXPECT_EQ(landings, 4);
  EXPECT_GT(range(hop.footLZ), 0.02f);
  EXPECT_GT(range(hop.footRZ), 0.02f);
  // In turn: whenever one foot is well ahead of its rest, the other is behind its own.
  for (int i = 0; i <= kSamples; ++i) {
    const auto s = static_cast<std::size_t>(i);
    // A foot rests at z = 0. Up to 1 cm ahead nothing is asked of the other foot, which leaves
    // room for the moment when the two pass each other.
    if (hop.footLZ[s] > 0.01f) {
      EXPECT_LT(hop.footRZ[s], 0.0f) << "sample " << i;
    }
    if (hop.footRZ[s] > 0.01f) {
      EXPECT_LT(hop.footLZ[s], 0.0f) << "sample " << i;
    }
  }
}

}  // namespace
}  // namespace tumble::test
