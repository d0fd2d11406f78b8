#include "game/ui/UIManagerSoccerMode.h"

#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/SoccerVFXView.h"
#include "game/ui/SummaryView.h"

#include "engine/Log.h"
#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

#include <utility>

namespace tumble {

namespace {

template <class T>
void Show(const Ref<T>& panel, bool shown) {
  if (T* component = panel.Get()) component->Object().SetActive(shown);
}

}  // namespace

void UIManagerSoccerMode::OnCreation() {
  instance.Set(*this);
  Show(InitialCountDownDisplay, false);
  Show(GameCountDownDisplay, false);
  Show(Summary, false);
  Show(VFXView, false);
}

void UIManagerSoccerMode::OnFirstActivation() {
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
      Show(InitialCountDownDisplay, true);
      Show(GameCountDownDisplay, false);
      if (initial != nullptr) initial->SyncWithTimer(*manager);
      break;
    case GameState::GamePlay:
      Show(InitialCountDownDisplay, false);
      Show(GameCountDownDisplay, true);
      if (clock != nullptr) clock->SyncWithTimer(*manager);
      Show(VFXView, true);
      if (vfx != nullptr) vfx->StartTracking(*manager);
      break;
    case GameState::End:
      Show(InitialCountDownDisplay, false);
      Show(GameCountDownDisplay, false);
      if (vfx != nullptr) vfx->StopTracking(*manager);
      if (summary != nullptr) summary->ShowResult(*manager);
      Show(Summary, true);
      Show(VFXView, false);
      break;
    case GameState::Idle: break;
  }
}

}  // namespace tumble
