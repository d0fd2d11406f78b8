/*
 * Tests how characters take over control sources and how the rig's character gathers root motion.
 * Writing a source through userControl links it to that character and its action, while writing
 * null returns the character to the source on its own object. The link tests pass one source among
 * three characters; the rig tests call Move while pinned and after Unpin, then read the
 * accumulated position and rotation.
 */
#include "game/characters/CharacterRigFixture.h"

#include "game/characters/CharacterThirdPerson.h"

#include "engine/Math.h"

#include <array>

namespace tumble::test {
namespace {

// Two more characters beside the rig's, and one source that they pass around.
class CharacterLinkTest : public CharacterRigTest {
protected:
  void SetUp() override {
    CharacterRigTest::SetUp();
    Scene& scene = engine.GetScene();
    Scene::Build build(scene);
    SceneObject& a = scene.CreateObject("A");
    idleA = &a.AddComponent<Probe<UserControlIdle>>();
    characterA = &a.AddComponent<CharacterThirdPerson>();
    actionA = &a.AddComponent<ActionBase>();
    SceneObject& b = scene.CreateObject("B");
    b.AddComponent<Probe<UserControlIdle>>();
    characterB = &b.AddComponent<CharacterThirdPerson>();
    actionB = &b.AddComponent<ActionBase>();
    // Has no action, so that taking the source must clear the action the previous character left
    // in it.
    SceneObject& c = scene.CreateObject("NoAction");
    c.AddComponent<UserControlIdle>();
    characterC = &c.AddComponent<CharacterThirdPerson>();
    source = &scene.CreateObject("Source").AddComponent<Probe<UserControlThirdPerson>>();
  }

  Probe<UserControlIdle>* idleA = nullptr;
  CharacterThirdPerson* characterA = nullptr;
  CharacterThirdPerson* characterB = nullptr;
  CharacterThirdPerson* characterC = nullptr;
  ActionBase* actionA = nullptr;
  ActionBase* actionB = nullptr;
  Probe<UserControlThirdPerson>* source = nullptr;
};

TEST_F(CharacterLinkTest, CreationTakesOwnSourceWithoutLinkingIt) {
  EXPECT_EQ(characterA->userControl(), idleA);
  EXPECT_EQ(idleA->LinkedCharacter(), nullptr);
}

TEST_F(CharacterLinkTest, LastWriterOwnsTheSourceAndEarlierLinksStay) {
  struct Write {
    const char* name;
    CharacterThirdPerson* character;
    bool none;  // write none instead of the shared source
    CharacterThirdPerson* expectSourceLinked;
    ActionBase* expectSourceAction;
    UserControlThirdPerson* expectAControl;
  };
  // The rows share state, so their order matters: each starts from the links the one before left.
  // In the third, A returns to idleA, yet the source stays with B, which wrote it last. In the
  // fourth, the source's action becomes null instead of staying actionB.
  const std::array<Write, 4> writes{{
      {"A takes it", characterA, false, characterA, actionA, source},
      {"then B takes it", characterB, false, characterB, actionB, source},
      {"A writes none", characterA, true, characterB, actionB, idleA},
      {"a character without action takes it", characterC, false, characterC, nullptr, idleA},
  }};
  for (const Write& write : writes) {
    SCOPED_TRACE(write.name);
    write.character->userControl(write.none ? nullptr : source);
    EXPECT_EQ(source->LinkedCharacter(), write.expectSourceLinked);
    EXPECT_EQ(source->Action(), write.expectSourceAction);
    EXPECT_EQ(characterA->userControl(), write.expectAControl);
  }
  // Creation left idleA unlinked; the link comes from the third row, where writing none made A
  // fall back to it.
  EXPECT_EQ(idleA->LinkedCharacter(), characterA);
  EXPECT_EQ(idleA->Action(), actionA);
  EXPECT_EQ(characterB->userControl(), source);  // B never let go of it
}

TEST_F(CharacterLinkTest, WritingNoneStopsTheCharacter) {
  characterA->userControl(source);
  // Puts input into idleA while `source` is in control. If it survived the fallback, the character
  // would start moving on this old input.
  idleA->state.move = {1.0f, 0.0f, 0.0f};
  idleA->state.action = true;
  characterA->userControl(nullptr);
  Step();
  UserControlThirdPerson* control = characterA->userControl();
  ASSERT_EQ(control, idleA);
  EXPECT_EQ(control->state.move, glm::vec3(0.0f));
  EXPECT_FALSE(control->state.action);
}

TEST_F(CharacterLinkTest, NoSourceToFallBackTo) {
  // The object carries no control source, so creation finds none and writing null has nothing to
  // fall back to.
  CharacterThirdPerson& lone = engine.GetScene().CreateObject("Lone").AddComponent<CharacterThirdPerson>();
  EXPECT_EQ(lone.userControl(), nullptr);
  lone.userControl(nullptr);
  EXPECT_EQ(lone.userControl(), nullptr);
}

TEST_F(CharacterRigTest, OnGroundFromFirstActivation) {
  // The setup has built the rig but has not run a frame yet; the first Step makes the difference.
  EXPECT_FALSE(character->onGround());
  Step();
  EXPECT_TRUE(character->onGround());
}

TEST_F(CharacterRigTest, MoveAccumulatesRootMotionWhilePinned) {
  Step();
  ASSERT_EQ(character->puppet(), behaviour);
  const glm::quat turn = Euler(0.0f, 10.0f, 0.0f);
  // Two calls without a frame between them must add up: x is 0.1 + 0.1, z is 0.2 + 0, and two
  // turns of 10 about y make 20.
  character->Move({0.1f, 0.0f, 0.2f}, turn);
  character->Move({0.1f, 0.0f, 0.0f}, turn);
  EXPECT_NEAR(character->FixedDeltaPosition().x, 0.2f, 1e-6f);
  EXPECT_NEAR(character->FixedDeltaPosition().z, 0.2f, 1e-6f);
  const glm::quat expected = Euler(0.0f, 20.0f, 0.0f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; abs
  // accepts both.
  EXPECT_NEAR(std::abs(glm::dot(character->FixedDeltaRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(CharacterRigTest, MoveWhileKnockedOverDropsRootMotionAndStopsTheSource) {
  character->userControl(nullptr);
  Step();
  behaviour->Unpin();
  // Set after the last frame, so the zero read below can only come from Move and not from an
  // update of the source.
  idle->state.move = {0.0f, 0.0f, 1.0f};
  character->Move({0.3f, 0.0f, 0.3f}, Euler(0.0f, 30.0f, 0.0f));
  EXPECT_EQ(character->FixedDeltaPosition(), glm::vec3(0.0f));
  // The constructor takes w first, so this is the identity: none of the turn of 30 was kept.
  EXPECT_EQ(character->FixedDeltaRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(idle->state.move, glm::vec3(0.0f));
}

}  // namespace
}  // namespace tumble::test
