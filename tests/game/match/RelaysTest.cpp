/*
 * Puts each component into a small scene, drives it by stepping frames or by calling its handlers
 * directly, and checks what it passed on, restored or remembered. The base fixture supplies an
 * engine with a physics world. The derived fixture adds a rig whose muscle chain is described in
 * SetUp but not yet built, so its tests call Build first and tag the muscles afterwards. Where a
 * rejected input must leave earlier state alone, the order of the touches inside a test is part of
 * what it proves.
 */
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlIdle.h"
#include "game/match/DispatchEventOnObjectHit.h"
#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/PinWeightChanger.h"
#include "game/match/RememberPlayers.h"

#include "engine/Engine.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RelaysTest : public ::testing::Test {
protected:
  // The physics world is constructed from the engine, so the engine has to be declared first; it
  // is then also destroyed last.
  Engine engine;
  PhysicsWorld physics{engine};
};

TEST_F(RelaysTest, AGoalReportsTheTouchOfItsTargetObjectOnly) {
  struct Case {
    const char* name;
    bool trigger;      // the goal is a trigger zone, else a solid wall
    // The collider stays on the model child in both settings. Moving the body alone shows that a
    // solid contact is judged by the object holding the body, not by the one holding the collider.
    bool bodyOnChild;  // the ball's body sits on its model child, else on the ball object itself
    bool targetIsBall;
    bool callbackSet;
    int expectedHits;
  };
  const Case cases[] = {
      {"ball through a trigger goal", true, false, true, true, 1},
      {"ball with its body on the model, through a trigger", true, true, true, true, 1},
      {"solid contact reports the body's object: its parent is the ball", false, true, true, true, 1},
      {"solid contact with the body on the ball itself: its parent is no target", false, false, true, true, 0},
      {"another target", true, false, false, true, 0},
      {"no callback", true, false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine and world for each case, so that a ball or goal left from the previous one
    // cannot add hits.
    Engine local;
    PhysicsWorld world(local);
    SceneObject& goal = local.GetScene().CreateObject("Goal");
    goal.SetLocalPosition({2.0f, 0.0f, 0.0f});
    auto& zone = goal.AddComponent<BoxCollider>();
    // The near face lies at x = 2 − 0.25 = 1.75. A ball of radius 0.2 leaving the origin at 6
    // units a second reaches it once its centre is at 1.55, after about 16 frames. The 60 frames
    // run below would carry an unhindered ball to x = 6, well past the far face.
    zone.SetSize({0.5f, 2.0f, 2.0f});
    zone.SetTrigger(c.trigger);
    auto& relay = goal.AddComponent<DispatchEventOnObjectHit>();
    SceneObject& ball = local.GetScene().CreateObject("Ball");
    SceneObject& model = local.GetScene().CreateObject("Model", &ball);
    model.AddComponent<SphereCollider>().SetRadius(0.2f);
    RigidBody& body = (c.bodyOnChild ? model : ball).AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({6.0f, 0.0f, 0.0f});
    int hits = 0;
    // The goal stands in as the wrong target, so zero hits come from a mismatch and not from a
    // target left unset.
    relay.TargetObject = c.targetIsBall ? &ball : &goal;
    if (c.callbackSet) relay.TargetObjectHit = [&hits] { ++hits; };
    for (int i = 0; i < 60; ++i) local.RunFrame(kFrame);
    EXPECT_EQ(hits, c.expectedHits);
  }
}

TEST_F(RelaysTest, LostBalanceSpeaksForItsCharacter) {
  SceneObject& characterObject = engine.GetScene().CreateObject("Character");
  characterObject.AddComponent<UserControlIdle>();
  auto& character = characterObject.AddComponent<CharacterThirdPerson>();
  auto& relay = characterObject.AddComponent<DispatchLostBalanceEvent>();
  // The character is not set yet either, so this call has to cope with both gaps at once.
  relay.DispatchEvent();  // no subscriber yet: nothing
  relay.SetCharacter(&character);

  struct Listener {
    std::vector<CharacterThirdPerson*> heard;
    void OnLostBalance(CharacterThirdPerson& who) { heard.push_back(&who); }
  } listener;
  relay.LostBalance.Subscribe<&Listener::OnLostBalance>(listener);
  // Bound to a puppet behaviour's notification, as the templates bind it.
  auto& behaviour = characterObject.AddComponent<PuppetBehaviour>();
  behaviour.LostBalance.Subscribe<&DispatchLostBalanceEvent::DispatchEvent>(relay);
  // One call runs the whole chain: the behaviour's LostBalance calls the relay's DispatchEvent,
  // which raises the relay's own LostBalance with the character it was given. Comparing the full
  // list below checks both who was reported and how often.
  behaviour.Unpin();
  behaviour.Unpin();  // already down: no second notification
  EXPECT_EQ(listener.heard, (std::vector<CharacterThirdPerson*>{&character}));
}

// ToFullWeight stores the current weight before raising it, and a second raise stores again.
// Traced for F, F, O from 0.3: 0.3 is stored and the weight becomes 1, then 1 is stored over 0.3,
// so the restore yields 1. With no raise before it, a restore yields 0.8 whatever the puppet's
// weight was.
TEST_F(RelaysTest, PinWeightChangerKeepsAndRestoresTheWeight) {
  struct Case {
    const char* name;
    std::vector<char> calls;  // 'F' ToFullWeight, 'O' ToOrignWeight
    float start;
    float expected;
  };
  const Case cases[] = {
      {"restore before any raise", {'O'}, 0.3f, 0.8f},
      {"raise", {'F'}, 0.3f, 1.0f},
      {"raise then restore", {'F', 'O'}, 0.3f, 0.3f},
      {"two raises keep the full weight", {'F', 'F', 'O'}, 0.3f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one engine, but each has its own puppet and changer, so no stored weight
    // carries over to the next case.
    SceneObject& object = engine.GetScene().CreateObject("Puppet");
    auto& puppet = object.AddComponent<Puppet>();
    puppet.SetPinWeight(c.start);
    auto& changer = object.AddComponent<PinWeightChanger>();
    changer.SetPuppet(&puppet);
    for (char call : c.calls) call == 'F' ? changer.ToFullWeight() : changer.ToOrignWeight();
    EXPECT_FLOAT_EQ(puppet.PinWeight(), c.expected);
  }
}

/// A rig with a puppet whose muscles form one chain of six, root first, tagged as characters' muscles are.
class RememberPlayersTest : public RelaysTest {
protected:
  void SetUp() override {
    Scene& scene = engine.GetScene();
    // Stays open until SetUp returns, so that the components are added and linked, SetParts
    // included, within one build scope.
    Scene::Build build(scene);
    SceneObject& rig = scene.CreateObject("Rig");
    scene.CreateObject("Behaviour", &rig);
    SceneObject& puppetObject = scene.CreateObject("Puppet", &rig);
    SceneObject& characterObject = scene.CreateObject("Character", &rig);
    characterObject.AddComponent<UserControlIdle>();
    character = &characterObject.AddComponent<CharacterThirdPerson>();
    model = &scene.CreateObject("Model", &characterObject);
    SceneObject* bone = model;
    for (int i = 0; i < 6; ++i) {
      bone = &scene.CreateObject("Bone" + std::to_string(i), bone);
      // The first bone sits 3 above the model and each later one 0.3 above its parent, which puts
      // the sixth at 3 + 5 × 0.3 = 4.5. Spheres of radius 0.1 therefore leave a gap of 0.1 between
      // neighbours.
      bone->SetLocalPosition({0.0f, i == 0 ? 3.0f : 0.3f, 0.0f});
      MuscleDescription muscle;
      muscle.name = "Muscle" + std::to_string(i);
      // Parents are linked by name, so the names must follow the same numbering. Muscle5 is five
      // steps from the root, one more than the credit limit tested below.
      muscle.parent = i == 0 ? "" : "Muscle" + std::to_string(i - 1);
      muscle.target = bone;
      muscle.shape.kind = ColliderShape::Kind::Sphere;
      muscle.shape.radius = 0.1f;
      descriptions.push_back(muscle);
    }
    puppet = &puppetObject.AddComponent<Puppet>();
    // Ties the puppet to its character. The ball is never handed the character itself, so a credit
    // has to be found from the touched muscle.
    rig.AddComponent<CharacterRig>().SetParts({.puppet = puppet, .character = character});
    ball = &scene.CreateObject("Ball").AddComponent<RememberPlayers>();
  }

  /// Reports a touch of `object` to the ball, as a contact begin would.
  void Touch(SceneObject& object) {
    // Calling the handler directly needs no physics step; the touched object is the one field
    // filled in.
    Contact contact;
    contact.otherObject = &object;
    ball->OnContactBegin(contact);
  }

  std::vector<MuscleDescription> descriptions;
  SceneObject* model = nullptr;
  Puppet* puppet = nullptr;
  CharacterThirdPerson* character = nullptr;
  RememberPlayers* ball = nullptr;
};

TEST_F(RememberPlayersTest, CreditsMusclesUpToFourJointsFromTheRoot) {
  ASSERT_TRUE(puppet->Build(descriptions, *model));
  for (Muscle* muscle : puppet->Muscles()) muscle->Object().SetTag("Player");
  const auto muscles = puppet->Muscles();
  ASSERT_EQ(muscles.size(), 6u);
  // The rejected touch must come first, while nothing is remembered. After a credit, a rejection
  // would leave the same character in place and prove nothing. From muscle 5 the five tests cover
  // 5, 4, 3, 2 and 1, one short of the root.
  Touch(muscles[5]->Object());  // five joints out: not credited
  EXPECT_EQ(ball->LastTouched(), nullptr);
  Touch(muscles[4]->Object());  // four joints out: the fifth test reaches the root
  EXPECT_EQ(ball->LastTouched(), character);
}

TEST_F(RememberPlayersTest, MissingPiecesLeaveTheLastCharacterAlone) {
  ASSERT_TRUE(puppet->Build(descriptions, *model));
  const auto muscles = puppet->Muscles();
  Touch(muscles[0]->Object());  // not tagged "Player"
  EXPECT_EQ(ball->LastTouched(), nullptr);
  muscles[0]->Object().SetTag("Player");
  Touch(muscles[0]->Object());  // the root muscle: credited in the first test
  EXPECT_EQ(ball->LastTouched(), character);

  // Touched after a credit on purpose: a failed lookup must keep the remembered character, not
  // reset it to null.
  SceneObject& stranger = engine.GetScene().CreateObject("Stranger");
  stranger.SetTag("Player");  // tagged, but no muscle
  Touch(stranger);
  EXPECT_EQ(ball->LastTouched(), character);
}

}  // namespace
}  // namespace tumble
