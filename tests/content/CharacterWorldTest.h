#pragma once

#include "content/ScriptedControl.h"

#include "content/characters/CharacterLayers.h"
#include "game/characters/CharacterThirdPerson.h"

#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cstdint>

namespace tumble::test {

/// An engine at 1/60 s frames with animation and physics, the characters' layers set up and a 200 m floor
/// on layer 0 whose top is y = 0: the world in which a content test puts one character of a template,
/// steered by a ScriptedControl.
class CharacterWorldTest : public ::testing::Test {
public:  // the case tables' set-up functions reach in too
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit CharacterWorldTest(std::uint32_t seed) : engine(EngineOptions{.seed = seed}) {}

  void SetUp() override {
    SetUpCharacterLayers(physics);
    SceneObject& floor = GetScene().CreateObject("Floor");
    floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
  }

  Scene& GetScene() { return engine.GetScene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }

  /// Makes `steered` the character under test, driven by a new ScriptedControl on its object.
  void Steer(CharacterThirdPerson& steered) {
    character = &steered;
    control = &steered.Object().AddComponent<ScriptedControl>();
    steered.userControl(control);
  }

  SceneObject& Body() const { return character->Object(); }
  RigidBody& RigidBodyOf() const { return *character->Body(); }
  Animator& Model() const { return *rig->GetComponentInChildren<Animator>(); }
  /// Horizontal distance from `from` to the character.
  float FlatDistanceFrom(const glm::vec3& from) const {
    const glm::vec3 d = Body().Position() - from;
    return glm::length(glm::vec2(d.x, d.z));
  }

  Engine engine;
  AnimationSystem animation{engine};
  PhysicsWorld physics{engine};
  SceneObject* rig = nullptr;
  CharacterThirdPerson* character = nullptr;
  ScriptedControl* control = nullptr;
};

}  // namespace tumble::test
