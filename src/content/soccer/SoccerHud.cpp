/*
 * Drives the match panels from the manager's state changes. All panels are hidden at creation,
 * then the first activation checks the references and subscribes, and from there each state
 * switches only the panels it affects. A panel that is not mentioned in a state keeps its
 * visibility, so the score shown at the countdown stays up through play and beside the result.
 */
#include "content/soccer/SoccerHud.h"

#include "content/soccer/SoccerResultPanel.h"
#include "content/soccer/SoccerScoreBoard.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/ui/CountDownDisplay.h"

#include "engine/Log.h"
#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

#include <utility>

namespace tumble {

namespace {

// An unset panel is skipped, which is what lets the match run without it.
template <class T>
void Show(const Ref<T>& panel, bool shown) {
  if (T* component = panel.Get()) component->Object().SetActive(shown);
}

}  // namespace

void SoccerHud::OnCreation() {
  Show(JoystickDisplay, false);
  Show(StartCountdown, false);
  Show(Clock, false);
  Show(Score, false);
  Show(Result, false);
}

void SoccerHud::OnFirstActivation() {
  // Without a manager there is nothing to follow, so no subscription is made and the panels stay
  // hidden.
  if (!CheckRequiredReferences(*this, "SoccerHud", {{"Manager", Manager}})) return;
  const std::pair<const char*, bool> panels[] = {
      {"JoystickDisplay", static_cast<bool>(JoystickDisplay)}, {"StartCountdown", static_cast<bool>(StartCountdown)},
      {"Clock", static_cast<bool>(Clock)},                     {"Score", static_cast<bool>(Score)},
      {"Result", static_cast<bool>(Result)},
  };
  for (const auto& [name, present] : panels) {
    if (!present) Log::Warning("SoccerHud '{}' has no {}; the match goes on without it", Object().Name(), name);
  }
  stateChanges.Set<&SoccerHud::OnStateChanged>(*Manager, &LevelManager::GameStateChanged, *this);
}

void SoccerHud::OnStateChanged(GameState state) {
  LevelManagerSoccerMode* manager = Manager.Get();
  if (manager == nullptr) return;
  switch (state) {
    case GameState::Countdown:
      Show(StartCountdown, true);
      if (CountDownDisplay* countdown = StartCountdown.Get()) countdown->SyncWithTimer(*manager);
      Show(Score, true);
      // Clears the result of an earlier match when a new countdown begins.
      Show(Result, false);
      break;
    case GameState::GamePlay: {
      Show(StartCountdown, false);
      Show(Clock, true);
      if (CountDownDisplay* clock = Clock.Get()) clock->SyncWithTimer(*manager);
      // Yields null when the player is driven by another kind of controller or by none. The
      // joystick picture is then neither attached nor shown.
      auto* joystick = dynamic_cast<VirtualJoystickController*>(manager->PlayerController.Get());
      if (VirtualJoystickDisplay* display = JoystickDisplay.Get(); display != nullptr && joystick != nullptr) {
        display->AttachController(joystick);
      }
      Show(JoystickDisplay, joystick != nullptr);
      break;
    }
    case GameState::End:
      // Normally hidden already by GamePlay; repeated here so that a match ending straight from
      // the countdown does not leave it up.
      Show(StartCountdown, false);
      Show(Clock, false);
      Show(JoystickDisplay, false);
      Show(Result, true);
      if (SoccerResultPanel* result = Result.Get()) result->ShowsResult(*manager);
      break;
    // Leaves the panels as the previous state set them.
    case GameState::Idle:
      break;
  }
}

}  // namespace tumble
