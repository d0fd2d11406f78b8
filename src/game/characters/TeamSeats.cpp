/*
 * Deals seats alternately to two sides; each side's count of taken seats is also its next slot.
 */
#include "game/characters/TeamSeats.h"

namespace tumble {

std::vector<TeamSeat> AssignTeamSeats(std::size_t players, std::size_t redSize, std::size_t blueSize) {
  std::vector<TeamSeat> seats;
  std::size_t red = 0;
  std::size_t blue = 0;
  for (std::size_t i = 0; i < players && red + blue < redSize + blueSize; ++i) {
    const bool redTurn = i % 2 == 0;
    // Sizes 1 and 3 with four players give red 0, then blue 0, 1 and 2.
    const bool toRed = red < redSize && (redTurn || blue == blueSize);
    seats.push_back(toRed ? TeamSeat{TeamSide::Red, red++} : TeamSeat{TeamSide::Blue, blue++});
  }
  return seats;
}

}  // namespace tumble
