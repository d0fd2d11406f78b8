/*
 * Starts the match and hides the page, either on a click of the play button or by itself on a
 * frame tick after a restart.
 */
#include "content/chickmatch/StartPage.h"

#include "game/match/LevelManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "widgets/Button.h"

namespace tumble {

void StartPage::OnFirstActivation() {
  Button* button = PlayButton.Get();
  if (button == nullptr || !Manager) {
    Log::Error("Start page '{}' needs its play button and the match to start", Object().Name());
    return;
  }
  clicks.Set<&StartPage::OnPlay>(*button, &Button::Clicked, *this);
  // The scene following itself means a replay, so the page skips waiting for a click.
  restart = GetEngine().PreviousSceneName() == GetScene().Name();
}

void StartPage::OnFrameTick() {
  if (restart) OnPlay();
}

void StartPage::OnPlay() {
  if (LevelManager* manager = Manager.Get()) manager->PlayGame();
  Object().SetActive(false);  // one match per scene load
}

}  // namespace tumble
