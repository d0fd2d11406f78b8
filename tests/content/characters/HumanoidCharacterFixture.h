#pragma once

#include "content/CharacterWorldTest.h"

#include "content/characters/HumanoidRig.h"
#include "content/characters/HumanoidTemplate.h"
#include "game/characters/CharacterAnimationThirdPerson.h"
#include "game/characters/CharacterPuppet.h"

#include "puppet/PuppetBehaviour.h"

namespace tumble::test {

/// One humanoid from the game's template in the character test world, standing at its spawn point facing +z.
class HumanoidCharacterTest : public CharacterWorldTest {
public:
  HumanoidCharacterTest() : CharacterWorldTest(11) {}

  /// Instantiates the humanoid at `position`, steers it with a ScriptedControl and lets it settle for
  /// `settle` frames.
  void Spawn(const glm::vec3& position = glm::vec3(0.0f), int settle = 30) {
    rig = &GetScene().Instantiate(MakeHumanoidTemplate(HumanoidLook{}), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    parts = rig->GetComponent<HumanoidRig>();
    ASSERT_NE(parts, nullptr);
    auto* puppetCharacter = dynamic_cast<CharacterPuppet*>(parts->Character());
    ASSERT_NE(puppetCharacter, nullptr);
    Steer(*puppetCharacter);
    Step(settle);
  }

  PuppetBehaviour& Behaviour() const { return *parts->Behaviour(); }

  HumanoidRig* parts = nullptr;
};

}  // namespace tumble::test
