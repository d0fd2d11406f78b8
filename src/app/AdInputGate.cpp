/*
 * Sends window and bot input to the game, or diverts it while an ad card blocks the game, with
 * `carded` remembering which side was fed last.
 */
#include "app/AdInputGate.h"

#include "sdk/AdService.h"

namespace tumble {

AdInputGate::AdInputGate(InputBackend& windowInput, InputBackend* botInput, AdService* service)
    : window(windowInput), bot(botInput), ads(service) {}

void AdInputGate::Poll(Input& input, double seconds) {
  AdService* service = ads.Get();
  const bool blocked = service != nullptr && service->BlocksGame();
  if (!blocked) {
    // Runs only on the first poll after the card; without a service there is no card input left to
    // release.
    if (carded && service != nullptr) service->CardInput().ReleaseAll();
    carded = false;
    window.Poll(input, seconds);
    if (bot != nullptr) bot->Poll(input, seconds);
    return;
  }

  Input& card = service->CardInput();
  if (!carded) {
    // Done once per card, before the window's events go elsewhere and could no longer release what
    // the game holds.
    input.ReleaseAll();
    card.SetScreenSize(input.ScreenSize());
    carded = true;
  }
  card.BeginFrame();
  window.Poll(card, seconds);
  // The window reports resizes to whoever it feeds; the game's interface lays out by them too.
  if (card.ScreenSize() != input.ScreenSize()) input.SetScreenSize(card.ScreenSize());
  if (bot != nullptr) {
    botIdle.BeginFrame();
    bot->Poll(botIdle, seconds);
  }
}

}  // namespace tumble
