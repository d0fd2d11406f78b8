#include "game/ui/UIManagerZombieMode.h"

#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/match/LevelManagerZombieMode.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/ResultView.h"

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
  stateChanges.Set<&UIManagerZombieMode::LevelManager_GameStateChanged>(*levelManager, &LevelManager::GameStateChanged,
                                                                        *this);
}

void UIManagerZombieMode::LevelManager_GameStateChanged(GameState state) {
  LevelManager* manager = levelManager.Get();
  if (manager == nullptr) return;
  CountDownDisplay* initial = InitialCountDownDisplay.Get();
  CountDownDisplay* clock = GameCountDownDisplay.Get();
  switch (state) {
    case GameState::Countdown:
      Show(InitialCountDownDisplay, true);
      Show(GameCountDownDisplay, false);
      if (initial != nullptr) initial->SyncWithTimer(*manager);
      Show(JoystickDisplay, false);
      Show(SummaryView, false);
      break;
    case GameState::GamePlay: {
      auto* joystick = dynamic_cast<VirtualJoystickController*>(manager->PlayerController.Get());
      if (VirtualJoystickDisplay* display = JoystickDisplay.Get(); display != nullptr && joystick != nullptr) {
        display->AttachController(joystick);
      }
      Show(JoystickDisplay, joystick != nullptr);
      Show(InitialCountDownDisplay, false);
      Show(GameCountDownDisplay, true);
      if (clock != nullptr) clock->SyncWithTimer(*manager);
      break;
    }
    case GameState::End:
      Show(InitialCountDownDisplay, false);
      Show(GameCountDownDisplay, false);
      Show(JoystickDisplay, false);
      Show(SummaryView, true);
      break;
    case GameState::Idle: break;
  }
}

}  // namespace tumble
