#pragma once

#include "physics/PhysicsFixture.h"
#include "puppet/MusclesSane.h"

#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include "engine/Math.h"
#include "physics/RigidBody.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace tumble::test {

/// One part of the test humanoid.
struct TestPart {
  const char* name;
  const char* parent;
  glm::vec3 bone;  // world position of the bone's origin (its joint) standing at the origin
  ColliderShape::Kind kind;
  glm::vec3 size;  // box: half-extents; sphere: radius in x; capsule: radius, height
  glm::vec3 center;
  float mass;
  float flexLow, flexHigh, twist, swing;
  bool hinge;
  float pin;
  float strength;
};

inline constexpr ColliderShape::Kind kTestBox = ColliderShape::Kind::Box;
inline constexpr ColliderShape::Kind kTestSphere = ColliderShape::Kind::Sphere;
inline constexpr ColliderShape::Kind kTestCapsule = ColliderShape::Kind::Capsule;

// Bones have no rotation standing; limbs hang down from their joints. Strengths from the subtrees' inertia.
inline constexpr std::array<TestPart, 11> kTestParts{{
    {"Pelvis", "", {0.0f, 1.0f, 0.0f}, kTestBox, {0.16f, 0.1f, 0.1f}, {0.0f, 0.0f, 0.0f}, 11.0f, 0, 0, 0, 0, false, 1.0f, 0.0f},
    {"Chest", "Pelvis", {0.0f, 1.1f, 0.0f}, kTestBox, {0.17f, 0.2f, 0.1f}, {0.0f, 0.2f, 0.0f}, 18.0f, -30, 60, 20, 20, false, 1.0f, 1650.0f},
    {"Head", "Chest", {0.0f, 1.5f, 0.0f}, kTestSphere, {0.11f, 0.0f, 0.0f}, {0.0f, 0.13f, 0.0f}, 5.0f, -40, 40, 45, 30, false, 0.5f, 97.0f},
    {"UpperArmL", "Chest", {-0.23f, 1.45f, 0.0f}, kTestCapsule, {0.05f, 0.3f, 0.0f}, {0.0f, -0.15f, 0.0f}, 2.5f, -90, 150, 60, 80, false, 0.2f, 162.0f},
    {"LowerArmL", "UpperArmL", {-0.23f, 1.15f, 0.0f}, kTestCapsule, {0.04f, 0.3f, 0.0f}, {0.0f, -0.15f, 0.0f}, 1.5f, -150, 2, 0, 0, true, 0.2f, 23.0f},
    {"UpperArmR", "Chest", {0.23f, 1.45f, 0.0f}, kTestCapsule, {0.05f, 0.3f, 0.0f}, {0.0f, -0.15f, 0.0f}, 2.5f, -90, 150, 60, 80, false, 0.2f, 162.0f},
    {"LowerArmR", "UpperArmR", {0.23f, 1.15f, 0.0f}, kTestCapsule, {0.04f, 0.3f, 0.0f}, {0.0f, -0.15f, 0.0f}, 1.5f, -150, 2, 0, 0, true, 0.2f, 23.0f},
    {"UpperLegL", "Pelvis", {-0.1f, 0.95f, 0.0f}, kTestCapsule, {0.07f, 0.45f, 0.0f}, {0.0f, -0.225f, 0.0f}, 7.5f, -120, 30, 35, 45, false, 0.5f, 836.0f},
    {"LowerLegL", "UpperLegL", {-0.1f, 0.5f, 0.0f}, kTestCapsule, {0.06f, 0.5f, 0.0f}, {0.0f, -0.25f, 0.0f}, 4.5f, -2, 150, 0, 0, true, 0.5f, 114.0f},
    {"UpperLegR", "Pelvis", {0.1f, 0.95f, 0.0f}, kTestCapsule, {0.07f, 0.45f, 0.0f}, {0.0f, -0.225f, 0.0f}, 7.5f, -120, 30, 35, 45, false, 0.5f, 836.0f},
    {"LowerLegR", "UpperLegR", {0.1f, 0.5f, 0.0f}, kTestCapsule, {0.06f, 0.5f, 0.0f}, {0.0f, -0.25f, 0.0f}, 4.5f, -2, 150, 0, 0, true, 0.5f, 114.0f},
}};

