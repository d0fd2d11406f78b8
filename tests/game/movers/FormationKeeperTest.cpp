/*
 * Drives a keeper and its line of movers through whole frames and checks where each member is
 * sent. The first member leads and moves freely; each later one is given a place one unit behind
 * its predecessor, along the recorded heading. The tests change the line by moving its lead,
 * removing a member or destroying an object, then let frames run so that the keeper can recompute
 * its targets.
 */
#include "game/movers/FormationKeeper.h"
#include "game/movers/StraightMovement.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A keeper with a line of straight movers standing one behind the other along −z, all heading +z.
class FormationKeeperTest : public ::testing::Test {
protected:
  void Line(int count) {
    for (int i = 0; i < count; ++i) {
      SceneObject& object = engine.GetScene().CreateObject("Chick");
      // Members start at z = 0, −1, −2, already one gap apart, so an untouched line is in
      // formation from the start.
      object.SetPosition({0.0f, 0.0f, -static_cast<float>(i)});
      movers.push_back(&object.AddComponent<StraightMovement>());
      keeper.AddMember(object);
    }
    engine.RunFrame(kFrame);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  // Indexes the movers in the order they were created, not the keeper's members. After a removal,
  // At(2) is still the third object although it is now the second member.
  glm::vec3 At(int i) const { return movers[static_cast<std::size_t>(i)]->Object().Position(); }

  // The keeper's initializer creates its object in this engine's scene, so the engine must be
  // declared before it.
  Engine engine;
  FormationKeeper& keeper = engine.GetScene().CreateObject("Formation").AddComponent<FormationKeeper>();
  std::vector<StraightMovement*> movers;
};

TEST_F(FormationKeeperTest, FollowersKeepTheGapBehindTheLeadersRecordedHeading) {
  Line(3);
  EXPECT_EQ(keeper.GetLead()->Movement(), movers[0]);
  movers[0]->MoveTo({10.0f, 0.0f, 0.0f});
  // Three seconds of travel. The checks compare neighbours with each other, so they hold whether
  // or not the lead has arrived.
  Run(180);
  // The lead went +x: each follower ends a gap behind the one before it along that heading.
  EXPECT_LT(glm::distance(At(1), At(0) - glm::vec3(1.0f, 0.0f, 0.0f)), 0.15f);
  EXPECT_LT(glm::distance(At(2), At(1) - glm::vec3(1.0f, 0.0f, 0.0f)), 0.15f);
  EXPECT_LT(glm::distance(keeper.GetNextEmptyPosition(), At(2) - glm::vec3(1.0f, 0.0f, 0.0f)), 1e-4f);
  EXPECT_GT(movers[1]->Object().Forward().x, 0.9f) << "a follower faces the one before it";
}

TEST_F(FormationKeeperTest, AStillLineKeepsItsTargetsAndALoneLeadMovesNothing) {
  Line(2);
  Run(30);
  // Taken after half a second of settling; the later comparison is exact, so even a slight drift
  // of the target would fail it.
  const glm::vec3 target = keeper.Members()[1].TargetPosition();
  Run(30);
  EXPECT_EQ(keeper.Members()[1].TargetPosition(), target);
  EXPECT_FALSE(movers[1]->IsMoving()) << "the repeated destination is ignored once there";

  FormationKeeper& lone = engine.GetScene().CreateObject("Lone").AddComponent<FormationKeeper>();
  SceneObject& solo = engine.GetScene().CreateObject("Solo");
  solo.SetPosition({5.0f, 0.0f, 5.0f});
  lone.AddMember(solo.AddComponent<StraightMovement>().Object());
  Run(30);
  EXPECT_EQ(solo.Position(), glm::vec3(5.0f, 0.0f, 5.0f));
  EXPECT_EQ(lone.Members()[0].TargetPosition(), solo.Position());
}

TEST_F(FormationKeeperTest, RemovingAMiddleMemberClosesUpBehindItsPredecessor) {
  Line(3);
  keeper.RemoveMember(movers[1]->Object());
  ASSERT_EQ(keeper.Members().size(), 2u);
  EXPECT_FALSE(movers[1]->IsMoving()) << "a member taken out is stopped";
  // The new target is worked out in the next frame. The former third member, at z = −2, now
  // belongs at z = −1 behind the lead.
  engine.RunFrame(kFrame);
  EXPECT_LT(glm::distance(keeper.Members()[1].TargetPosition(), At(0) - glm::vec3(0.0f, 0.0f, 1.0f)), 1e-4f);
  Run(60);
  EXPECT_LT(glm::distance(At(2), glm::vec3(0.0f, 0.0f, -1.0f)), 0.15f);
  // Removing an object that was never a member must leave the line as it is.
  keeper.RemoveMember(engine.GetScene().CreateObject("Stranger"));
  EXPECT_EQ(keeper.Members().size(), 2u);
}

TEST_F(FormationKeeperTest, AnObjectWithoutAMoverIsRefusedWithAWarningAndAnEmptyLineHasNoPlace) {
  EXPECT_EQ(keeper.GetNextEmptyPosition(), glm::vec3(0.0f));
  EXPECT_EQ(keeper.GetLead(), nullptr);
  keeper.Object().SetPosition({3.0f, 0.0f, 3.0f});
  EXPECT_EQ(keeper.GetNextEmptyPosition(), glm::vec3(0.0f)) << "zero, not the keeper's own position";
  LogCapture log;
  keeper.AddMember(engine.GetScene().CreateObject("Rock"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Member added in formation group without movement component"));
  EXPECT_TRUE(keeper.Members().empty());
}

TEST_F(FormationKeeperTest, AMemberWhoseObjectIsDestroyedLeavesTheLine) {
  Line(3);
  movers[1]->Object().Destroy();
  // RemoveMember is not called here: the keeper has to drop the destroyed member by itself within
  // these frames. From here on movers[1] must not be followed, which rules out At(1).
  Run(2);
  ASSERT_EQ(keeper.Members().size(), 2u);
  EXPECT_EQ(keeper.Members()[1].Movement(), movers[2]);
}

}  // namespace
}  // namespace tumble::test
