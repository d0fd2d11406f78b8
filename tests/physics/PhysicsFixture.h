#pragma once

#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace tumble::test {

/// A static floor in `scene`: a box whose top face is at y = 0, for a test with a world of its own per case.
inline BoxCollider& MakeFloorIn(Scene& scene, float halfSize) {
  SceneObject& floor = scene.CreateObject("Floor");
  floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
  auto& box = floor.AddComponent<BoxCollider>();
  box.SetSize({halfSize * 2.0f, 1.0f, halfSize * 2.0f});
  return box;
}

/// An engine with a physics world, stepped one physics step per 1/60 s frame.
class PhysicsFixture : public ::testing::Test {
protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kStep);
  }
  Scene& GetScene() { return engine.GetScene(); }

  /// A static floor: a box whose top face is at y = 0.
  BoxCollider& MakeFloor(float halfSize = 50.0f) { return MakeFloorIn(GetScene(), halfSize); }

  /// A dynamic sphere of `radius` at `position`.
  RigidBody& MakeBall(const glm::vec3& position, float radius = 0.5f, float mass = 1.0f) {
    SceneObject& ball = GetScene().CreateObject("Ball");
    ball.SetLocalPosition(position);
    ball.AddComponent<SphereCollider>().SetRadius(radius);
    auto& body = ball.AddComponent<RigidBody>();
    body.SetMass(mass);
    return body;
  }

  /// A static box of full edge lengths `size` centred at `position`.
  BoxCollider& MakeWall(const glm::vec3& position, const glm::vec3& size, const char* name = "Wall") {
    SceneObject& wall = GetScene().CreateObject(name);
    wall.SetLocalPosition(position);
    auto& box = wall.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }

  /// A dynamic box of full edge lengths `size` at `position`.
  RigidBody& MakeCrate(const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f), float mass = 1.0f) {
    SceneObject& crate = GetScene().CreateObject("Crate");
    crate.SetLocalPosition(position);
    crate.AddComponent<BoxCollider>().SetSize(size);
    auto& body = crate.AddComponent<RigidBody>();
    body.SetMass(mass);
    return body;
  }

  Engine engine;
  PhysicsWorld physics{engine};
};

}  // namespace tumble::test
