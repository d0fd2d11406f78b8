#pragma once

#include "engine/Component.h"
#include "engine/InputDevice.h"
#include "engine/Ref.h"
#include "widgets/Image.h"

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace tumble {

class LocalPlayers;
class TextLabel;

/// A start page's row of local players, where they join: while it is up, a device's dash ("Join") joins a
/// player on it and pressing it again leaves (the engine's LocalPlayers). A slot per place shows who has
/// joined in the colour they play in, with a picture and a word for the device they hold, and an invitation
/// in the free places. It does nothing in a game without local players.
class JoinedPlayersView : public Component {
public:
  /// One place of the row.
  struct Slot {
    Ref<Image> panel;      ///< tinted with the player's colour while joined
    Ref<TextLabel> name;   ///< "P1".."P4"
    Ref<Image> device;     ///< the device's picture, hidden while free
    Ref<TextLabel> caption;  ///< the device's keys, or the invitation
  };
  std::vector<Slot> Slots;
  /// Each place's colour in the match (linear RGB), P1 first.
  std::array<glm::vec3, 4> Colours{};
  Sprite KeysLeft;   ///< the left half's picture
  Sprite KeysRight;  ///< the right half's
  Sprite Pad;        ///< a pad's

protected:
  void OnEnable() override;
  /// Follows the pads, reads the frame's joins and leaves, and redraws the slots that changed.
  void OnFrameTick() override;

private:
  void Show();

  Ref<LocalPlayers> players;
  std::array<InputDevice, 4> shown{};  // what the slots show, to redraw only on a change
  std::array<bool, 4> shownLost{};
  bool drawn = false;
};

}  // namespace tumble
