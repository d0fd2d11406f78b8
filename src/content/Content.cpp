#include "content/Content.h"

#include "content/DemoScene.h"
#include "content/characters/HumanoidTemplate.h"
#include "content/chicks/ChickTemplate.h"

#include "engine/Engine.h"

namespace tumble {

void RegisterContent(Engine& engine) {
  RegisterDemoScene(engine);
  RegisterHumanoidTemplate(engine.GetResources());
  RegisterChickTemplate(engine.GetResources());
}

}  // namespace tumble
