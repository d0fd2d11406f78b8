#include "content/characters/HumanoidMuscles.h"

#include "content/characters/HumanoidSkeleton.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <array>
#include <cmath>
#include <iterator>
#include <string_view>

namespace tumble {

namespace {

/// Per bone, in humanoid_bones::kAll order. Masses (kg) and strengths (N·m) are for the default height;
/// strengths follow the subtree each joint carries (about 900 × the subtree's inertia about the joint).
struct Tuning {
  float mass;
  float flexLow, flexHigh, twist, swing;  // degrees; flexion positive bends forward (knee: foot back)
  bool hinge;
  float pin;
  float strength;
};

constexpr std::array<Tuning, 11> kTuning{{
    {11.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, 1.0f, 0.0f},           // Pelvis (root: no joint)
    {18.0f, -30.0f, 60.0f, 30.0f, 25.0f, false, 1.0f, 1650.0f},   // Spine, carrying chest, head and arms
    {6.0f, -40.0f, 40.0f, 45.0f, 30.0f, false, 0.5f, 97.0f},      // Head on the neck
    {2.5f, -160.0f, 60.0f, 60.0f, 170.0f, false, 0.2f, 162.0f},  // UpperArm.L: reaches up and out
    {1.5f, -150.0f, 2.0f, 0.0f, 0.0f, true, 0.2f, 23.0f},         // LowerArm.L, elbow
    {2.5f, -160.0f, 60.0f, 60.0f, 170.0f, false, 0.2f, 162.0f},  // UpperArm.R
    {1.5f, -150.0f, 2.0f, 0.0f, 0.0f, true, 0.2f, 23.0f},         // LowerArm.R
    {7.5f, -120.0f, 30.0f, 35.0f, 45.0f, false, 0.5f, 836.0f},    // UpperLeg.L, hip
    {4.5f, -2.0f, 150.0f, 0.0f, 0.0f, true, 0.5f, 114.0f},        // LowerLeg.L, knee
    {7.5f, -120.0f, 30.0f, 35.0f, 45.0f, false, 0.5f, 836.0f},    // UpperLeg.R
    {4.5f, -2.0f, 150.0f, 0.0f, 0.0f, true, 0.5f, 114.0f},        // LowerLeg.R
}};

std::string_view LastPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ParentPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : LastPart(path.substr(0, slash));
}

ColliderShape Box(const glm::vec3& halfExtents) {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.halfExtents = halfExtents;
  return shape;
}

ColliderShape Sphere(float radius) {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = radius;
  return shape;
}

/// A capsule along the bone, end to end `length` (at least its width, so it never turns into a point).
ColliderShape Limb(float width, float length) {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.radius = 0.5f * width;
  shape.height = std::fmax(length, width);
  shape.axis = 1;
  return shape;
}

}  // namespace

std::vector<MuscleDescription> HumanoidMuscles(const HumanoidProportions& p) {
  const float size = p.Height() / HumanoidProportions{}.Height();
  const float massScale = size * size * size;
  const float strengthScale = massScale * size * size;

  std::vector<MuscleDescription> muscles(kTuning.size());
  for (std::size_t i = 0; i < kTuning.size(); ++i) {
    const Tuning& t = kTuning[i];
    MuscleDescription& m = muscles[i];
    m.name = LastPart(humanoid_bones::kAll[i]);
    m.parent = ParentPart(humanoid_bones::kAll[i]);
    m.mass = t.mass * massScale;
    m.flexLow = t.flexLow;
    m.flexHigh = t.flexHigh;
    m.twistLimit = t.twist;
    m.swingLimit = t.swing;
    m.hinge = t.hinge;
    m.pinWeight = t.pin;
    m.strength = t.strength * strengthScale;
  }
  // The pelvis spans from the hip joints to the waist; the chest from the waist to the top of the spine.
  const float pelvisHalfWidth = 0.5f * (p.hipWidth + p.legWidth);
  const float pelvisHalfHeight = 0.5f * (p.hipDrop + p.waistHeight);
  muscles[0].shape = Box({pelvisHalfWidth, pelvisHalfHeight, 0.5f * p.torsoDepth});
  muscles[0].center = {0.0f, 0.5f * (p.waistHeight - p.hipDrop), 0.0f};
  muscles[1].shape = Box({0.5f * p.torsoWidth, 0.5f * p.spineLength, 0.5f * p.torsoDepth});
  muscles[1].center = {0.0f, 0.5f * p.spineLength, 0.0f};
  muscles[2].shape = Sphere(p.headRadius);
  muscles[2].center = {0.0f, p.headRadius, 0.0f};
  const auto limb = [&muscles](std::size_t index, float width, float length) {
    muscles[index].shape = Limb(width, length);
    muscles[index].center = {0.0f, -0.5f * length, 0.0f};
  };
  limb(3, p.armWidth, p.upperArmLength);
  limb(4, p.armWidth, p.lowerArmLength);
  limb(5, p.armWidth, p.upperArmLength);
  limb(6, p.armWidth, p.lowerArmLength);
  limb(7, p.legWidth, p.upperLegLength);
  limb(8, p.legWidth, p.lowerLegLength);
  limb(9, p.legWidth, p.upperLegLength);
  limb(10, p.legWidth, p.lowerLegLength);
  return muscles;
}

bool BindHumanoidMuscles(std::vector<MuscleDescription>& muscles, const SceneObject& model) {
  bool all = true;
  for (std::size_t i = 0; i < muscles.size() && i < std::size(humanoid_bones::kAll); ++i) {
    muscles[i].target = model.FindChild(humanoid_bones::kAll[i]);
    if (muscles[i].target == nullptr) {
      Log::Error("Humanoid: '{}' has no bone '{}'", model.Name(), humanoid_bones::kAll[i]);
      all = false;
    }
  }
  return all;
}

}  // namespace tumble
