/*
 * Checks the result panel's ranking and its restart. The ranking tests build a panel with a chosen
 * number of rows, have it filled from a chick match, directly or through the interface manager at
 * the end of play, and compare all rows with an expected list made by Remaining and Shown. The
 * restart tests need no match: they call RestartGame on a bare view and run a frame to see whether
 * another scene was loaded.
 */
#include "game/ui/ResultView.h"

#include "game/match/ChickMatchRig.h"
#include "game/ui/ViewRig.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumble::test {
namespace {

/// Rows for the roster characters not in `ranked`, in roster order, ranked from `firstRank` on at 0 points.
std::vector<RowView> Remaining(const ChickMatch& match, const std::vector<const CharacterThirdPerson*>& ranked,
                               int firstRank) {
  std::vector<RowView> rows;
  for (std::size_t i = 0; i < match.Roster().size(); ++i) {
    const CharacterThirdPerson& character = match.Character(i);
    bool listed = false;
    for (const CharacterThirdPerson* other : ranked) listed = listed || other == &character;
    if (listed) continue;
    // The rank advances here, after the skip, so listed characters use up no number. With three of
    // eight characters listed and a first rank of 4, the five rows are numbered 4 to 8.
    rows.push_back(Shown(std::to_string(firstRank++), character.DisplayName, "00", character.IsPlayer));
  }
  return rows;
}

TEST(ResultViewTest, AllLevelTheRankingIsTheRosterOrderWithThePlayerFirstAndExtraRowsAreLeftAlone) {
  ChickMatch match;
  Scene& scene = match.engine.GetScene();
  ResultView& view = MakeResultPanel(scene, 10);
  match.Frames(1);
  // The expected rows below count on eight characters: a panel of ten leaves two rows that the
  // ranking does not reach.
  ASSERT_EQ(match.Roster().size(), 8u);

  view.ShowsResult(*match.manager);
  EXPECT_TRUE(view.Object().ActiveSelf()) << "the view shows itself";
  std::vector<RowView> expected = Remaining(match, {}, 1);
  // Remaining follows the roster, so this confirms that the player heads it before the list is
  // used as the expectation.
  ASSERT_EQ(expected[0], Shown("1", "Me", "00", true));
  for (int extra = 0; extra < 2; ++extra) {
    RowView untouched = Shown("", kUntouched, "", false);
    untouched.background = glm::vec4(1.0f);
    untouched.marker = true;
    expected.push_back(untouched);
  }
  EXPECT_EQ(ReadResultPanel(view), expected);
}

TEST(ResultViewTest, AtTheEndTheRankingFollowsSmashCountsTiesKeepTheRosterOrderAndThePlayerIsMarkedWhereverItRanks) {
  ChickMatch match({.gameDuration = 12.0f});
  Scene& scene = match.engine.GetScene();
  ResultView& view = MakeResultPanel(scene, 8);
  AddUIManager(scene, match.manager, {.summary = &view});
  ASSERT_TRUE(match.Play());

  // Ada eats the player twice, the player eats Bo once, then Cy eats Bo once: Ada 2, then the player and Cy
  // level at 1 (the player ahead, first in the roster), then the others at 0 in roster order.
  CharacterThirdPerson& me = match.Human();
  CharacterThirdPerson& ada = match.ComputerCharacter();
  // The argument names the characters to pass over, so Bo differs from Ada here and Cy differs
  // from both below.
  CharacterThirdPerson& bo = match.ComputerCharacter({&ada});
  // A smash counts for whoever owns the bull when it eats, so the owner is changed before the next
  // character's smashes are made.
  ASSERT_TRUE(match.MakeOwner(ada));
  match.BullEats(me);
  match.BullEats(me);
  ASSERT_TRUE(match.MakeOwner(me));
  match.BullEats(bo);
  CharacterThirdPerson& cy = match.ComputerCharacter({&ada, &bo});
  ASSERT_TRUE(match.MakeOwner(cy));
  match.BullEats(bo);
  // The counts are confirmed before the ranking, so a wrong tally is not mistaken for a wrong
  // order. Bo is eaten twice but smashes nobody, and so belongs with the rows at 0.
  ASSERT_EQ(match.SmashesOf(ada), 2);
  ASSERT_EQ(match.SmashesOf(me), 1);
  ASSERT_EQ(match.SmashesOf(cy), 1);

  EXPECT_FALSE(view.Object().ActiveSelf());
  ASSERT_TRUE(match.RunUntil(GameState::End, 1000));
  ASSERT_TRUE(view.Object().ActiveSelf());
  // Level characters do not share a rank: the player and Cy both have one smash and take 2 and 3.
  std::vector<RowView> expected{Shown("1", ada.DisplayName, "02", false), Shown("2", "Me", "01", true),
                                Shown("3", cy.DisplayName, "01", false)};
  for (const RowView& row : Remaining(match, {&ada, &me, &cy}, 4)) expected.push_back(row);
  EXPECT_EQ(ReadResultPanel(view), expected);
}

TEST(ResultViewTest, MoreCharactersThanRowsFillsTheRowsWithOneWarning) {
  ChickMatch match;
  ResultView& view = MakeResultPanel(match.engine.GetScene(), 5);
  match.Frames(1);
  // Capturing starts after the first frame, so the count of one covers ShowsResult alone.
  LogCapture capture;
  view.ShowsResult(*match.manager);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "5 rows for 8 characters"));
  std::vector<RowView> expected = Remaining(match, {}, 1);
  // The ranking is cut, not squeezed: ranks 1 to 5 stay and the last three characters get no row.
  expected.resize(5);
  EXPECT_EQ(ReadResultPanel(view), expected);
}

TEST(ResultViewTest, RestartLoadsAFreshChickMatchAtTheEndOfTheFrame) {
  Engine engine;
  int builds = 0;
  engine.RegisterScene(std::string(ResultView::kRestartScene), [&builds](Scene& scene) {
    ++builds;
    scene.CreateObject("Fresh");
  });
  auto& view = engine.GetScene().CreateObject("ResultView").AddComponent<ResultView>();
  view.RestartGame();
  EXPECT_EQ(builds, 0) << "not in the middle of a frame";
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(builds, 1);
  // The scene was registered through the constant, so spelling the name out here pins the
  // constant's value. GetScene is asked again because the view's own scene has been replaced.
  EXPECT_EQ(engine.GetScene().Name(), "GamePlayScene");
  EXPECT_NE(engine.GetScene().FindObject("Fresh"), nullptr);
}

TEST(ResultViewTest, RestartWithoutTheSceneIsReportedAndNothingLoads) {
  Engine engine;
  auto& view = engine.GetScene().CreateObject("ResultView").AddComponent<ResultView>();
  LogCapture capture;
  view.RestartGame();
  // A restart takes effect at the end of a frame, so one has to run before the old scene's
  // survival proves anything.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot restart"));
  EXPECT_NE(engine.GetScene().FindObject("ResultView"), nullptr);
}

}  // namespace
}  // namespace tumble::test
