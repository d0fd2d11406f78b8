#include "content/chickmatch/StartPage.h"

#include "game/match/LevelManager.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "widgets/Button.h"

namespace tumble {

void StartPage::OnFirstActivation() {
  Button* button = PlayButton.Get();
  if (button == nullptr || !Manager) {
    Log::Error("Start page '{}' needs its play button and the match to start", Object().Name());
    return;
  }
  button->Clicked.Subscribe<&StartPage::OnPlay>(*this);
  subscribed = button;
}

void StartPage::OnDestroy() {
  if (Button* button = subscribed.Get()) button->Clicked.Unsubscribe<&StartPage::OnPlay>(*this);
}

void StartPage::OnPlay() {
  if (LevelManager* manager = Manager.Get()) manager->PlayGame();
  Object().SetActive(false);  // one match per scene load
}

}  // namespace tumble
