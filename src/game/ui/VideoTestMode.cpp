/*
 * Stages a soccer match for recording. OnFirstActivation sets the match length and subscribes;
 * when GamePlay arrives, two routines start side by side, one hiding the read-outs and the clock,
 * the other swapping the player's character on a timer. Their handles are kept as members.
 */
#include "game/ui/VideoTestMode.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerModeData.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/SoccerVFXView.h"
#include "game/ui/UIManagerSoccerMode.h"

#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

#include <cstddef>

namespace tumble {

namespace {

// The score read-outs' places among the goal feedback panel's children.
constexpr std::size_t kReadOuts[] = {3, 4};

}  // namespace

void VideoTestMode::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "VideoTestMode", {{"levelManager", levelManager}, {"uiManager", uiManager}})) {
    return;
  }
  levelManager->ChangeGameDuration(kDuration);
  stateChanges.Set<&VideoTestMode::LevelManager_GameStateChanged>(*levelManager, &LevelManager::GameStateChanged,
                                                                  *this);
}

void VideoTestMode::LevelManager_GameStateChanged(GameState state) {
  if (state != GameState::GamePlay) return;
  hiding = StartRoutine(HideReadOuts());
  rotation = StartRoutine(RotateCharacters());
}

Routine VideoTestMode::HideReadOuts() {
  // UIManagerSoccerMode shows the clock on the same GamePlay change; hiding it a frame later does
  // not depend on which of the two handlers runs first.
  co_await NextFrame{};
  const UIManagerSoccerMode* ui = uiManager.Get();
  if (ui == nullptr) co_return;
  if (const SoccerVFXView* vfx = ui->VFXView.Get()) {
    for (const std::size_t index : kReadOuts) {
      if (SceneObject* child = vfx->Object().Child(index)) child->SetActive(false);
    }
  }
  if (const CountDownDisplay* clock = ui->GameCountDownDisplay.Get()) clock->Object().SetActive(false);
}

Routine VideoTestMode::RotateCharacters() {
  // Entry 1 comes after about 20 s and entry 2 after about 40 s; with 3 entries, index 3 then ends
  // the routine and entry 2 stays.
  for (std::size_t i = 1;; ++i) {
    const SoccerModeData* catalogue = SoccerModeData::Instance();
    if (catalogue == nullptr || i >= catalogue->AvailableCharacters.size()) co_return;
    co_await Seconds{kCharacterSeconds};
    // The manager and the catalogue are both looked up after the wait, as either may have gone
    // during those 20 s.
    LevelManagerSoccerMode* manager = levelManager.Get();
    catalogue = SoccerModeData::Instance();
    if (manager == nullptr || catalogue == nullptr || i >= catalogue->AvailableCharacters.size()) co_return;
    manager->SelectCharacter(catalogue->AvailableCharacters[i]);
    co_await NextFrame{};
    if (CharacterThirdPerson* player = manager->CharacterSelected()) player->userControl(manager->PlayerController.Get());
  }
}

}  // namespace tumble
