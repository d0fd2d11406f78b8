/*
 * Keeps the joined players packed at the front of a fixed array, with count marking the end, so an
 * index is a player's place in the joining order. Pad tracking marks the players whose pads are
 * gone, then compares the connected pads with those of the previous call to find a new one for a
 * waiting player.
 */
#include "game/characters/LocalPlayers.h"

#include "engine/Engine.h"
#include "engine/Input.h"

#include <algorithm>

namespace tumble {

LocalPlayers::LocalPlayers(Engine& owner) : engine(owner) { owner.AddSystem(*this); }

LocalPlayers::~LocalPlayers() { engine.RemoveSystem(*this); }

LocalPlayers* LocalPlayers::Of(Engine& engine) { return engine.FindSystem<LocalPlayers>(); }

int LocalPlayers::IndexOf(InputDevice device) const {
  for (std::size_t i = 0; i < count; ++i) {
    if (players[i].device == device) return static_cast<int>(i);
  }
  return -1;
}

bool LocalPlayers::Join(InputDevice device) {
  if (device.IsNone() || count == kMaxPlayers || IndexOf(device) >= 0) return false;
  players[count++] = Player{.device = device};
  return true;
}

bool LocalPlayers::Leave(InputDevice device) {
  const int index = IndexOf(device);
  if (index < 0) return false;
  // With three players and index 0 leaving, places 1 and 2 move to 0 and 1, count drops to 2 and
  // place 2 is reset.
  std::move(players.begin() + index + 1, players.begin() + static_cast<std::ptrdiff_t>(count), players.begin() + index);
  players[--count] = Player{};
  return true;
}

void LocalPlayers::FollowDevices(const Input& input) {
  // Losses are marked before new pads are looked at, so a pad swapped between two calls finds its
  // player already waiting.
  for (std::size_t i = 0; i < count; ++i) {
    Player& player = players[i];
    if (player.device.IsPad() && !input.DeviceConnected(player.device)) player.padLost = true;
  }
  std::array<InputDevice, 8> seen{};
  for (std::size_t slot = 0; slot < Input::kDeviceSlots && slot < seen.size(); ++slot) {
    const InputDevice device = input.DeviceAt(slot);
    if (!device.IsPad()) continue;
    seen[slot] = device;
    const bool plugged = std::find(padsSeen.begin(), padsSeen.end(), device) == padsSeen.end();
    if (!plugged || IndexOf(device) >= 0) continue;
    const auto end = players.begin() + static_cast<std::ptrdiff_t>(count);
    const auto waiting = std::find_if(players.begin(), end, [](const Player& player) { return player.padLost; });
    // A fresh Player clears padLost too, so a second new pad in the same call goes to the next one
    // waiting.
    if (waiting != end) *waiting = Player{.device = device};
  }
  padsSeen = seen;
}

bool LocalPlayers::ReadJoinPresses(const Input& input, bool leaveOnPressAgain) {
  bool changed = false;
  for (std::size_t slot = 0; slot < Input::kDeviceSlots; ++slot) {
    const InputDevice device = input.DeviceAt(slot);
    if (device.IsNone() || !input.GetDeviceButtonDown(device, Input::kButtonJoin)) continue;
    if (IndexOf(device) >= 0) {
      // Leave stands left of the ||, so it runs even when changed is already true.
      if (leaveOnPressAgain) changed = Leave(device) || changed;
    } else {
      changed = Join(device) || changed;
    }
  }
  return changed;
}

}  // namespace tumble
