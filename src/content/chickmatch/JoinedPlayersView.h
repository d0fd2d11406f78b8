#pragma once

#include "engine/Component.h"
#include "engine/InputDevice.h"
#include "engine/Ref.h"
#include "widgets/Image.h"

#include <array>
#include <vector>

namespace tumble {

class LocalPlayers;
class TextLabel;

/// The start page's row of local players: a slot per place, showing who has joined in their match colour
/// with a picture and a word for the device they hold, and an invitation in the free places. It follows
/// the engine's LocalPlayers; it shows nothing in a game without them.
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
  Sprite KeysLeft;   ///< the left half's picture
  Sprite KeysRight;  ///< the right half's
  Sprite Pad;        ///< a pad's

protected:
  void OnEnable() override;
  void OnFrameTick() override;

private:
  void Show();

  Ref<LocalPlayers> players;
  std::array<InputDevice, 4> shown{};  // what the slots show, to redraw only on a change
  std::array<bool, 4> shownLost{};
  bool drawn = false;
};

}  // namespace tumble
