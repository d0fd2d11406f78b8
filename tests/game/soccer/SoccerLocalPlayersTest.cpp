// Local players in the soccer match manager: who takes which character (AssignTeamSeats, red first), and a
// seated human staying on their character through a goal, its ceremony and the kick-off reset.

#include "game/soccer/SoccerMatchRig.h"

#include "game/characters/ContollerContoller.h"
#include "game/movers/SpreadFraming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

using State = LevelManagerSoccerMode::GameplayState;

// In joining order: the player at index i joins with device i, and the checks use the same index
// to find the device again.
constexpr InputDevice kDevices[] = {InputDevice::KeyboardLeft(), InputDevice::KeyboardRight(), InputDevice::Pad(7),
                                    InputDevice::Pad(8)};

/// A character a player should get: the side, the index on it, the name shown.
struct Seat {
  bool red = true;
  std::size_t slot = 0;
  std::string name;
};

// Team sizes, how many players join, and the seats they should get. With more players than
// characters there are fewer seats than joined.
struct SeatingCase {
  const char* label;
  int redSize;
  int blueSize;
  std::size_t joined;
  std::vector<Seat> seats;  // in joining order
};

void PrintTo(const SeatingCase& c, std::ostream* out) { *out << c.label; }

class SoccerSeating : public ::testing::TestWithParam<SeatingCase> {};

// Players join before the kick-off, since that is when the seats must be settled. The test first
// checks each seated human, then that all other characters belong to the computer, and last where
// the camera is.
TEST_P(SoccerSeating, JoinedPlayersTakeTheirSeatsAndTheComputerKeepsTheRest) {
  const SeatingCase& c = GetParam();
  SoccerMatch match(c.redSize, c.blueSize);
  for (std::size_t i = 0; i < c.joined; ++i) ASSERT_TRUE(match.locals.Join(kDevices[i]));
  auto& framing = match.camera->AddComponent<SpreadFraming>();
  ASSERT_TRUE(match.KickOff());
  LevelManagerSoccerMode& manager = *match.manager;
  ASSERT_EQ(manager.LocalPlayerControls().size(), c.seats.size()) << "a player beyond every seat watches";

  std::vector<const CharacterThirdPerson*> humans;
  for (std::size_t i = 0; i < c.seats.size(); ++i) {
    const Seat& seat = c.seats[i];
    const CharacterThirdPerson& character = *(seat.red ? manager.redTeam : manager.blueTeam)[seat.slot];
    SCOPED_TRACE("player " + std::to_string(i + 1));
    EXPECT_TRUE(character.IsPlayer);
    EXPECT_EQ(character.DisplayName, seat.name);
    const auto* control = dynamic_cast<const ContollerContoller*>(character.userControl());
    ASSERT_NE(control, nullptr) << "steered by a device";
    // Controls are listed in joining order, so entry i must be the very component that steers seat
    // i and must listen to device i.
    EXPECT_EQ(control, manager.LocalPlayerControls()[i].Get());
    EXPECT_EQ(control->Device, kDevices[i]);
    EXPECT_EQ(character.SpeedMultiplier, manager.CharacterSelected()->SpeedMultiplier) << "every human has the edge";
    humans.push_back(&character);
  }
  // Everyone else is the computer's, under its own name.
  for (const auto* team : {&manager.redTeam, &manager.blueTeam}) {
    for (const Ref<CharacterThirdPerson>& character : *team) {
      if (std::find(humans.begin(), humans.end(), character.Get()) != humans.end()) continue;
      // With no one joined the seat list is empty, yet the selected character is still the
      // human's, so it must not be taken for a computer player.
      if (c.joined == 0 && character.Get() == manager.CharacterSelected()) continue;
      EXPECT_FALSE(character->IsPlayer) << character->DisplayName;
      EXPECT_NE(dynamic_cast<const UserControlSoccerAI*>(character->userControl()), nullptr) << character->DisplayName;
    }
  }
  if (c.joined == 0) {
    // Without local players the match keeps its single-player form: the scene's own control steers
    // the selected character, and the camera hangs on it with nothing to frame.
    EXPECT_EQ(manager.CharacterSelected()->userControl(), match.humanControl) << "no one joined: as designed";
    EXPECT_EQ(manager.CharacterSelected()->DisplayName, "YOU");
    EXPECT_TRUE(framing.Targets.empty());
    EXPECT_EQ(match.camera->Parent(), &manager.CharacterSelected()->Object());
    return;
  }
  ASSERT_EQ(framing.Targets.size(), humans.size()) << "the camera keeps every human in view";
  for (std::size_t i = 0; i < humans.size(); ++i) EXPECT_EQ(framing.Targets[i].second.Get(), humans[i]);
  // A camera that frames its targets must not be carried along by one of them, and this holds for
  // a single joined player too.
  EXPECT_EQ(match.camera->Parent(), nullptr);
}

