/*
 * Switches the zombie match's panels on each match state. OnFirstActivation checks the references
 * and subscribes, and LevelManager_GameStateChanged maps Countdown, GamePlay and End to a set of
 * visible panels: the countdown alone, then the clock with the joystick picture if there is a
 * touch joystick, then the result panel alone. Only the two countdown displays and the joystick
 * picture are handed anything from the match.
 */
#include "game/ui/UIManagerZombieMode.h"

#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/match/LevelManagerZombieMode.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/ResultView.h"
#include "game/ui/ShowPanel.h"

#include "engine/Log.h"
#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

#include <utility>

namespace tumble {

void UIManagerZombieMode::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "UIManagerZombieMode", {{"levelManager", levelManager}})) return;
  const std::pair<const char*, bool> views[] = {
      {"JoystickDisplay", static_cast<bool>(JoystickDisplay)},
      {"InitialCountDownDisplay", static_cast<bool>(InitialCountDownDisplay)},
      {"GameCountDownDisplay", static_cast<bool>(GameCountDownDisplay)},
      {"SummaryView", static_cast<bool>(SummaryView)},
  };
  for (const auto& [name, present] : views) {
    if (!present) Log::Warning("Interface manager '{}' has no {}; the match goes on without it", Object().Name(), name);
  }
  // The event belongs to the base LevelManager, so the subscription and the handler are written
  // against that type.
  stateChanges.Set<&UIManagerZombieMode::LevelManager_GameStateChanged>(*levelManager, &LevelManager::GameStateChanged,
                                                                        *this);
}

void UIManagerZombieMode::LevelManager_GameStateChanged(GameState state) {
  LevelManager* manager = levelManager.Get();
  // With the match manager gone there is no timer or controller to pass on, so the panels stay as
  // they are.
  if (manager == nullptr) return;
  CountDownDisplay* initial = InitialCountDownDisplay.Get();
  CountDownDisplay* clock = GameCountDownDisplay.Get();
  switch (state) {
    case GameState::Countdown:
      ShowPanel(InitialCountDownDisplay, true);
      ShowPanel(GameCountDownDisplay, false);
      if (initial != nullptr) initial->SyncWithTimer(*manager);
      ShowPanel(JoystickDisplay, false);
      ShowPanel(SummaryView, false);
      break;
    case GameState::GamePlay: {
      auto* joystick = dynamic_cast<VirtualJoystickController*>(manager->PlayerController.Get());
      // The controller is attached before the picture is shown; without a touch joystick nothing
      // is attached and the picture is hidden below.
      if (VirtualJoystickDisplay* display = JoystickDisplay.Get(); display != nullptr && joystick != nullptr) {
        display->AttachController(joystick);
      }
      ShowPanel(JoystickDisplay, joystick != nullptr);
      ShowPanel(InitialCountDownDisplay, false);
      ShowPanel(GameCountDownDisplay, true);
      if (clock != nullptr) clock->SyncWithTimer(*manager);
      break;
    }
    case GameState::End:
      ShowPanel(InitialCountDownDisplay, false);
      ShowPanel(GameCountDownDisplay, false);
      ShowPanel(JoystickDisplay, false);
      ShowPanel(SummaryView, true);
      break;
    case GameState::Idle: break;
  }
}

}  // namespace tumble
