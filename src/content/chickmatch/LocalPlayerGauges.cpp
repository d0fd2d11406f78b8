/*
 * Hands out chick gauges as the match changes state. Activation hides the extra gauges and all
 * labels, then subscribes to the match; the countdown then binds gauges to characters, and the end
 * unlinks them. Gauge, label and roster place share one index, so their orders must agree.
 */
#include "content/chickmatch/LocalPlayerGauges.h"

#include "content/chickmatch/RosterColours.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/ContollerContoller.h"
#include "game/ui/GuageView.h"

#include "engine/SceneObject.h"
#include "widgets/TextLabel.h"

#include <glm/exponential.hpp>

namespace tumble {

void LocalPlayerGauges::OnFirstActivation() {
  for (std::size_t i = 1; i < Gauges.size(); ++i) {
    if (GuageView* gauge = Gauges[i].Get()) gauge->Object().SetActive(false);
  }
  for (const Ref<TextLabel>& name : Names) {
    if (TextLabel* label = name.Get()) label->Object().SetActive(false);
  }
  if (LevelManager* manager = Manager.Get()) {
    stateChanges.Set<&LocalPlayerGauges::OnStateChanged>(*manager, &LevelManager::GameStateChanged, *this);
  }
}

void LocalPlayerGauges::OnStateChanged(GameState state) {
  LevelManager* manager = Manager.Get();
  if (manager == nullptr) return;
  const std::size_t players = manager->LocalPlayerControls().size();
  // With one local player nothing below runs, so the first gauge stays untouched and its label
  // hidden.
  if (players < 2) return;
  const auto& roster = manager->AllCharactersAndControllers();
  for (std::size_t i = 0; i < Gauges.size(); ++i) {
    GuageView* gauge = Gauges[i].Get();
    if (gauge == nullptr) continue;
    // With 2 players and 4 gauges, 0 and 1 are seated and 2 and 3 get hidden; the roster bound
    // also guards the indexing below.
    const bool seated = i < players && i < roster.size();
    if (state == GameState::Countdown) {
      gauge->Object().SetActive(seated);
      if (!seated) continue;
      gauge->Character = roster[i].first;
      if (i > 0) gauge->LinkPlayer(*manager);  // the first is the interface manager's
      if (i < Names.size()) {
        if (TextLabel* label = Names[i].Get()) {
          label->Object().SetActive(true);
          label->SetText(roster[i].first ? roster[i].first->DisplayName : std::string());
          // The roster colour is linear, so each channel is gamma-encoded for the label: 0.09
          // becomes about 0.33.
          label->colour = {glm::pow(RosterColour(i), glm::vec3(1.0f / 2.2f)), 1.0f};
        }
      }
    } else if (state == GameState::End && i > 0) {
      gauge->UnlinkPlayer(*manager);
    }
  }
}

}  // namespace tumble
