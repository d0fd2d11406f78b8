/*
 * Wires the button's click to one handler that starts the match through the manager, if that still
 * resolves, and then switches off this component's own object, so the page goes away either way.
 */
#include "content/soccer/SoccerStartPage.h"

#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

namespace tumble {

void SoccerStartPage::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "SoccerStartPage", {{"Manager", Manager}, {"PlayButton", PlayButton}})) return;
  clicks.Set<&SoccerStartPage::OnPlay>(*PlayButton, &Button::Clicked, *this);
}

void SoccerStartPage::OnPlay() {
  if (LevelManagerSoccerMode* manager = Manager.Get()) manager->PlayGame();
  Object().SetActive(false);
}

}  // namespace tumble
