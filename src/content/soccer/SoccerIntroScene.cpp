/*
 * Registers a scene builder under the intro's name; the builder sets up a title canvas and, apart
 * from it, one object carrying the save data and the intro logic.
 */
#include "content/soccer/SoccerIntroScene.h"

#include "content/ui/InterfaceKit.h"
#include "game/soccer/SoccerIntro.h"
#include "game/soccer/SoccerModeSaveData.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "widgets/Canvas.h"

#include <string>

namespace tumble {

namespace {

void BuildScene(Scene& scene) {
  SceneObject& canvasObject = scene.CreateObject("Interface");
  canvasObject.AddComponent<Canvas>().scaleMode = Canvas::ScaleMode::Expand;
  canvasObject.AddComponent<RectTransform>();
  // With Stretch the size adds to the parent's, so zero covers the whole canvas.
  kit::Picture(scene, canvasObject, "Backdrop", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, palette::kInk);
  kit::Label(scene, canvasObject, "Title", Anchor::Centre, {0.0f, 0.0f}, {900.0f, 160.0f}, "TUMBLE", 140.0f,
             palette::kSun);

  SceneObject& intro = scene.CreateObject("SoccerIntro");
  // Added first, so it is already on the object when SoccerIntro arrives.
  intro.AddComponent<SoccerModeSaveData>();
  intro.AddComponent<SoccerIntro>();
}

}  // namespace

// A string_view does not convert to std::string implicitly, hence the explicit copy.
void RegisterSoccerIntroScene(Engine& engine) { engine.RegisterScene(std::string(kSoccerIntroSceneName), BuildScene); }

}  // namespace tumble
