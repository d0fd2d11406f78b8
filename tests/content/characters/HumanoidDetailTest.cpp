// The puppets' level of detail with the game's humanoid: its layers, its capsule, its clips and its action.

#include "HumanoidCharacterFixture.h"

#include "game/characters/ActionBase.h"

#include "engine/Math.h"
#include "engine/Subscription.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"

#include <glm/geometric.hpp>

namespace tumble::test {
namespace {

class HumanoidDetailTest : public HumanoidCharacterTest {
protected:
  Puppet& GetPuppet() const { return *parts->GetPuppet(); }
};

// Both cases put one humanoid alone in the scene, so nothing but its own dash can end the
// simplified mode.
TEST_F(HumanoidDetailTest, StandingOrRunningAloneItGoesKinematicAndItsOwnActionWakesIt) {
  struct Case {
    const char* name;
    glm::vec3 move;
  };
  for (const Case& c : {Case{"Idle", glm::vec3(0.0f)}, Case{"Running", {0.0f, 0.0f, 1.0f}}}) {
    SCOPED_TRACE(c.name);
    Spawn(glm::vec3(c.move == glm::vec3(0.0f) ? 0.0f : 20.0f, 0.0f, -50.0f));
    control->state.move = c.move;
    Step(60);
    // Its own capsule overlaps the muscles all the time, and does not count: it cannot touch them.
    EXPECT_TRUE(GetPuppet().IsSimplified());
    ActionBase* action = character->Object().GetComponent<ActionBase>();
    ASSERT_NE(action, nullptr);
    action->Act();
    // Nothing is stepped between Act and this check: the puppet has to leave the simplified mode
    // within the call itself.
    EXPECT_FALSE(GetPuppet().IsSimplified()) << "the dash acts through the ragdoll from its first step";
    // The limit of 60 frames keeps a dash that never ends from hanging the test; the check after
    // the loop then reports it.
    for (int frame = 0; frame < 60 && action->InAction(); ++frame) {
      Step();
      // Also checked after the step in which the action ends, so the puppet may not turn kinematic
      // in that same frame.
      EXPECT_FALSE(GetPuppet().IsSimplified()) << "frame " << frame;
    }
    EXPECT_FALSE(action->InAction());
    Step(60);
    EXPECT_TRUE(GetPuppet().IsSimplified()) << "kinematic again once the dash is over";
    EXPECT_EQ(Behaviour().GetState(), PuppetBehaviour::State::Puppet);
    // The rig is removed and a frame run before the next case, which spawns its own humanoid in
    // the same scene.
    rig->Destroy();
    Step();
  }
}

/// Remembers the first frame in which a muscle of one puppet touched a muscle of another.
class Meeting {
public:
  // Keeps a reference to the caller's frame counter, not a copy, so a contact during a step is
  // stamped with the frame being run. The counter has to outlive this object.
  Meeting(Puppet& watched, const Puppet& other, const int& frames) : otherHolder(&other.Object()), frame(frames) {
    contacts.Set<&Meeting::OnContact>(watched, &Puppet::MuscleContact, *this);
  }
  int First() const { return first; }

private:
  void OnContact(Muscle& /*muscle*/, const Contact& contact) {
    // The muscles hang directly under their puppet's object, so the parent of the touched body
    // tells whose it is. The other character's capsule has a different parent and does not count.
    // Once a frame is stored, later contacts leave it alone.
    if (first < 0 && contact.otherBody != nullptr && contact.otherBody->Object().Parent() == otherHolder) first = frame;
  }

  const SceneObject* otherHolder;
  const int& frame;
  Subscription<Puppet, Muscle&, const Contact&> contacts;
  int first = -1;
};

TEST_F(HumanoidDetailTest, TwoHumanoidsRunningIntoEachOtherAreBothActiveBeforeTheirLimbsMeet) {
  Spawn({0.0f, 0.0f, 0.0f}, 60);
  SceneObject& otherRig =
      GetScene().Instantiate(MakeHumanoidTemplate(HumanoidLook{}), {0.3f, 0.0f, 6.0f}, Euler(0.0f, 180.0f, 0.0f));
  auto* otherParts = otherRig.GetComponent<HumanoidRig>();
  ASSERT_NE(otherParts, nullptr);
  CharacterThirdPerson& other = *otherParts->Character();
  auto& otherControl = other.Object().AddComponent<ScriptedControl>();
  // The second humanoid needs its own control, because the fixture's control steers just the one
  // from Spawn.
  other.userControl(&otherControl);
  Step(60);
  Puppet& mine = GetPuppet();
  Puppet& theirs = *otherParts->GetPuppet();
  // Both have to start simplified, or the frames of activation recorded below would prove nothing.
  ASSERT_TRUE(mine.IsSimplified());
  ASSERT_TRUE(theirs.IsSimplified());

  int frame = 0;
  const Meeting meeting(mine, theirs, frame);
  control->state.move = {0.0f, 0.0f, 1.0f};
  otherControl.state.move = {0.0f, 0.0f, -1.0f};
  int mineActive = -1;
  int theirsActive = -1;
  // The contact and the activations are recorded under the same frame number within one pass of
  // the loop. A puppet that wakes in the frame of the contact gets an equal number and fails the
  // strict comparison below: with a contact in frame 70 it must be active by frame 69.
  for (; frame < 180 && meeting.First() < 0; ++frame) {
    Step();
    if (mineActive < 0 && !mine.IsSimplified()) mineActive = frame;
    if (theirsActive < 0 && !theirs.IsSimplified()) theirsActive = frame;
  }
  ASSERT_GE(meeting.First(), 0) << "their limbs never met";
  ASSERT_GE(mineActive, 0);
  ASSERT_GE(theirsActive, 0);
  EXPECT_LT(mineActive, meeting.First());
  EXPECT_LT(theirsActive, meeting.First());
  std::printf("limbs met at frame %d; active from frames %d and %d\n", meeting.First(), mineActive, theirsActive);
}

}  // namespace
}  // namespace tumble::test
