/*
 * Polls the local players each frame, copies each place's device and lost-pad flag into a cache,
 * and rewrites the slots when a place differs from it. Show reads only that cache, so the copying
 * has to come first. The `drawn` flag forces the first pass: a new cache holds no devices and
 * would otherwise match an empty row, leaving the invitations undrawn.
 */
#include "content/ui/JoinedPlayersView.h"

#include "game/characters/LocalPlayers.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "widgets/TextLabel.h"

#include <glm/exponential.hpp>

#include <string_view>

namespace tumble {

namespace {

constexpr glm::vec4 kFreePanel{0.0f, 0.0f, 0.0f, 0.45f};
constexpr std::array<std::string_view, 4> kNames{"P1", "P2", "P3", "P4"};

// The match paints in linear light; the interface multiplies colours as they are stored.
glm::vec4 InterfaceColour(const glm::vec3& linear) { return {glm::pow(linear, glm::vec3(1.0f / 2.2f)), 0.95f}; }

}  // namespace

void JoinedPlayersView::OnEnable() { players = LocalPlayers::Of(GetEngine()); }

void JoinedPlayersView::OnFrameTick() {
  LocalPlayers* locals = players.Get();
  if (locals == nullptr) return;
  // Devices and presses are handled before the joined list is read, so that a join or leave shows
  // in the same frame.
  locals->FollowDevices(GetInput());
  locals->ReadJoinPresses(GetInput(), true);
  bool changed = !drawn;
  const auto joined = locals->Joined();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Places beyond the joined count compare as an empty device, which frees the slot of a player
    // who left.
    const InputDevice device = i < joined.size() ? joined[i].device : InputDevice{};
    const bool lost = i < joined.size() && joined[i].padLost;
    changed = changed || device != shown[i] || lost != shownLost[i];
    shown[i] = device;
    shownLost[i] = lost;
  }
  if (changed) Show();
}

void JoinedPlayersView::Show() {
  drawn = true;
  // Bounded by both sizes, so a row built with fewer than four slots draws just those it has.
  for (std::size_t i = 0; i < Slots.size() && i < shown.size(); ++i) {
    const Slot& slot = Slots[i];
    const InputDevice device = shown[i];
    const bool free = device.IsNone();
    if (Image* panel = slot.panel.Get()) panel->colour = free ? kFreePanel : InterfaceColour(Colours[i]);
    if (TextLabel* name = slot.name.Get()) name->SetText(free ? std::string_view() : kNames[i]);
    if (Image* picture = slot.device.Get()) {
      // A freed place keeps its last sprite, hidden by this, until another device takes it.
      picture->SetEnabled(!free);
      if (device.kind == InputDevice::Kind::KeyboardLeft) picture->sprite = KeysLeft;
      if (device.kind == InputDevice::Kind::KeyboardRight) picture->sprite = KeysRight;
      if (device.IsPad()) picture->sprite = Pad;
    }
    if (TextLabel* caption = slot.caption.Get()) {
      std::string_view text = "press dash to join";
      if (device.kind == InputDevice::Kind::KeyboardLeft) text = "W A S D  Space";
      if (device.kind == InputDevice::Kind::KeyboardRight) text = "arrows  Right Ctrl";
      // The lost flag changes the caption alone; the panel keeps the player's colour and the
      // picture stays a pad.
      if (device.IsPad()) text = shownLost[i] ? "plug a pad in" : "pad  stick + B";
      caption->SetText(text);
    }
  }
}

}  // namespace tumble
