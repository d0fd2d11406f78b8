#include "content/Content.h"

#include "content/DemoScene.h"

namespace tumble {

void RegisterContent(Engine& engine) { RegisterDemoScene(engine); }

}  // namespace tumble
