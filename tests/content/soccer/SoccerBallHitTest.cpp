// A ball shot at a soccer character standing calm (its puppet kinematic under the level of detail): the
// puppet is simulated again before the ball reaches it, and a hard enough shot knocks it over.

#include "content/CharacterWorldTest.h"

#include "content/soccer/SoccerBalls.h"
#include "content/soccer/SoccerCharacters.h"
#include "game/characters/CharacterRig.h"
#include "game/match/Constants.h"

#include "engine/Resources.h"
#include "engine/Subscription.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <ostream>
#include <string>

namespace tumble::test {
namespace {

struct Shot {
  const char* ball;     // a SoccerBallDesigns name
  float speed;          // m/s, straight at the character's chest
  bool knocksOver;      // a roll leaves it standing, a hard shot fells it
};

void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.ball << " at " << shot.speed << " m/s"; }

/// The first frame in which a muscle of `watched` touched the ball.
class FirstTouch {
public:
  FirstTouch(Puppet& watched, const SceneObject& ballBody, const int& frames) : ball(&ballBody), frame(frames) {
    contacts.Set<&FirstTouch::OnContact>(watched, &Puppet::MuscleContact, *this);
  }
  int Frame() const { return first; }

private:
  void OnContact(Muscle& /*muscle*/, const Contact& contact) {
    if (first < 0 && contact.otherObject == ball) first = frame;
  }

  const SceneObject* ball;
  const int& frame;
  Subscription<Puppet, Muscle&, const Contact&> contacts;
  int first = -1;
};

class SoccerBallHitTest : public CharacterWorldTest, public ::testing::WithParamInterface<Shot> {
public:
  SoccerBallHitTest() : CharacterWorldTest(5) {}
};

TEST_P(SoccerBallHitTest, TheBallWakesThePuppetBeforeItHitsAndOnlyAHardShotFellsIt) {
  const Shot& shot = GetParam();
  Resources& resources = engine.GetResources();
  RegisterSoccerCharacterTemplates(resources);
  RegisterSoccerBallTemplates(resources);
  const Template* player = resources.Load(SoccerCharacterPath(SoccerCharacterDesigns().front().name));
  const Template* look = resources.Load(SoccerBallPath(shot.ball));
  ASSERT_NE(player, nullptr);
  ASSERT_NE(look, nullptr);
  rig = &GetScene().Instantiate(*player, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const CharacterRig* parts = CharacterRig::Of(*rig);
  ASSERT_NE(parts, nullptr);
  Steer(*parts->Character());
  Step(60);
  Puppet& puppet = *parts->GetPuppet();
  ASSERT_TRUE(puppet.IsSimplified()) << "standing alone it goes kinematic";

  // The ball as the match makes it: a body on the muscles' layer with the look as its child.
  SceneObject& ball = GetScene().CreateObject("SoccerBall");
  ball.SetLayer(Constants::LayerRagdoll);
  ball.SetPosition({0.0f, 1.0f, 6.0f});
  auto& body = ball.AddComponent<RigidBody>();
  body.SetDetection(CollisionDetection::Continuous);
  body.SetUseGravity(false);  // straight at the chest, whatever the speed
  GetScene().Instantiate(*look, &ball);
  for (const SoccerBallDesign& design : SoccerBallDesigns()) {
    if (design.name == shot.ball) body.SetMass(design.mass);
  }
  body.SetVelocity({0.0f, 0.0f, -shot.speed});

  int frame = 0;
  const FirstTouch touch(puppet, ball, frame);
  int active = -1;
  bool fell = false;
  for (; frame < 120; ++frame) {
    Step();
    if (active < 0 && !puppet.IsSimplified()) active = frame;
    fell = fell || !character->IsStanding();
  }
  ASSERT_GE(touch.Frame(), 0) << "the ball never touched the puppet";
  ASSERT_GE(active, 0);
  EXPECT_LT(active, touch.Frame()) << "simulated before the ball arrives";
  EXPECT_EQ(fell, shot.knocksOver);
}

INSTANTIATE_TEST_SUITE_P(Shots, SoccerBallHitTest,
                         ::testing::Values(Shot{"Classic", 3.0f, false}, Shot{"Classic", 14.0f, true},
                                           Shot{"Medicine", 8.0f, true}));

}  // namespace
}  // namespace tumble::test
