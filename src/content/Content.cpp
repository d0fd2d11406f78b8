#include "content/Content.h"

#include "content/DemoScene.h"
#include "content/characters/HumanoidTemplate.h"

#include "engine/Engine.h"

namespace tumble {

void RegisterContent(Engine& engine) {
  RegisterDemoScene(engine);
  RegisterHumanoidTemplate(engine.GetResources());
}

}  // namespace tumble
