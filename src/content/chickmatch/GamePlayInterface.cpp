#include "content/chickmatch/GamePlayInterface.h"

#include "content/chickmatch/StartPage.h"
#include "content/ui/InterfaceKit.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickDisplay.h"
#include "game/match/LevelManager.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "render/RenderSystem.h"
#include "widgets/Button.h"
#include "widgets/Canvas.h"

namespace tumble {

namespace {

using kit::Label;
using kit::Picture;
using kit::Rect;

/// What the pages are built from.
struct Builder {
  Scene& scene;
  SceneObject& canvas;
};

void BuildStartPage(Builder& b, LevelManager& manager) {
  RectTransform& page = Rect(b.scene, b.canvas, "StartPage", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = page.Object();
  Picture(b.scene, root, "Backdrop", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, {0.0f, 0.0f, 0.0f, 0.35f});
  Label(b.scene, root, "Title", Anchor::Top, {0.0f, -110.0f}, {900.0f, 160.0f}, "TUMBLE", 140.0f, palette::kSun);
  Label(b.scene, root, "Tagline", Anchor::Top, {0.0f, -280.0f}, {1100.0f, 50.0f},
        "Eat 3 chicks to become the bull, then smash everyone!", 34.0f, palette::kWhite);

  Image& face = Picture(b.scene, root, "PlayButton", Anchor::Centre, {0.0f, -90.0f}, {340.0f, 110.0f}, {}, palette::kSun);
  TextLabel& word = Label(b.scene, face.Object(), "Label", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "PLAY", 60.0f,
                          palette::kInk);
  word.effect = TextEffect::None;
  auto& play = face.Object().AddComponent<Button>();
  play.targetGraphic = &face;
  play.clickOnSubmit = true;

  Label(b.scene, root, "Hint", Anchor::Bottom, {0.0f, 40.0f}, {900.0f, 40.0f},
        "Drag anywhere to run, let go to dash", 28.0f, {1.0f, 1.0f, 1.0f, 0.85f});

  auto& start = root.AddComponent<StartPage>();
  start.Manager = &manager;
  start.PlayButton = &play;
}

VirtualJoystickDisplay& BuildJoystickDisplay(Builder& b) {
  // The display places its base from the canvas's bottom-left corner, with the picture's middle under the
  // finger.
  Image& base = Picture(b.scene, b.canvas, "Joystick", Anchor::BottomLeft, {0.0f, 0.0f}, {220.0f, 220.0f}, {},
                        {1.0f, 1.0f, 1.0f, 0.25f});
  base.Object().GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  Image& knob = Picture(b.scene, base.Object(), "Knob", Anchor::Centre, {0.0f, 0.0f}, {96.0f, 96.0f}, {},
                        {1.0f, 1.0f, 1.0f, 0.8f});
  TextLabel& hint = Label(b.scene, base.Object(), "DragToMove", Anchor::Centre, {0.0f, 150.0f}, {500.0f, 44.0f},
                          "Drag to move", 32.0f, palette::kWhite);
  auto& display = base.Object().AddComponent<VirtualJoystickDisplay>();
  display.carrot = knob.Object().GetComponent<RectTransform>();
  display.DragToMove = hint.Object().GetComponent<RectTransform>();
  return display;
}

}  // namespace

void BuildGamePlayInterface(Scene& scene, LevelManager& manager, VirtualJoystickController& joystick) {
  SceneObject& canvasObject = scene.CreateObject("Interface");
  canvasObject.AddComponent<Canvas>();
  canvasObject.AddComponent<RectTransform>();
  Builder builder{.scene = scene, .canvas = canvasObject};

  VirtualJoystickDisplay& display = BuildJoystickDisplay(builder);
  display.AttachController(&joystick);
  BuildStartPage(builder, manager);
}

}  // namespace tumble
