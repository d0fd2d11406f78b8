/*
 * Checks how the leaderboard turns a table of characters and points into rows: the first three of
 * the ranking, then human players ranked lower, then hidden rows. The first test raises the
 * manager's SmashCounterChanged by hand with a prepared table and reads the whole board back. The
 * second follows the subscription itself through repeated, foreign and changed managers and the
 * view's destruction. The last plays a match in which the interface manager starts and stops the
 * tracking, so the same event reaches the view without the test calling it.
 */
#include "game/ui/ScoreView.h"

#include "game/match/ChickMatchRig.h"
#include "game/ui/ViewRig.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

const RowView kHidden{};

// A human below the leaders takes the next free row but keeps the rank of the full ranking. With
// P1 3, P2 0, Ada 2, Bo 1 and Cleo 1 the order is P1, Ada, Bo, Cleo, P2: Cleo, a computer
// character in fourth place, is left out, and P2 fills the fourth row with rank 5.
TEST(ScoreViewTest, RanksByPointsWithTheTableOrderOnTiesAndAddsThePlayersOwnRowBelowTheLeaders) {
  struct Entry {
    const char* name;
    std::int32_t points;
    bool isPlayer = false;
  };
  struct Case {
    const char* name;
    std::vector<Entry> table;  // in the table's order
    // The number of rows the board is built with. The expected list needs as many entries, hidden
    // ones included, because the whole board is compared.
    int rows;
    std::vector<RowView> expected;
  };
  const std::vector<Case> cases{
      {"all at zero: the roster's order, the player first",
       {{"Me", 0, true}, {"Ada", 0}, {"Bo", 0}, {"Cleo", 0}, {"Dex", 0}},
       4,
       {Shown("1", "Me", "00", true), Shown("2", "Ada", "00", false), Shown("3", "Bo", "00", false), kHidden}},
      {"the player fourth: a fourth row with rank 4",
       {{"Me", 1, true}, {"Ada", 3}, {"Bo", 2}, {"Cleo", 2}, {"Dex", 0}},
       4,
       {Shown("1", "Ada", "03", false), Shown("2", "Bo", "02", false), Shown("3", "Cleo", "02", false),
        Shown("4", "Me", "01", true)}},
      {"the player sixth: the fourth row with rank 6, the fifth row hidden",
       {{"Me", 0, true}, {"Ada", 5}, {"Bo", 4}, {"Cleo", 3}, {"Dex", 2}, {"Eli", 1}, {"Fay", 0}},
       5,
       {Shown("1", "Ada", "05", false), Shown("2", "Bo", "04", false), Shown("3", "Cleo", "03", false),
        Shown("6", "Me", "00", true), kHidden}},
      {"the player level with a computer character ranks above it",
       {{"Me", 2, true}, {"Ada", 3}, {"Bo", 2}},
       4,
       {Shown("1", "Ada", "03", false), Shown("2", "Me", "02", true), Shown("3", "Bo", "02", false), kHidden}},
      {"ties keep the table's order, whoever comes first in it",
       {{"Ada", 1}, {"Bo", 1}, {"Cleo", 1}, {"Me", 1, true}},
       4,
       {Shown("1", "Ada", "01", false), Shown("2", "Bo", "01", false), Shown("3", "Cleo", "01", false),
        Shown("4", "Me", "01", true)}},
      {"the player third: no extra row",
       {{"Me", 1, true}, {"Ada", 2}, {"Bo", 2}, {"Cleo", 0}},
       4,
       {Shown("1", "Ada", "02", false), Shown("2", "Bo", "02", false), Shown("3", "Me", "01", true), kHidden}},
      {"three rows: the player outside the top is not shown",
       {{"Me", 0, true}, {"Ada", 1}, {"Bo", 1}, {"Cleo", 1}},
       3,
       {Shown("1", "Ada", "01", false), Shown("2", "Bo", "01", false), Shown("3", "Cleo", "01", false)}},
      {"fewer characters than rows",
       {{"Me", 0, true}, {"Ada", 12}},
       4,
       {Shown("1", "Ada", "12", false), Shown("2", "Me", "00", true), kHidden, kHidden}},
      {"two humans, one among the leaders: both marked, the other below",
       {{"P1", 3, true}, {"P2", 0, true}, {"Ada", 2}, {"Bo", 1}, {"Cleo", 1}},
       7,
       {Shown("1", "P1", "03", true), Shown("2", "Ada", "02", false), Shown("3", "Bo", "01", false),
        Shown("5", "P2", "00", true), kHidden, kHidden, kHidden}},
      {"four humans below the leaders: a row each in ranking order",
       {{"P1", 0, true}, {"P2", 1, true}, {"P3", 0, true}, {"P4", 2, true}, {"Ada", 5}, {"Bo", 4}, {"Cleo", 3}},
       7,
       {Shown("1", "Ada", "05", false), Shown("2", "Bo", "04", false), Shown("3", "Cleo", "03", false),
        Shown("4", "P4", "02", true), Shown("5", "P2", "01", true), Shown("6", "P1", "00", true),
        Shown("7", "P3", "00", true)}},
      {"more humans than rows: as many as fit",
       {{"P1", 0, true}, {"P2", 0, true}, {"Ada", 5}, {"Bo", 4}, {"Cleo", 3}},
       4,
       {Shown("1", "Ada", "05", false), Shown("2", "Bo", "04", false), Shown("3", "Cleo", "03", false),
        Shown("4", "P1", "00", true)}},
      {"no human player: the leaders only",
       {{"Ada", 0}, {"Bo", 2}, {"Cleo", 1}, {"Dex", 3}},
       4,
       {Shown("1", "Dex", "03", false), Shown("2", "Bo", "02", false), Shown("3", "Cleo", "01", false), kHidden}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case, so no row text, character or subscription carries over from
    // the one before.
    Engine engine;
    Scene& scene = engine.GetScene();
    LevelManager& manager = MakeSilentManager(scene);
    ScoreView& view = MakeBoard(scene, c.rows);
    LevelManager::CharacterCounters table;
    for (const Entry& entry : c.table) {
      // Entries go in exactly as listed, since their order is what decides between equal points.
      table.emplace_back(&MakeStandIn(scene, entry.name, entry.isPlayer), entry.points);
    }
    // Tracking has to come before the raise: the event reaches those subscribed at that moment, so
    // the view would miss a table raised earlier.
    view.StartTracking(manager);
    manager.SmashCounterChanged.Raise(table);
    EXPECT_EQ(ReadBoard(view), c.expected);
  }
}

TEST(ScoreViewTest, TrackingSubscribesOnceStopsOnlyForItsManagerAndEndsWithTheView) {
  Engine engine;
  Scene& scene = engine.GetScene();
  LevelManager& manager = MakeSilentManager(scene);
  LevelManager& other = MakeSilentManager(scene);
  ScoreView& view = MakeBoard(scene, 4);
  LevelManager::CharacterCounters table{{&MakeStandIn(scene, "Me", true), 2}, {&MakeStandIn(scene, "Ada", false), 1}};

  view.StartTracking(manager);
  view.StartTracking(manager);
  EXPECT_EQ(manager.SmashCounterChanged.SubscriberCount(), 1u) << "tracking again does not show every change twice";
  view.StopTracking(other);
  EXPECT_EQ(manager.SmashCounterChanged.SubscriberCount(), 1u) << "another manager's stop changes nothing";

  // No StopTracking for the first manager comes in between. The view has to drop the old
  // subscription itself, so one count falls from 1 to 0 as the other rises to 1.
  view.StartTracking(other);
  EXPECT_EQ(manager.SmashCounterChanged.SubscriberCount(), 0u) << "tracking another manager leaves the first";
  EXPECT_EQ(other.SmashCounterChanged.SubscriberCount(), 1u);
  // The counts alone would not show that the new subscription works; a table from the second
  // manager must also reach the first row.
  other.SmashCounterChanged.Raise(table);
  EXPECT_EQ(Read(*view.Scores[0]), Shown("1", "Me", "02", true));

  view.Object().Destroy();
  // The count is read after one more frame, by which time the destruction has been carried out.
  // The manager outlives the view, so a subscription left behind would call into an object that is
  // gone.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(other.SmashCounterChanged.SubscriberCount(), 0u) << "a destroyed view stops listening";
}

TEST(ScoreViewTest, ThroughAMatchRowsHideUntilCountdownShowTheRosterAtZeroFollowMealsAndKeepTheEnd) {
  ChickMatch match({.gameDuration = 12.0f});
  Scene& scene = match.engine.GetScene();
  ScoreView& view = MakeBoard(scene, 4);
  AddUIManager(scene, match.manager, {.leaderboard = &view});
  // Counted once the interface manager is in place but before the countdown, because other parts
  // of the match may listen to the same event. The view's own subscription is then the difference
  // of one.
  const std::size_t othersListening = match.manager->SmashCounterChanged.SubscriberCount();

  match.Frames(1);
  EXPECT_EQ(ReadBoard(view), std::vector<RowView>(4, kHidden)) << "before the countdown";
  match.manager->PlayGame();
  ASSERT_TRUE(match.Announced(GameState::Countdown));
  // The test does not choose the computer characters' names, so it reads them from the match;
  // character 0 is the human, shown as "Me".
  const std::string second = match.Character(1).DisplayName;
  const std::string third = match.Character(2).DisplayName;
  EXPECT_EQ(ReadBoard(view), (std::vector<RowView>{Shown("1", "Me", "00", true), Shown("2", second, "00", false),
                                                   Shown("3", third, "00", false), kHidden}));
  EXPECT_EQ(match.manager->SmashCounterChanged.SubscriberCount(), othersListening + 1);

  ASSERT_TRUE(match.RunUntil(GameState::GamePlay));
  // Three computer characters score one point each on the human player: the player falls to fourth.
  std::vector<const CharacterThirdPerson*> scorers;
  for (int meal = 0; meal < 3; ++meal) {
    // The owner is never picked; naming the first scorer keeps the three apart.
    CharacterThirdPerson& owner = match.ComputerCharacter({scorers.empty() ? nullptr : scorers.front()});
    // The owner is set before the meal because the point goes to whoever owns the bull's meal at
    // that moment; a failed change would give it to the wrong character.
    ASSERT_TRUE(match.MakeOwner(owner));
    scorers.push_back(&owner);
    match.BullEats(match.Human());
    SCOPED_TRACE(testing::Message() << "after meal " << meal + 1);
    // After the first meal one character is above the player, which gives row index 1 and rank 2.
    // After the third it is index 3 and rank 4, the row below the leaders.
    const auto row = static_cast<std::size_t>(meal + 1);
    EXPECT_EQ(Read(*view.Scores[row]), Shown(std::to_string(meal + 2), "Me", "00", true));
  }
  // The scorers were collected in the order of the meals, which need not be the roster's. The
  // expectation is therefore built by walking the roster from index 1, past the human, and giving
  // each scorer found the next rank.
  std::vector<RowView> leaders;
  // Equal points: the roster's order decides among the three scorers.
  for (std::size_t i = 1; i < match.Roster().size() && leaders.size() < 3; ++i) {
    for (const CharacterThirdPerson* scorer : scorers) {
      if (scorer == &match.Character(i)) {
        leaders.push_back(Shown(std::to_string(leaders.size() + 1), scorer->DisplayName, "01", false));
      }
    }
  }
  leaders.push_back(Shown("4", "Me", "00", true));
  EXPECT_EQ(ReadBoard(view), leaders);

  // No further meal is staged, so the same expectation holds after the end: stopping the tracking
  // must neither hide nor clear the rows.
  ASSERT_TRUE(match.RunUntil(GameState::End, 1200));
  EXPECT_EQ(match.manager->SmashCounterChanged.SubscriberCount(), othersListening) << "the end stops the tracking";
  EXPECT_EQ(ReadBoard(view), leaders) << "the final state stays";
}

}  // namespace
}  // namespace tumble::test
