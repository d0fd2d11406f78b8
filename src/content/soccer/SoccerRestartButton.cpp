/*
 * Turns a button click into a match restart, subscribing only once both references have passed the
 * check.
 */
#include "content/soccer/SoccerRestartButton.h"

#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/RequiredReferences.h"

namespace tumble {

void SoccerRestartButton::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "SoccerRestartButton", {{"Manager", Manager}, {"Control", Control}})) return;
  clicks.Set<&SoccerRestartButton::OnClick>(*Control, &Button::Clicked, *this);
}

// The manager is fetched at each click, and without one the click does nothing.
void SoccerRestartButton::OnClick() {
  if (LevelManagerSoccerMode* manager = Manager.Get()) manager->RestartGame();
}

}  // namespace tumble
