#pragma once

#include "content/CharacterWorldTest.h"

#include "content/chicks/ChickTemplate.h"

namespace tumble::test {

/// A chick from the game's template in the character test world.
class ChickCharacterTest : public CharacterWorldTest {
public:
  ChickCharacterTest() : CharacterWorldTest(5) {}

  /// Instantiates a chick over the floor point `(x, 0, z)` at the template's spawn height, steers it with a
  /// ScriptedControl and lets it land for `settle` frames.
  void Spawn(float x = 0.0f, float z = 0.0f, int settle = 30) {
    const Template chick = MakeChickTemplate();
    rig = &GetScene().Instantiate(chick, glm::vec3(x, 0.0f, z) + chick.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    CharacterThirdPerson* spawned = rig->GetComponentInChildren<CharacterThirdPerson>();
    ASSERT_NE(spawned, nullptr);
    Steer(*spawned);
    Step(settle);
  }
};

}  // namespace tumble::test
