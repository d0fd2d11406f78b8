#pragma once

#include "content/ScriptedControl.h"

#include "content/chicks/ChickTemplate.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"

#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace tumble::test {

/// An engine at 1/60 s frames with animation and physics, a floor on layer 0 whose top is y = 0, and chicks
/// from the game's template steered by a ScriptedControl.
class ChickCharacterTest : public ::testing::Test {
public:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    SceneObject& floor = GetScene().CreateObject("Floor");
    floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
  }

  Scene& GetScene() { return engine.GetScene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }

  /// Instantiates a chick over the floor point `(x, 0, z)` at the template's spawn height, links a
  /// ScriptedControl and lets it land for `settle` frames.
  void Spawn(float x = 0.0f, float z = 0.0f, int settle = 30) {
    const Template chick = MakeChickTemplate();
    rig = &GetScene().Instantiate(chick, glm::vec3(x, 0.0f, z) + chick.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    character = rig->GetComponentInChildren<CharacterThirdPerson>();
    ASSERT_NE(character, nullptr);
    control = &Body().AddComponent<ScriptedControl>();
    character->userControl(control);
    Step(settle);
  }

  SceneObject& Body() const { return character->Object(); }
  RigidBody& RigidBodyOf() const { return *character->Body(); }
  Animator& Model() const { return *rig->GetComponentInChildren<Animator>(); }
  /// Horizontal distance from `from` to the chick.
  float FlatDistanceFrom(const glm::vec3& from) const {
    const glm::vec3 d = Body().Position() - from;
    return glm::length(glm::vec2(d.x, d.z));
  }

  Engine engine{EngineOptions{.seed = 5}};
  AnimationSystem animation{engine};
  PhysicsWorld physics{engine};
  SceneObject* rig = nullptr;
  CharacterThirdPerson* character = nullptr;
  ScriptedControl* control = nullptr;
};

}  // namespace tumble::test
