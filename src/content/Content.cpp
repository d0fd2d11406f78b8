/*
 * Fills an engine with the game's content in one pass: art goes to the render system, templates to
 * the engine's resources, and scenes to the engine itself. The work is done by the registration
 * functions of each content area, called here in a fixed order. A scene added here also needs its
 * name in kSceneNames, which feeds the command line's help.
 */
#include "content/Content.h"

#include "content/characters/HumanoidTemplate.h"
#include "content/chickmatch/ChickMatchTemplates.h"
#include "content/chickmatch/GamePlayInterface.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/chicks/ChickTemplate.h"
#include "content/fx/EffectArt.h"
#include "content/fx/EffectTemplates.h"
#include "content/movers/MoversPlayground.h"
#include "content/services/ServiceTemplates.h"
#include "content/soccer/SoccerArt.h"
#include "content/soccer/SoccerIntroScene.h"
#include "content/soccer/SoccerScene.h"
#include "content/tutorial/TutorialScene.h"
#include "content/ui/UiArt.h"

#include "engine/Engine.h"
#include "render/RenderSystem.h"

namespace tumble {

void RegisterContent(Engine& engine) {
  // Without a render system only the art is skipped; templates and scenes are registered either
  // way.
  if (RenderSystem* render = RenderSystem::Of(engine)) {
    RegisterUiArt(*render);
    RegisterEffectArt(*render);
    RegisterSoccerArt(*render);
  }
  RegisterHumanoidTemplate(engine.GetResources());
  RegisterChickTemplate(engine.GetResources());
  RegisterEffectTemplates(engine.GetResources());
  RegisterChickMatchTemplates(engine.GetResources());
  RegisterGamePlayInterfaceTemplates(engine.GetResources());
  RegisterServiceTemplates(engine.GetResources());
  RegisterSoccerTemplates(engine.GetResources());
  RegisterGamePlayScene(engine);
  RegisterMoversPlayground(engine);
  RegisterSoccerScene(engine);
  RegisterSoccerIntroScene(engine);
  RegisterTutorialScene(engine);
}

}  // namespace tumble
