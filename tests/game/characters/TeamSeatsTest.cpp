// Local players on the two sides of a team match: red first, then blue, turn about, within the sides' sizes.

#include "game/characters/TeamSeats.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

// The seats are listed in player order, each as a side and a place on it counted from zero; red
// and blue give how many places each side has.
struct SeatCase {
  std::string name;
  std::size_t players = 0;
  std::size_t red = 0;
  std::size_t blue = 0;
  std::vector<TeamSeat> seats;
};

void PrintTo(const SeatCase& c, std::ostream* out) { *out << c.name; }

class TeamSeats : public ::testing::TestWithParam<SeatCase> {};

constexpr TeamSide R = TeamSide::Red;
constexpr TeamSide B = TeamSide::Blue;

// With one red place and three blue, the first player takes red 0 and the second blue 0; the
// third's turn would be red, which is full, so they get blue 1. With four players and one place a
// side, the list ends after two seats.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeamSeats,
    ::testing::Values(SeatCase{"NoOne", 0, 3, 3, {}},
                      SeatCase{"OnePlayerTakesRedsFirst", 1, 3, 3, {{R, 0}}},
                      SeatCase{"TwoPlayersFaceEachOther", 2, 3, 3, {{R, 0}, {B, 0}}},
                      SeatCase{"FourPlayersTurnAbout", 4, 3, 3, {{R, 0}, {B, 0}, {R, 1}, {B, 1}}},
                      SeatCase{"AFullSideSendsTheRestToTheOther", 3, 1, 3, {{R, 0}, {B, 0}, {B, 1}}},
                      SeatCase{"NoBlueSideAllRed", 2, 3, 0, {{R, 0}, {R, 1}}},
                      SeatCase{"MorePlayersThanCharactersSeatsOnlyThose", 4, 1, 1, {{R, 0}, {B, 0}}}),
    [](const auto& test) { return test.param.name; });

TEST_P(TeamSeats, SeatsAsTheTableSays) {
  const SeatCase& c = GetParam();
  EXPECT_EQ(AssignTeamSeats(c.players, c.red, c.blue), c.seats);
}

}  // namespace
}  // namespace tumble::test
