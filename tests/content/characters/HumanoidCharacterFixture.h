#pragma once

#include "content/ScriptedControl.h"

#include "content/characters/CharacterLayers.h"
#include "content/characters/HumanoidRig.h"
#include "content/characters/HumanoidTemplate.h"
#include "game/characters/CharacterAnimationThirdPerson.h"
#include "game/characters/CharacterPuppet.h"
#include "game/characters/UserControlThirdPerson.h"

#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "puppet/PuppetBehaviour.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace tumble::test {

/// An engine at 1/60 s frames with animation and physics, a floor on layer 0 and one humanoid character
/// from the game's template, standing at the origin facing +z and steered by a ScriptedControl.
class HumanoidCharacterTest : public ::testing::Test {
public:  // the case tables' set-up functions reach in too
  static constexpr float kFrame = 1.0f / 60.0f;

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

  /// Instantiates the humanoid at `position`, links a ScriptedControl and lets it settle for `settle` frames.
  void Spawn(const glm::vec3& position = glm::vec3(0.0f), int settle = 30) {
    rig = &GetScene().Instantiate(MakeHumanoidTemplate(HumanoidLook{}), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    parts = rig->GetComponent<HumanoidRig>();
    ASSERT_NE(parts, nullptr);
    character = parts->Character()->GetComponent<CharacterPuppet>();
    ASSERT_NE(character, nullptr);
    control = &parts->Character()->AddComponent<ScriptedControl>();
    character->userControl(control);
    Step(settle);
  }

  SceneObject& Body() const { return *parts->Character(); }
  RigidBody& RigidBodyOf() const { return *parts->CharacterBody(); }
  Animator& Model() const { return *parts->ModelAnimator(); }
  PuppetBehaviour& Behaviour() const { return *parts->Behaviour(); }
  /// Horizontal distance from `from` to the character.
  float FlatDistanceFrom(const glm::vec3& from) const {
    const glm::vec3 d = Body().Position() - from;
    return glm::length(glm::vec2(d.x, d.z));
  }

  Engine engine{EngineOptions{.seed = 11}};
  AnimationSystem animation{engine};
  PhysicsWorld physics{engine};
  SceneObject* rig = nullptr;
  HumanoidRig* parts = nullptr;
  CharacterPuppet* character = nullptr;
  ScriptedControl* control = nullptr;
};

}  // namespace tumble::test
