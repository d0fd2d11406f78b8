#pragma once

#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "engine/Ref.h"

namespace tumble {

class AdService;

/// The window's input with an ad card in mind. Normally the window's events, then the bot's (with
/// --autoplay), go to the game. While the ad service's card blocks the game, the window's events go to
/// the card alone (AdService::CardInput) and the game hears nothing; the bot keeps its own clock but plays
/// no part, so under --autoplay a card runs its whole course. When a card comes up the game lets go of
/// whatever it held, and when it goes the card does, so nothing stays held on either side.
class AdInputGate : public InputBackend {
public:
  /// `window` and `bot` are not owned; `bot` and `ads` may be null.
  AdInputGate(InputBackend& window, InputBackend* bot, AdService* ads);

  void Poll(Input& input, double seconds) override;

private:
  InputBackend& window;
  InputBackend* bot;
  Ref<AdService> ads;
  Input botIdle;  // what the bot plays into while the card is up: nobody reads it
  bool carded = false;
};

}  // namespace tumble
