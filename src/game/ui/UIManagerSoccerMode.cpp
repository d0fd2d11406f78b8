/*
 * Drives the soccer panels from match states and publishes itself for other code. OnCreation fills
 * the instance slot and hides the panels, OnFirstActivation subscribes to the match manager and
 * updates the save data, and LevelManager_GameStateChanged then does the rest, resolving its
 * references anew on each change.
 */
#include "game/ui/UIManagerSoccerMode.h"

#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/ShowPanel.h"
#include "game/ui/SoccerVFXView.h"
#include "game/ui/SummaryView.h"

#include "engine/Log.h"
#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

#include <utility>

namespace tumble {

void UIManagerSoccerMode::OnCreation() {
  // Set at creation, so Instance already answers before the first activation, and even when the
  // reference check there fails.
  instance.Set(*this);
  ShowPanel(InitialCountDownDisplay, false);
  ShowPanel(GameCountDownDisplay, false);
  ShowPanel(Summary, false);
  ShowPanel(VFXView, false);
}

void UIManagerSoccerMode::OnFirstActivation() {
  // Returning here also skips the save below: without the match manager the tutorial is not
  // recorded as done.
  if (!CheckRequiredReferences(*this, "UIManagerSoccerMode", {{"levelManager", levelManager}})) return;
  const std::pair<const char*, bool> views[] = {
      {"InitialCountDownDisplay", static_cast<bool>(InitialCountDownDisplay)},
      {"GameCountDownDisplay", static_cast<bool>(GameCountDownDisplay)},
      {"VFXView", static_cast<bool>(VFXView)},
      {"Summary", static_cast<bool>(Summary)},
  };
  for (const auto& [name, present] : views) {
    if (!present) Log::Warning("Interface manager '{}' has no {}; the match goes on without it", Object().Name(), name);
  }
  stateChanges.Set<&UIManagerSoccerMode::LevelManager_GameStateChanged>(*levelManager, &LevelManager::GameStateChanged,
                                                                        *this);
  // Reaching the match is the end of the tutorial, whichever way the player came.
  if (SoccerModeSaveData* save = SoccerModeSaveData::Instance(); save != nullptr && !save->IsTutorialDone()) {
    // The IsTutorialDone test keeps later matches from recording it again.
    save->RecordTutorialDone();
  }
}

void UIManagerSoccerMode::LevelManager_GameStateChanged(GameState state) {
  LevelManagerSoccerMode* manager = levelManager.Get();
  if (manager == nullptr) return;
  CountDownDisplay* initial = InitialCountDownDisplay.Get();
  CountDownDisplay* clock = GameCountDownDisplay.Get();
  SoccerVFXView* vfx = VFXView.Get();
  SummaryView* summary = Summary.Get();
  switch (state) {
    case GameState::Countdown:
      ShowPanel(InitialCountDownDisplay, true);
      ShowPanel(GameCountDownDisplay, false);
      if (initial != nullptr) initial->SyncWithTimer(*manager);
      break;
    case GameState::GamePlay:
      ShowPanel(InitialCountDownDisplay, false);
      ShowPanel(GameCountDownDisplay, true);
      if (clock != nullptr) clock->SyncWithTimer(*manager);
      ShowPanel(VFXView, true);
      // The panel is shown before tracking starts, and at End tracking stops before the panel is
      // hidden.
      if (vfx != nullptr) vfx->StartTracking(*manager);
      break;
    case GameState::End:
      ShowPanel(InitialCountDownDisplay, false);
      ShowPanel(GameCountDownDisplay, false);
      if (vfx != nullptr) vfx->StopTracking(*manager);
      // The outcome is handed over before the panel is shown, unlike the countdown and the clock,
      // which are shown first and synced after.
      if (summary != nullptr) summary->ShowResult(*manager);
      ShowPanel(Summary, true);
      ShowPanel(VFXView, false);
      break;
    case GameState::Idle: break;
  }
}

}  // namespace tumble
