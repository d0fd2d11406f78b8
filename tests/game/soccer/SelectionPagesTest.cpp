// The selection pages' rules that do not need a page: the status line of a locked item and the home page's
// count of new items.

#include "game/soccer/SelectionStatus.h"
#include "game/soccer/SoccerModeData.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/soccer/UIHomeView.h"
#include "game/soccer/UnlockCondition.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tumble {
namespace {

/// A condition that answers what it is told.
class FixedCondition : public UnlockCondition {
public:
  bool met = false;
  float progress = 0.0f;
  std::string description;

  bool IsConditionMet() const override { return met; }
  float GetProgress() const override { return progress; }
  std::string GetDescription() const override { return description; }
};

// One locked item as a page would show it, with the exact text expected, line break included.
struct StatusCase {
  const char* name;
  const char* description;
  float progress;
  bool ballPage;  // the ball page adds the progress line; the character page never does
  const char* text;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class LockedStatus : public ::testing::TestWithParam<StatusCase> {};

// The condition is a component, so it needs an object in a live scene; the engine is there just to
// provide one. The result depends on the condition's two answers and the page flag alone.
TEST_P(LockedStatus, IsTheDescriptionAndOnTheBallPageTheProgressInWholePercent) {
  const StatusCase& c = GetParam();
  Engine engine;
  auto& condition = engine.GetScene().CreateObject("Condition").AddComponent<FixedCondition>();
  condition.description = c.description;
  condition.progress = c.progress;
  EXPECT_EQ(LockedStatusText(condition, c.ballPage), c.text);
}

// A progress of 0.456 is 45.6 percent and shows as 46, and 0.005 is half a percent and shows as 1.
// Zero and negative progress add no second line at all, so an item not begun never reads "0%
// Done". On the character page the same 0.456 is left out.
INSTANTIATE_TEST_SUITE_P(
    Conditions, LockedStatus,
    ::testing::Values(StatusCase{"play days part done", "PLAY DAYS: 2", 0.456f, true, "PLAY DAYS: 2\n46% Done"},
                      StatusCase{"play days not begun", "PLAY DAYS: 2", 0.0f, true, "PLAY DAYS: 2"},
                      StatusCase{"half a percent rounds up", "WIN 5 GAMES", 0.005f, true, "WIN 5 GAMES\n1% Done"},
                      StatusCase{"a clock set back", "PLAY DAYS: 1", -1.0f, true, "PLAY DAYS: 1"},
                      StatusCase{"character page", "WIN 3 GAMES", 0.456f, false, "WIN 3 GAMES"},
                      StatusCase{"a video unlocks it", "", 0.0f, true, ""},
                      StatusCase{"future update", "MORE COMING IN NEXT UPDATE!", 0.0f, true,
                                 "MORE COMING IN NEXT UPDATE!"}));

/// One catalogue entry as the badge sees it.
struct Entry {
  bool met = false;
  bool viewed = false;
};

// A catalogue and how much of it was looked at, with the number the home page should show.
struct BadgeCase {
  const char* name;
  std::vector<Entry> characters;
  std::vector<Entry> balls;
  int count;
};

void PrintTo(const BadgeCase& c, std::ostream* out) { *out << c.name; }

class NewItems : public ::testing::TestWithParam<BadgeCase> {};

// Builds a catalogue and save data from the case and compares the count. An entry counts if its
// condition is met and it was not viewed, except the first of each list, which is the default and
// is skipped even when unseen.
TEST_P(NewItems, CountUnlockedUnseenEntriesPastTheDefaults) {
  const BadgeCase& c = GetParam();
  Engine engine;
  Scene& scene = engine.GetScene();
  auto& save = scene.CreateObject("SaveData").AddComponent<SoccerModeSaveData>();
  auto& catalogue = scene.CreateObject("Catalogue").AddComponent<SoccerModeData>();
  // Makes a condition with a fixed answer for one entry. The scene keeps the component, so the
  // returned pointer stays good after the lambda ends.
  const auto condition = [&scene](const Entry& entry) {
    auto& made = scene.CreateObject("Condition").AddComponent<FixedCondition>();
    made.met = entry.met;
    return &made;
  };
  for (std::size_t i = 0; i < c.characters.size(); ++i) {
    // Ids follow the position in the list, so the default is 100 and the next entry 101.
    const int id = 100 + static_cast<int>(i);
    catalogue.AvailableCharacters.emplace_back(
        SoccerModeData::CharacterData::Definition{.id = id, .unlockCondition = condition(c.characters[i])});
    if (c.characters[i].viewed) save.CharacterViewed(id);
  }
  for (std::size_t i = 0; i < c.balls.size(); ++i) {
    // The same ids as the characters: the two kinds are viewed apart.
    const int id = 100 + static_cast<int>(i);
    catalogue.AvailalbleBalls.emplace_back(
        SoccerModeData::BallData::Definition{.id = id, .unlockCondition = condition(c.balls[i])});
    if (c.balls[i].viewed) save.BallViewed(id);
  }
  EXPECT_EQ(UIHomeView::NewItemCount(catalogue, save), c.count);
}

// The usual states of an entry: unlocked and unseen, unlocked and seen, and locked. Only the first
// can add to the count.
constexpr Entry kNew{true, false};
constexpr Entry kSeen{true, true};
constexpr Entry kLocked{false, false};

// In "a ball and two characters" the defaults are skipped, leaving two new characters and one new
// ball, so 3. In the last case id 101 was viewed as a ball only; the character with the same id is
// still new, so 1. An entry that was seen and is locked again adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, NewItems,
    ::testing::Values(BadgeCase{"only the defaults, never looked at", {kNew}, {kNew}, 0},
                      BadgeCase{"first run: a second free character", {kNew, kNew, kLocked}, {kNew, kLocked}, 1},
                      BadgeCase{"looked at", {kNew, kSeen, kLocked}, {kNew, kLocked}, 0},
                      BadgeCase{"a ball and two characters", {kSeen, kNew, kNew}, {kSeen, kNew}, 3},
                      BadgeCase{"seen but locked again", {kNew, {false, true}}, {kNew}, 0},
                      BadgeCase{"a character's id seen as a ball", {kNew, kNew}, {kNew, kSeen}, 1}));

}  // namespace
}  // namespace tumble