/// The test humanoid's "animated" model (a still bone hierarchy that tests move themselves) and its puppet.
struct TestPuppet {
  SceneObject* model = nullptr;
  std::vector<SceneObject*> bones;  // in kTestParts order
  Puppet* puppet = nullptr;         // nullptr when the build failed
};

/// Builds the test humanoid in `scene` standing at `at` (its feet on y = at.y), facing +z, with its puppet on
/// an object of its own named `name`.
inline TestPuppet BuildTestPuppet(Scene& scene, const glm::vec3& at = glm::vec3(0.0f), const char* name = "Puppet") {
  TestPuppet result;
  result.model = &scene.CreateObject(std::string(name) + "Model");
  result.model->SetLocalPosition(at);
  std::vector<MuscleDescription> description;
  for (const TestPart& part : kTestParts) {
    SceneObject* parent = result.model;
    glm::vec3 parentPosition(0.0f);
    for (std::size_t j = 0; j < result.bones.size(); ++j) {
      if (std::string_view(kTestParts[j].name) == part.parent) parent = result.bones[j], parentPosition = kTestParts[j].bone;
    }
    SceneObject& bone = scene.CreateObject(part.name, parent);
    bone.SetLocalPosition(part.bone - parentPosition);
    result.bones.push_back(&bone);

    MuscleDescription muscle;
    muscle.name = part.name;
    muscle.parent = part.parent;
    muscle.target = &bone;
    muscle.shape.kind = part.kind;
    muscle.shape.halfExtents = part.size;
    muscle.shape.radius = part.size.x;
    muscle.shape.height = part.size.y;
    muscle.center = part.center;
    muscle.mass = part.mass;
    muscle.flexLow = part.flexLow;
    muscle.flexHigh = part.flexHigh;
    muscle.twistLimit = part.twist;
    muscle.swingLimit = part.swing;
    muscle.hinge = part.hinge;
    muscle.pinWeight = part.pin;
    muscle.strength = part.strength;
    description.push_back(muscle);
  }
  SceneObject& holder = scene.CreateObject(name);
  Puppet& puppet = holder.AddComponent<Puppet>();
  if (puppet.Build(description, *result.model)) result.puppet = &puppet;
  return result;
}

/// A standing humanoid of 11 muscles, 66 kg and 1.74 m, on a floor at y = 0, with a still "animated" bone
/// hierarchy as its targets (tests move the bones themselves).
class PuppetRig : public PhysicsFixture {
protected:
  static constexpr float kPelvisHeight = 1.0f;
  static constexpr float kHeadHeight = 1.63f;  // the head muscle's centre

  void SetUp() override {
    MakeFloor();
    TestPuppet built = BuildTestPuppet(GetScene());
    model = built.model;
    bones = std::move(built.bones);
    puppet = built.puppet;
    ASSERT_NE(puppet, nullptr);
  }

  PuppetBehaviour& AddBehaviour() { return puppet->Object().AddComponent<PuppetBehaviour>(); }

  Muscle& M(const char* name) { return *puppet->FindMuscle(name); }
  SceneObject& Bone(std::string_view name) {
    for (std::size_t i = 0; i < kTestParts.size(); ++i) {
      if (kTestParts[i].name == name) return *bones[i];
    }
    return *model;
  }

  float RootError() const {
    const Muscle& root = *puppet->Muscles().front();
    return glm::distance(root.Object().Position(), root.TargetPosition());
  }

  /// Degrees between the chest's up and the world's.
  float Tilt() { return Angle(M("Chest").Object().Up(), glm::vec3(0.0f, 1.0f, 0.0f)); }

  bool Sane() const { return MusclesSane(*puppet); }

  bool Upright() {
    return M("Pelvis").Object().Position().y > 0.9f * kPelvisHeight &&
           M("Head").Object().Position().y > 0.9f * kHeadHeight && Tilt() < 15.0f;
  }

  SceneObject* model = nullptr;
  std::vector<SceneObject*> bones;
  Puppet* puppet = nullptr;
};

}  // namespace tumble::test
