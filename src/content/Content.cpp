#include "content/Content.h"

#include "content/characters/HumanoidTemplate.h"
#include "content/chickmatch/ChickMatchTemplates.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/chicks/ChickTemplate.h"

#include "engine/Engine.h"

namespace tumble {

void RegisterContent(Engine& engine) {
  RegisterHumanoidTemplate(engine.GetResources());
  RegisterChickTemplate(engine.GetResources());
  RegisterChickMatchTemplates(engine.GetResources());
  RegisterGamePlayScene(engine);
}

}  // namespace tumble
