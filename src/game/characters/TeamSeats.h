#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tumble {

/// The two sides of a team match.
enum class TeamSide : std::uint8_t { Red, Blue };

/// Where a local player sits in a team match: the side, and which of that side's characters (by its index
/// among the side's characters, 0 being the one a single player gets) the player takes from the computer.
struct TeamSeat {
  TeamSide side = TeamSide::Red;
  std::size_t slot = 0;

  friend bool operator==(const TeamSeat&, const TeamSeat&) = default;
};

/// Seats `players` local players, in joining order, on sides of `redSize` and `blueSize` characters: red
/// first, then blue, turn about (P1 red, P2 blue, P3 red, P4 blue), so that two players face each other;
/// once a side is full the others go to the other side, and players beyond both sides get no seat.
std::vector<TeamSeat> AssignTeamSeats(std::size_t players, std::size_t redSize, std::size_t blueSize);

}  // namespace tumble
