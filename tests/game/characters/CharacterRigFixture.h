#pragma once

#include "game/characters/ActionBase.h"
#include "game/characters/CharacterPuppet.h"
#include "game/characters/CharacterRig.h"
#include "game/characters/UserControlIdle.h"
#include "game/characters/UserControlThirdPerson.h"

#include "engine/Engine.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <gtest/gtest.h>

namespace tumble::test {

/// Reads what a control source keeps protected.
template <class Source>
class Probe : public Source {
public:
  ActionBase* Action() const { return this->actionComponent.Get(); }
  SceneObject* Camera() const { return this->cam.Get(); }
};

/// An engine at 1/60 s frames and a character rig laid out as the templates do: the rig root with its
/// CharacterRig, the puppet behaviour two levels down, the puppet, and the character object (puppet-aware
/// character, idle source, action). The puppet has no muscles: only its weights matter here.
class CharacterRigTest : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    Scene& scene = engine.GetScene();
    Scene::Build build(scene);
    rig = &scene.CreateObject("Rig");
    SceneObject& holder = scene.CreateObject("Behaviour", rig);
    behaviour = &scene.CreateObject("Balance", &holder).AddComponent<PuppetBehaviour>();
    puppet = &scene.CreateObject("Puppet", rig).AddComponent<Puppet>();
    behaviour->SetPuppet(puppet);
    characterObject = &scene.CreateObject("Character", rig);
    idle = &characterObject->AddComponent<Probe<UserControlIdle>>();
    character = &characterObject->AddComponent<CharacterPuppet>();
    action = &AddAction(*characterObject);
    action->Character = character;
    action->Puppet = behaviour;
    rig->AddComponent<CharacterRig>().SetParts({.behaviour = behaviour, .puppet = puppet, .character = character});
  }

  /// The character's action; a fixture may attach a subclass instead.
  virtual ActionBase& AddAction(SceneObject& object) { return object.AddComponent<ActionBase>(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }

  Engine engine;
  SceneObject* rig = nullptr;
  SceneObject* characterObject = nullptr;
  PuppetBehaviour* behaviour = nullptr;
  Puppet* puppet = nullptr;
  Probe<UserControlIdle>* idle = nullptr;
  CharacterPuppet* character = nullptr;
  ActionBase* action = nullptr;
};

}  // namespace tumble::test
