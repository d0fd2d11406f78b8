#include "content/tutorial/TutorialScene.h"

#include "content/cameras/MatchCameraRig.h"
#include "content/characters/CharacterLayers.h"
#include "content/fx/EffectsManagerBuilder.h"
#include "content/soccer/SoccerBalls.h"
#include "content/soccer/SoccerCatalogue.h"
#include "content/soccer/SoccerPitch.h"
#include "content/soccer/SoccerScene.h"
#include "content/ui/InterfaceKit.h"
#include "content/ui/MatchHud.h"
#include "content/ui/UiArt.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickControllerWithAction.h"
#include "game/soccer/SoccerModeData.h"
#include "game/soccer/SoccerIntro.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/ui/UIHowToView.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "render/RenderSystem.h"
#include "widgets/Button.h"
#include "widgets/Canvas.h"

#include <string>

namespace tumble {

static_assert(kTutorialSceneName == SoccerIntro::kTutorialScene);

namespace {

// As in the match: 14 m behind the player.
constexpr float kCameraDistance = 14.0f;
// The player a little behind the centre spot, facing the goal it would attack, with the ball in front of
// it: a drag up and a release shoot the ball toward that goal.
constexpr glm::vec3 kPlayerSpot{0.0f, 0.0f, -3.0f};
constexpr glm::vec3 kBallSpot{0.0f, 0.5f, -0.5f};
// Left of the middle, where a left thumb rests: the character stands in the middle of the screen, where a
// drag from the middle would end over it. Higher than the countdown's, so that the whole hand shows while it
// presses.
constexpr glm::vec2 kHintStart{-260.0f, 150.0f};

/// The chosen ball (the catalogue's first when none is chosen) on a body of its own, as a kick-off makes it.
void BuildBall(Scene& scene, const SoccerModeData& catalogue, const SoccerModeSaveData& save) {
  SceneObject& ball = BuildSoccerBallBody(scene, kBallSpot);
  auto& body = *ball.GetComponent<RigidBody>();
  const SoccerModeData::BallData& design = catalogue.FindBallData(save.GetSelectedBallID());
  body.SetMass(design.Mass());
  body.SetDrag(design.Drag());
  body.SetAngularDrag(design.AngularDrag());
  if (const Template* look = scene.GetEngine().GetResources().Load(design.PrefabPath())) {
    scene.Instantiate(*look, &ball);
  } else {
    Log::Error("{}: no ball template at '{}'", kTutorialSceneName, design.PrefabPath());
  }
}

/// The chosen character (the catalogue's first when none is chosen) at kPlayerSpot; nullptr when its template
/// is missing.
CharacterThirdPerson* BuildPlayer(Scene& scene, const SoccerModeData& catalogue, const SoccerModeSaveData& save) {
  const SoccerModeData::CharacterData& design = catalogue.FindCharacterData(save.GetSelectedCharacterID());
  const Template* source = scene.GetEngine().GetResources().Load(design.PrefabPath());
  if (source == nullptr) {
    Log::Error("{}: no character template at '{}'", kTutorialSceneName, design.PrefabPath());
    return nullptr;
  }
  SceneObject& rig = scene.Instantiate(*source, kPlayerSpot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  CharacterThirdPerson* character = rig.GetComponentInChildren<CharacterThirdPerson>();
  if (character != nullptr) {
    character->DisplayName = "YOU";
    character->IsPlayer = true;
  }
  return character;
}

/// The interface: the guide line, the joystick area with the finger hint, and the OKAY button; the view that
/// runs them.
void BuildInterface(Scene& scene, VirtualJoystickControllerWithAction& joystick, CharacterThirdPerson* character) {
  RenderSystem* render = RenderSystem::Of(scene.GetEngine());
  SceneObject& canvas = scene.CreateObject("Interface");
  canvas.AddComponent<Canvas>().scaleMode = Canvas::ScaleMode::Expand;
  canvas.AddComponent<RectTransform>();
  RectTransform& area = kit::Rect(scene, canvas, "Tutorial", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  SceneObject& root = area.Object();

  // The joystick area is the hint's alone: the match's joystick display under the finger would stand beside
  // it as a second joystick, as the match never shows them together.
  const FingerHintPicture hint = BuildFingerHintPicture(scene, root, render, kHintStart);
  // Shown from the start: the tap step's hint only scales the finger.
  hint.finger.SetAlpha(1.0f);

  TextLabel& guide = kit::Label(scene, root, "Guide", Anchor::Top, {0.0f, -20.0f}, {1200.0f, 110.0f}, "", 88.0f,
                                palette::kWhite);
  // Under the guide line, clear of the hint.
  Button& okay = kit::PillButton(scene, root, "OkayButton", Anchor::Top, {0.0f, -150.0f}, {300.0f, 90.0f}, "OKAY",
                                 52.0f, UiSprite(render, kArtPill));

  auto& view = root.AddComponent<UIHowToView>();
  view.okayButton = &okay.Object();
  view.fingerImage = &hint.finger;
  view.touchedImage = &hint.touched;
  view.controlContainer = &hint.control;
  view.fingerContainer = &hint.fingerBox;
  view.guideText = &guide;
  view.character = character;
  view.controller = &joystick;
}

void BuildScene(Scene& scene) {
  Engine& owner = scene.GetEngine();
  if (PhysicsWorld* world = PhysicsWorld::Of(owner)) SetUpCharacterLayers(*world);

  BuildSoccerPitch(scene);
  SceneObject& cameraRig = BuildMatchCameraRig(scene, kSoccerCameraPitch, kCameraDistance);
  BuildEffectsManager(scene);

  // The progress store is read for the chosen character and ball; the tutorial writes nothing to it.
  SceneObject& services = scene.CreateObject("Services");
  const auto& save = services.AddComponent<SoccerModeSaveData>();
  const SoccerModeData& catalogue = BuildSoccerCatalogue(scene, RenderSystem::Of(owner));

  BuildBall(scene, catalogue, save);
  auto& joystick = scene.CreateObject("PlayerController").AddComponent<VirtualJoystickControllerWithAction>();
  joystick.CamContainer = &cameraRig;
  CharacterThirdPerson* character = BuildPlayer(scene, catalogue, save);
  if (character != nullptr) {
    // The camera rides on the character, keeping its own heading, as in the match.
    const glm::quat keep = cameraRig.Rotation();
    cameraRig.SetParent(&character->Object(), false);
    cameraRig.SetRotation(keep);
    cameraRig.SetLocalPosition(glm::vec3(0.0f));
  }
  BuildInterface(scene, joystick, character);
}

}  // namespace

void RegisterTutorialScene(Engine& engine) {
  engine.RegisterScene(std::string(kTutorialSceneName), [](Scene& scene) { BuildScene(scene); });
}

}  // namespace tumble
