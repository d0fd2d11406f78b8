#include "game/soccer/SoccerIntro.h"

#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerModeSaveData.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace tumble {

std::string_view SoccerIntro::NextScene(bool tutorialDone) {
  return tutorialDone ? LevelManagerSoccerMode::kSceneName : kTutorialScene;
}

void SoccerIntro::OnFirstActivation() {
  const SoccerModeSaveData* save = SoccerModeSaveData::Instance();
  // Without the progress store in the scene the player is taken for a new one: the tutorial is the safe side.
  if (save == nullptr) Log::Warning("SoccerIntro '{}' finds no save data; the tutorial comes first", Object().Name());
  GetEngine().LoadScene(NextScene(save != nullptr && save->IsTutorialDone()));
}

}  // namespace tumble
