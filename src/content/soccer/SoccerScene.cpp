#include "content/soccer/SoccerScene.h"

#include "content/characters/CharacterLayers.h"
#include "content/cameras/MatchCameraRig.h"
#include "content/fx/EffectsManagerBuilder.h"
#include "content/services/AdCardView.h"
#include "content/services/ServiceTemplates.h"
#include "content/soccer/SoccerBallIndicator.h"
#include "content/soccer/SoccerBalls.h"
#include "content/soccer/SoccerCatalogue.h"
#include "content/soccer/SoccerCharacters.h"
#include "content/soccer/SoccerColours.h"
#include "content/soccer/SoccerEffects.h"
#include "content/soccer/StadiumLife.h"
#include "content/soccer/SoccerInterface.h"
#include "content/soccer/SoccerLocalPlayerTags.h"
#include "content/soccer/SoccerPitch.h"
#include "content/soccer/SoccerTeamKits.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickControllerWithAction.h"
#include "game/match/RememberPlayers.h"
#include "game/services/AdManager.h"
#include "game/services/FacebookManager.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerMatchSounds.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/ui/POITrackerBall.h"
#include "game/ui/UIManagerSoccerMode.h"
#include "game/ui/VideoTestMode.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/RenderSystem.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <string>

namespace tumble {

static_assert(kSoccerSceneName == LevelManagerSoccerMode::kSceneName);

namespace {

// 14 m from the player.
constexpr float kCameraDistance = 14.0f;

const glm::quat kFacingUp(1.0f, 0.0f, 0.0f, 0.0f);  // along +z, toward the goal red attacks
const glm::quat kFacingDown = Euler(0.0f, 180.0f, 0.0f);

/// A team's kick-off spots, the first one nearest the ball; blue's mirror red's.
struct KickOff {
  glm::vec3 position;
  const char* character;  // the catalogue character placed there (none: the player's own choice)
};
constexpr std::array<KickOff, kSoccerTeamSize> kRedKickOff{{
    {{0.0f, 0.0f, -2.5f}, nullptr},
    {{-4.0f, 0.0f, -6.5f}, "Sprinter"},
    {{4.0f, 0.0f, -6.5f}, "Bruiser"},
}};
constexpr std::array<KickOff, kSoccerTeamSize> kBlueKickOff{{
    {{0.0f, 0.0f, 3.0f}, "Gent"},
    {{-4.0f, 0.0f, 6.5f}, "Specs"},
    {{4.0f, 0.0f, 6.5f}, "Royal"},
}};

// The ring kept under the ball, so its place on the pitch reads when it is in the air or in a crowd.
constexpr float kMarkerRadius = 0.5f;
constexpr glm::vec3 kMarkerColour{1.0f, 0.86f, 0.20f};

/// The ball body, hidden until the first kick-off: its look and collider come from the chosen ball's
/// template, made its child by the manager.
SceneObject& BuildBall(Scene& scene) {
  SceneObject& ball = BuildSoccerBallBody(scene, kSoccerBallSpot);
  ball.AddComponent<RememberPlayers>();
  // Hidden from the start rather than from the manager's first frame, which would let it fall a step.
  ball.SetActive(false);
  return ball;
}

SceneObject& BuildBallMarker(Scene& scene) {
  SceneObject& marker = scene.CreateObject("SoccerBallMarker");
  constexpr int kDashes = 12;
  for (int i = 0; i < kDashes; ++i) {
    const float angle = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(kDashes);
    auto& dash = marker.AddComponent<MeshRenderer>(Shape::Box({0.16f, 0.01f, 0.06f}), kMarkerColour);
    dash.SetCastShadows(false);
    dash.SetLocalPose({kMarkerRadius * std::sin(angle), 0.012f, kMarkerRadius * std::cos(angle)},
                      Euler(0.0f, glm::degrees(angle) + 90.0f, 0.0f));
  }
  marker.SetActive(false);
  return marker;
}

/// A team's kick-off spots under `parent`, and its catalogue characters placed on them.
void BuildTeam(Scene& scene, const std::array<KickOff, kSoccerTeamSize>& spots, const glm::quat& facing,
               const char* name, SceneObject& players, std::vector<Ref<SceneObject>>& kickOff,
               std::vector<Ref<CharacterThirdPerson>>& team) {
  const Resources& resources = scene.GetEngine().GetResources();
  for (std::size_t i = 0; i < spots.size(); ++i) {
    SceneObject& spot = scene.CreateObject(std::string(name) + "KickOff" + std::to_string(i));
    spot.SetPose(spots[i].position, facing);
    kickOff.emplace_back(spot);
    if (spots[i].character == nullptr) {
      team.emplace_back();  // the manager puts the chosen character here
      continue;
    }
    const std::string path = SoccerCharacterPath(spots[i].character);
    const Template* source = resources.Load(path);
    if (source == nullptr) {
      Log::Error("GameplaySceneSoccerMode: no character template at '{}'", path);
      continue;
    }
    SceneObject& rig = scene.Instantiate(*source, spots[i].position, facing);
    rig.SetParent(&players);
    team.emplace_back(rig.GetComponentInChildren<CharacterThirdPerson>());
  }
}

/// The soccer match; with `videoTest` a demonstration run of it (VideoTestMode).
void BuildScene(Scene& scene, bool videoTest) {
  Engine& owner = scene.GetEngine();
  if (PhysicsWorld* world = PhysicsWorld::Of(owner)) SetUpCharacterLayers(*world);
  const Resources& resources = owner.GetResources();

  const SoccerGoals goals = BuildSoccerPitch(scene);
  SceneObject& cameraRig = BuildMatchCameraRig(scene, kSoccerCameraPitch, kCameraDistance);
  BuildEffectsManager(scene);
  BuildStadiumLife(scene);

  // The services a player meets here: the progress store, ads around the match and the activation report.
  SceneObject& services = scene.CreateObject("Services");
  services.AddComponent<SoccerModeSaveData>();
  services.AddComponent<AdManager>().gameID = std::string(kAdGameId);
  services.AddComponent<FacebookManager>();
  // What the ad service shows (the banner strip, the interstitial over a restart) needs the run's card view;
  // made here when the soccer match is the first scene of the run.
  AdCardView::Instance(owner);
  const SoccerModeData& catalogue = BuildSoccerCatalogue(scene, RenderSystem::Of(owner));

  SceneObject& ball = BuildBall(scene);
  SceneObject& marker = BuildBallMarker(scene);
  SceneObject& players = scene.CreateObject("Players");

  auto& joystick = scene.CreateObject("PlayerController").AddComponent<VirtualJoystickControllerWithAction>();
  joystick.CamContainer = &cameraRig;

  auto& manager = scene.CreateObject("LevelManagerSoccerMode").AddComponent<LevelManagerSoccerMode>();
  BuildTeam(scene, kRedKickOff, kFacingUp, "Red", players, manager.initialTransformRedTeam, manager.redTeam);
  BuildTeam(scene, kBlueKickOff, kFacingDown, "Blue", players, manager.initialTransformBlueTeam, manager.blueTeam);
  manager.PlayerController = &joystick;
  manager.CamContainer = &cameraRig;
  manager.cameraContainer = &cameraRig;
  manager.soccerBall = &ball;
  manager.soccerBallMarker = &marker;
  manager.mySideGoal = &goals.mySideGoal;
  manager.mySideGoalMarker = &goals.mySideGoalMarker;
  manager.theirSideGoal = &goals.theirSideGoal;
  manager.theirSideGoalMarker = &goals.theirSideGoalMarker;
  manager.playersInitialPosition = manager.initialTransformRedTeam.front();
  manager.playersContainer = &players;
  manager.spawningEffect = resources.Load(kKickOffEffectPath);

  manager.Object().AddComponent<SoccerMatchSounds>().Manager = &manager;

  auto& kits = scene.CreateObject("TeamKits").AddComponent<SoccerTeamKits>();
  kits.Manager = &manager;
  kits.RedShirt = kRedTeamColour;
  kits.BlueShirt = kBlueTeamColour;

  const SoccerInterfaceParts ui =
      BuildSoccerInterface(scene, manager, joystick, *cameraRig.FindChild("Main Camera"), catalogue);
  BuildSoccerLocalPlayerTags(scene, manager);
  SceneObject& mainCamera = *cameraRig.FindChild("Main Camera");
  if (Camera* camera = mainCamera.GetComponent<Camera>()) {
    POITrackerBall& indicator = BuildSoccerBallIndicator(scene, *camera, ball);
    // The banner strip lines the bottom edge all match long: the marker sits above it.
    if (AdCardView* cards = AdCardView::Instance(owner)) indicator.KeepClear.emplace_back(cards->Banner);
  }
  if (videoTest) {
    auto& demo = scene.CreateObject("VideoTestMode").AddComponent<VideoTestMode>();
    demo.levelManager = &manager;
    demo.uiManager = &ui.manager;
  }
}

}  // namespace

void RegisterSoccerTemplates(Resources& resources) {
  RegisterSoccerCharacterTemplates(resources);
  RegisterSoccerBallTemplates(resources);
  RegisterSoccerEffectTemplates(resources);
}

void RegisterSoccerScene(Engine& engine) {
  engine.RegisterScene(std::string(kSoccerSceneName), [](Scene& scene) { BuildScene(scene, false); });
}

void RegisterSoccerVideoTest(Engine& engine) {
  engine.RegisterScene(std::string(kSoccerSceneName), [](Scene& scene) { BuildScene(scene, true); });
}

}  // namespace tumble
