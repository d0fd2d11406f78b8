#pragma once

#include <cstdint>

namespace tumble {

/// Where a match stands. A match goes Idle, Countdown, GamePlay, End once per scene load and never back.
enum class GameState : std::int32_t {
  Idle = 0,       ///< before the match is started; never announced
  Countdown = 1,  ///< the pre-match countdown
  GamePlay = 2,   ///< the match proper
  End = 3,        ///< the match is over; final
};

}  // namespace tumble
