#pragma once

#include <cstddef>
#include <cstdint>

namespace tumble {

/// The game's sounds, all synthesised at start-up (SoundLibrary).
enum class SoundId : std::uint8_t {
  BodyImpact,     ///< a body hitting something; played louder for harder hits
  Dash,           ///< the dash's whoosh
  ChickPeep,      ///< a chick eaten
  BullSnort,      ///< a character takes the bull over
  BullThump,      ///< the bull eats a character
  CountdownBeep,  ///< each second of the pre-match countdown
  StartWhistle,   ///< play begins, and ends
  GoalHorn,       ///< a goal
  CrowdCheer,     ///< the crowd after the player's side scores
  BallKick,       ///< a character touches the ball
  WallBounce,     ///< the ball off a wall
  InterfaceTap,   ///< a button of the interface
  WinStinger,     ///< the match won
  LoseStinger,    ///< the match lost
  PageMusic,      ///< the pages' short loop
  Count,
};

inline constexpr std::size_t kSoundCount = static_cast<std::size_t>(SoundId::Count);

constexpr std::size_t Index(SoundId sound) { return static_cast<std::size_t>(sound); }

/// The sound's name, as logs and tests print it.
const char* SoundName(SoundId sound);

/// The mix's groups, each with its own volume.
enum class Bus : std::uint8_t {
  Effects,    ///< the world's sounds
  Interface,  ///< taps, countdown, stingers
  Music,      ///< the music channel
  Count,
};

inline constexpr std::size_t kBusCount = static_cast<std::size_t>(Bus::Count);

constexpr std::size_t Index(Bus bus) { return static_cast<std::size_t>(bus); }

}  // namespace tumble
