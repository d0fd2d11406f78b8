/*
 * Turns each match state change into calls on the heads-up views. OnFirstActivation subscribes
 * LevelManager_GameStateChanged to the match manager, and from then on that handler does the work:
 * it looks the views up afresh, switches panels with ShowPanel and hands the match manager to the
 * views that follow the match. The leaderboard and the gauge start at Countdown, the tags and the
 * pop-ups at GamePlay, and End stops all four.
 */
#include "game/ui/UIManager.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/match/LevelManager.h"
#include "game/ui/BullActionView.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/GuageView.h"
#include "game/ui/POITracker.h"
#include "game/ui/ResultView.h"
#include "game/ui/ScoreView.h"
#include "game/ui/ShowPanel.h"

#include "engine/Log.h"
#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

#include <utility>

namespace tumble {

void UIManager::OnCreation() {
  // The tags, leaderboard, gauge and pop-ups are not hidden here: this class never calls ShowPanel
  // on them, it only starts and stops their tracking.
  ShowPanel(InitialCountDownDisplay, false);
  ShowPanel(GameCountDownDisplay, false);
  ShowPanel(JoystickDisplay, false);
  ShowPanel(SummaryView, false);
}

void UIManager::OnFirstActivation() {
  // Without the match manager there is nothing to subscribe to, so the return also skips the
  // reports on missing views.
  if (!CheckRequiredReferences(*this, "UIManager", {{"levelManager", levelManager}})) return;
  LevelManager& manager = *levelManager;
  // The views are optional: each missing one is reported, and the match goes on without it.
  const std::pair<const char*, bool> views[] = {
      {"JoystickDisplay", static_cast<bool>(JoystickDisplay)},
      {"InitialCountDownDisplay", static_cast<bool>(InitialCountDownDisplay)},
      {"GameCountDownDisplay", static_cast<bool>(GameCountDownDisplay)},
      {"SummaryView", static_cast<bool>(SummaryView)},
      {"POIsTrackingView", static_cast<bool>(POIsTrackingView)},
      {"LeaderboardView", static_cast<bool>(LeaderboardView)},
      {"BullGuageView", static_cast<bool>(BullGuageView)},
      {"BullActionEffectView", static_cast<bool>(BullActionEffectView)},
  };
  for (const auto& [name, present] : views) {
    if (!present) Log::Warning("Interface manager '{}' has no {}; the match goes on without it", Object().Name(), name);
  }
  stateChanges.Set<&UIManager::LevelManager_GameStateChanged>(manager, &LevelManager::GameStateChanged, *this);
}

void UIManager::LevelManager_GameStateChanged(GameState state) {
  // The views go with the scene, as the manager does; one destroyed early is skipped.
  LevelManager* manager = levelManager.Get();
  if (manager == nullptr) return;
  VirtualJoystickDisplay* joystickDisplay = JoystickDisplay.Get();
  CountDownDisplay* initial = InitialCountDownDisplay.Get();
  CountDownDisplay* clock = GameCountDownDisplay.Get();
  ResultView* summary = SummaryView.Get();
  POITracker* tags = POIsTrackingView.Get();
  ScoreView* leaderboard = LeaderboardView.Get();
  GuageView* gauge = BullGuageView.Get();
  BullActionView* popUps = BullActionEffectView.Get();
  switch (state) {
    case GameState::Countdown:
      ShowPanel(InitialCountDownDisplay, true);
      ShowPanel(GameCountDownDisplay, false);
      // The view is synced only once its panel has been shown; the clock in GamePlay follows the
      // same order.
      if (initial != nullptr) initial->SyncWithTimer(*manager);
      ShowPanel(JoystickDisplay, false);
      ShowPanel(SummaryView, false);
      if (leaderboard != nullptr) leaderboard->StartTracking(*manager);
      if (gauge != nullptr) gauge->LinkPlayer(*manager);
      break;
    case GameState::GamePlay: {
      // The cast gives null both for a missing controller and for one of another type, and in
      // either case the ShowPanel call below hides the joystick picture.
      auto* joystick = dynamic_cast<VirtualJoystickController*>(manager->PlayerController.Get());
      if (joystick != nullptr && joystickDisplay != nullptr) joystickDisplay->AttachController(joystick);
      ShowPanel(JoystickDisplay, joystick != nullptr);
      if (popUps != nullptr) popUps->StartBullActionEffect(*manager);
      ShowPanel(InitialCountDownDisplay, false);
      ShowPanel(GameCountDownDisplay, true);
      if (clock != nullptr) clock->SyncWithTimer(*manager);
      if (tags != nullptr) {
        for (const auto& [character, control] : manager->AllCharactersAndControllers()) {
          // A pair with its character or its control gone gets no tag; the others are still
          // tracked, each under its character's DisplayName.
          if (character && control) tags->StartTracking(*control, character->DisplayName);
        }
      }
      break;
    }
    case GameState::End:
      ShowPanel(InitialCountDownDisplay, false);
      ShowPanel(GameCountDownDisplay, false);
      ShowPanel(JoystickDisplay, false);
      ShowPanel(SummaryView, true);
      if (tags != nullptr) tags->StopTrackingAll();
      if (leaderboard != nullptr) leaderboard->StopTracking(*manager);
      if (gauge != nullptr) gauge->UnlinkPlayer(*manager);
      if (popUps != nullptr) popUps->StopBullActionEffect(*manager);
      // The result is asked for after the leaderboard, the gauge and the pop-ups have been told to
      // stop, with the result panel already shown.
      if (summary != nullptr) summary->ShowsResult(*manager);
      break;
    // Idle leaves every panel and view as the state before it left them.
    case GameState::Idle: break;
  }
}

}  // namespace tumble
