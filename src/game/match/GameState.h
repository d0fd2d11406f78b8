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

/// The state's name as reports write it: "Idle", "Countdown", "GamePlay" or "End".
constexpr const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::Countdown: return "Countdown";
    case GameState::GamePlay: return "GamePlay";
    case GameState::End: return "End";
    case GameState::Idle: break;
  }
  return "Idle";
}

}  // namespace tumble
