/*
 * Checks the gauge that shows how many chicks a player has. ReadGauge turns it into a string with
 * "o" for a filled cell, "." for an empty one and "+bull" when the icon shows, so a whole state is
 * compared at once. Most tests link the gauge to a silent manager and raise its counter event by
 * hand with a table of characters and counts. The last one drives the gauge through an interface
 * manager in a real match.
 */
#include "game/ui/GuageView.h"

#include "game/match/ChickMatchRig.h"
#include "game/ui/ViewRig.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

TEST(GuageViewTest, StartsEmptyWithTheIconHiddenAndShowsTheHumanPlayersCountOnly) {
  struct Case {
    const char* name;
    int cells;
    std::vector<std::pair<bool, std::int32_t>> table;  // (IsPlayer, count) in the table's order
    std::string expected;
  };
  // The icon depends on the count reaching the number of cells, not on a fixed three: 3 of 4 gives
  // "ooo." without the bull, while 5 of 3 fills the cells and goes no further.
  const std::vector<Case> cases{
      {"no chick yet", 3, {{true, 0}}, "..."},
      {"one chick", 3, {{true, 1}}, "o.."},
      {"two chicks", 3, {{true, 2}}, "oo."},
      {"three of three cells: the bull", 3, {{true, 3}}, "ooo+bull"},
      {"more than the cells", 3, {{true, 5}}, "ooo+bull"},
      {"the player after computer characters, who count for nothing", 3, {{false, 3}, {false, 1}, {true, 1}}, "o.."},
      {"only the first player entry counts", 3, {{true, 1}, {true, 3}}, "o.."},
      {"four cells: three chicks are not full", 4, {{true, 3}}, "ooo."},
      {"no entry for the player changes nothing", 3, {{false, 2}}, "..."},
      {"an empty table changes nothing", 3, {}, "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& scene = engine.GetScene();
    LevelManager& manager = MakeSilentManager(scene);
    GuageView& gauge = MakeGauge(scene, c.cells);
    EXPECT_EQ(ReadGauge(gauge), std::string(static_cast<std::size_t>(c.cells), '.')) << "on creation";
    gauge.LinkPlayer(manager);
    EXPECT_EQ(ReadGauge(gauge), std::string(static_cast<std::size_t>(c.cells), '.')) << "linking draws nothing";
    LevelManager::CharacterCounters table;
    for (const auto& [isPlayer, count] : c.table) table.emplace_back(&MakeStandIn(scene, "C", isPlayer), count);
    manager.ChickCounterChanged.Raise(table);
    EXPECT_EQ(ReadGauge(gauge), c.expected);
  }
}

// With several local players each gauge follows its own character, whichever humans come before it.
TEST(GuageViewTest, AGaugeGivenACharacterFollowsThatOneOnly) {
  Engine engine;
  Scene& scene = engine.GetScene();
  LevelManager& manager = MakeSilentManager(scene);
  CharacterThirdPerson& p1 = MakeStandIn(scene, "P1", true);
  CharacterThirdPerson& p2 = MakeStandIn(scene, "P2", true);
  GuageView& first = MakeGauge(scene, 3);
  GuageView& second = MakeGauge(scene, 3);
  first.Character = &p1;
  second.Character = &p2;
  first.LinkPlayer(manager);
  second.LinkPlayer(manager);
  // Both characters are human and P1 comes first. By the rule for a gauge without a character, the
  // second gauge would show P1's "o.." here.
  manager.ChickCounterChanged.Raise({{&p1, 1}, {&p2, 3}});
  EXPECT_EQ(ReadGauge(first), "o..");
  EXPECT_EQ(ReadGauge(second), "ooo+bull");
}

TEST(GuageViewTest, ATableWithoutThePlayerLeavesAFullGaugeAsItIs) {
  Engine engine;
  Scene& scene = engine.GetScene();
  LevelManager& manager = MakeSilentManager(scene);
  GuageView& gauge = MakeGauge(scene, 3);
  gauge.LinkPlayer(manager);
  CharacterThirdPerson& me = MakeStandIn(scene, "Me", true);
  CharacterThirdPerson& ada = MakeStandIn(scene, "Ada", false);
  manager.ChickCounterChanged.Raise({{&me, 3}});
  // A table without the player's entry is not a count of zero, so the full gauge must not be
  // emptied.
  manager.ChickCounterChanged.Raise({{&ada, 0}});
  EXPECT_EQ(ReadGauge(gauge), "ooo+bull");
}

TEST(GuageViewTest, LinkingSubscribesOnceAndUnlinkingOrDestroyingStopsTheUpdates) {
  Engine engine;
  Scene& scene = engine.GetScene();
  LevelManager& manager = MakeSilentManager(scene);
  GuageView& gauge = MakeGauge(scene, 3);
  CharacterThirdPerson& me = MakeStandIn(scene, "Me", true);
  gauge.LinkPlayer(manager);
  // Linked twice on purpose. With two subscriptions the gauge would be updated twice per event,
  // and one unlink might leave it listening.
  gauge.LinkPlayer(manager);
  EXPECT_EQ(manager.ChickCounterChanged.SubscriberCount(), 1u);
  gauge.UnlinkPlayer(manager);
  manager.ChickCounterChanged.Raise({{&me, 2}});
  EXPECT_EQ(ReadGauge(gauge), "...") << "unlinked";

  // Linked again so that destroying the gauge has a subscription to remove.
  gauge.LinkPlayer(manager);
  gauge.Object().Destroy();
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(manager.ChickCounterChanged.SubscriberCount(), 0u) << "a destroyed gauge stops listening";
}

TEST(GuageViewTest, ThroughAMatchTheGaugeFillsPerChickShowsTheBullWhileOwnedAndEmptiesWhenItIsLost) {
  ChickMatch match;
  Scene& scene = match.engine.GetScene();
  GuageView& gauge = MakeGauge(scene, 3);
  AddUIManager(scene, match.manager, {.gauge = &gauge});
  ASSERT_TRUE(match.Play());
  // If play starts with the human holding the bull, it goes to a computer character first, so that
  // the gauge can be filled from empty.
  if (match.Owner() == &match.Human()) {
    ASSERT_TRUE(match.MakeOwner(match.ComputerCharacter()));
  }
  EXPECT_EQ(ReadGauge(gauge), "...");

  const char* const afterMeal[] = {"o..", "oo.", "ooo+bull"};
  for (const char* expected : afterMeal) {
    SCOPED_TRACE(expected);
    ASSERT_TRUE(match.FeedByEvent(match.Human()));
    EXPECT_EQ(ReadGauge(gauge), expected);
  }
  // The third chick has also made the human the owner, so the icon stands for real ownership and
  // the takeover below takes something away.
  ASSERT_EQ(match.Owner(), &match.Human());

  ASSERT_TRUE(match.MakeOwner(match.ComputerCharacter()));
  EXPECT_EQ(ReadGauge(gauge), "...") << "losing the bull sets the player's count to 0";
}

}  // namespace
}  // namespace tumble::test
