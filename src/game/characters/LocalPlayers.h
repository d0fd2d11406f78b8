#pragma once

#include "engine/EngineSystem.h"
#include "engine/InputDevice.h"

#include <array>
#include <cstddef>
#include <span>

namespace tumble {

class Engine;
class Input;

/// The people playing on this machine, each holding one input device, in the order they joined. It lives
/// beside the engine, so the players stay joined across scene loads (PLAY AGAIN). Pages join and drop
/// players through ReadJoinPresses; the match gives each one a character. A player whose pad goes away
/// keeps their place and waits: the next pad that is plugged in (not one lying there already) is theirs.
class LocalPlayers : public EngineSystem {
public:
  /// Players at once.
  static constexpr std::size_t kMaxPlayers = 4;

  struct Player {
    InputDevice device;    ///< what the player holds
    bool padLost = false;  ///< the pad went away; the player waits for another
  };

  /// Joins `engine` as its local players, until destroyed.
  explicit LocalPlayers(Engine& engine);
  ~LocalPlayers() override;
  LocalPlayers(const LocalPlayers&) = delete;
  LocalPlayers& operator=(const LocalPlayers&) = delete;

  /// The engine's, or nullptr when the game runs without local players.
  static LocalPlayers* Of(Engine& engine);

  /// The joined players, first joined first.
  std::span<const Player> Joined() const { return {players.data(), count}; }
  std::size_t Count() const { return count; }
  /// The player holding `device`, or -1.
  int IndexOf(InputDevice device) const;

  /// Adds a player on `device`; false when it is none, held already or every place is taken.
  bool Join(InputDevice device);
  /// Drops the player on `device` (the later ones move up); false when no one holds it.
  bool Leave(InputDevice device);
  /// Drops everyone.
  void Clear() { count = 0; }

  /// Follows the pads: a player whose pad is gone waits, and a pad plugged in since the last call that no
  /// one holds takes the place of the first one waiting. Call every frame where players play; calling it
  /// again in a frame changes nothing.
  void FollowDevices(const Input& input);
  /// A device's "Join" going down this frame joins a player on it when no one holds it; with
  /// `leaveOnPressAgain`, it drops the player who holds it. Devices are read in slot order (the keyboard's
  /// halves, then the pads), so presses of one frame join in that order. True when anyone joined or left.
  bool ReadJoinPresses(const Input& input, bool leaveOnPressAgain);

private:
  Engine& engine;
  std::array<Player, kMaxPlayers> players{};
  std::size_t count = 0;
  std::array<InputDevice, 8> padsSeen{};  // the pads connected at the last FollowDevices
};

}  // namespace tumble