// Seats alternate from red: red 0, blue 0, red 1, blue 1. When a side is full the next player goes
// to the other, so with one red and three blues the third player gets blue 1. A lone player is
// called YOU; from two on the names are P1, P2 and so forth.
INSTANTIATE_TEST_SUITE_P(
    Seats, SoccerSeating,
    ::testing::Values(SeatingCase{"NoOneJoined", 3, 3, 0, {}},
                      SeatingCase{"OneIsYouOnRed", 3, 3, 1, {{true, 0, "YOU"}}},
                      SeatingCase{"TwoFaceEachOther", 3, 3, 2, {{true, 0, "P1"}, {false, 0, "P2"}}},
                      SeatingCase{"ThreeTwoOnRed", 3, 3, 3, {{true, 0, "P1"}, {false, 0, "P2"}, {true, 1, "P3"}}},
                      SeatingCase{"FourTurnAbout", 3, 3, 4,
                                  {{true, 0, "P1"}, {false, 0, "P2"}, {true, 1, "P3"}, {false, 1, "P4"}}},
                      SeatingCase{"AFullRedSendsTheRestToBlue", 1, 3, 3, {{true, 0, "P1"}, {false, 0, "P2"}, {false, 1, "P3"}}},
                      SeatingCase{"MorePlayersThanCharacters", 1, 1, 3, {{true, 0, "P1"}, {false, 0, "P2"}}}),
    [](const ::testing::TestParamInfo<SeatingCase>& named) { return std::string(named.param.label); });

// Takes two humans through a goal against red, the ceremony and the reset, then a goal the other
// way. Each must end up with the same control component as before, not just one of the same kind.
TEST(SoccerLocalPlayersTest, ASeatedHumanStaysHumanThroughAGoalAndTheKickOffReset) {
  SoccerMatch match;
  ASSERT_TRUE(match.locals.Join(kDevices[0]));
  ASSERT_TRUE(match.locals.Join(kDevices[1]));
  ASSERT_TRUE(match.KickOff());
  LevelManagerSoccerMode& manager = *match.manager;
  const CharacterThirdPerson& red = *manager.redTeam[0];
  const CharacterThirdPerson& blue = *manager.blueTeam[0];
  // Kept as plain pointers to compare identity later.
  const UserControlThirdPerson* redSource = red.userControl();
  const UserControlThirdPerson* blueSource = blue.userControl();
  ASSERT_NE(dynamic_cast<const ContollerContoller*>(redSource), nullptr);
  ASSERT_NE(dynamic_cast<const ContollerContoller*>(blueSource), nullptr);

  match.Frames(30);
  match.BallInto(*match.myGoal);
  ASSERT_EQ(manager.CurrentGameplayState(), State::Ceremony);
  EXPECT_EQ(SoccerMatch::BehaviourOf(red).GetState(), PuppetBehaviourState::Unpinned) << "a human concedes too";
  bool resetSeen = false;
  for (int i = 0; i < 400 && manager.CurrentGameplayState() != State::Playing; ++i) {
    match.Frames(1);
    if (manager.CurrentGameplayState() == State::Waiting) {
      // Without this flag the check below could be skipped unnoticed, if the loop never met the
      // Waiting state.
      resetSeen = true;
      EXPECT_NE(red.userControl(), redSource) << "the reset takes the controls away";
    }
  }
  ASSERT_TRUE(resetSeen);
  ASSERT_EQ(manager.CurrentGameplayState(), State::Playing);
  EXPECT_EQ(red.userControl(), redSource);
  EXPECT_EQ(blue.userControl(), blueSource);
  EXPECT_TRUE(red.IsPlayer);
  EXPECT_TRUE(blue.IsPlayer);
  EXPECT_EQ(red.DisplayName, "P1");
  EXPECT_EQ(blue.DisplayName, "P2");
  // The manager's own player control is the one of the first player to join.
  EXPECT_EQ(manager.PlayerController.Get(), redSource);
  // And the next goal the other way changes nothing either.
  match.BallInto(*match.theirGoal);
  // The goal puts the manager in the ceremony at once, so this loop does not end on the old
  // Playing state. Its 400 frames are well over the 4 s needed.
  for (int i = 0; i < 400 && manager.CurrentGameplayState() != State::Playing; ++i) match.Frames(1);
  EXPECT_EQ(red.userControl(), redSource);
  EXPECT_EQ(blue.userControl(), blueSource);
}

}  // namespace
}  // namespace tumble::test
