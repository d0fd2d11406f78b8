#include "content/chickmatch/GamePlayScene.h"

#include "content/characters/CharacterLayers.h"
#include "content/chickmatch/ChickMatchAds.h"
#include "content/chickmatch/ChickMatchEffects.h"
#include "content/chickmatch/ChickMatchTemplates.h"
#include "content/chickmatch/RosterColours.h"
#include "content/chickmatch/GamePlayInterface.h"
#include "content/cameras/MatchCameraRig.h"
#include "content/fx/EffectsManagerBuilder.h"
#include "content/services/AdCardView.h"
#include "content/services/ServiceTemplates.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickControllerWithAction.h"
#include "game/match/Constants.h"
#include "game/match/ChickMatchSounds.h"
#include "game/match/LevelManager.h"
#include "game/services/AdManager.h"
#include "game/services/FacebookManager.h"
#include "game/ui/POITracker.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "render/MeshRenderer.h"

#include <glm/common.hpp>

#include <string>

namespace tumble {

namespace {

// The arena: the match's stage area with a margin of 2 m inside the walls.
constexpr glm::vec3 kArenaCentre = kGamePlayArenaCentre;
constexpr glm::vec2 kArenaSize = kGamePlayArenaSize;
constexpr float kWallHeight = 0.8f;
constexpr float kWallThickness = 0.6f;
// The walls' colliders reach this far outward behind what is drawn: a body pressed or knocked into a wall
// never gets past its middle, where the contact would push it out on the far side.
constexpr float kWallDepth = 4.0f;
// Unseen walls above the low ones: a character the bull blows away lands back in the arena. The bull's
// blast throws a limb at up to about 70 m/s, some 250 m high: the walls reach above that.
constexpr float kBoundaryHeight = 400.0f;
// A pale floor with a soft two-tone tiling, and darker low walls.
constexpr glm::vec3 kFloorColour{0.50f, 0.60f, 0.45f};
constexpr glm::vec3 kTileColour{0.42f, 0.53f, 0.38f};
constexpr float kTileSize = 2.5f;
constexpr glm::vec3 kWallColour{0.16f, 0.20f, 0.30f};
// Three-quarter view from above: 55 degrees down, 14 m from the player.
constexpr float kCameraPitch = 55.0f;
constexpr float kCameraDistance = 14.0f;

void BuildArena(Scene& scene) {
  SceneObject& floor = scene.CreateObject("Floor");
  floor.SetLayer(Constants::LayerBaord);
  floor.SetLocalPosition(kArenaCentre + glm::vec3(0.0f, -0.5f, 0.0f));
  floor.AddComponent<BoxCollider>().SetSize({kArenaSize.x, 1.0f, kArenaSize.y});
  floor.AddComponent<MeshRenderer>(Shape::Box({kArenaSize.x, 1.0f, kArenaSize.y}), kFloorColour).SetCastShadows(false);
  // Every other tile a shade darker, a hair above the floor's top.
  SceneObject& tiles = scene.CreateObject("Tiles", &floor);
  const int columns = static_cast<int>(kArenaSize.x / kTileSize);
  const int rows = static_cast<int>(kArenaSize.y / kTileSize);
  const glm::vec3 corner = kArenaCentre - 0.5f * glm::vec3(columns * kTileSize, 0.0f, rows * kTileSize);
  for (int row = 0; row < rows; ++row) {
    for (int column = (row % 2); column < columns; column += 2) {
      auto& tile = tiles.AddComponent<MeshRenderer>(Shape::Plane(kTileSize, kTileSize), kTileColour);
      tile.SetCastShadows(false);
      tile.SetLocalPosition(corner + glm::vec3((column + 0.5f) * kTileSize, 0.002f, (row + 0.5f) * kTileSize) -
                            (kArenaCentre + glm::vec3(0.0f, -0.5f, 0.0f)));
    }
  }

  const float halfX = 0.5f * (kArenaSize.x + kWallThickness);
  const float halfZ = 0.5f * (kArenaSize.y + kWallThickness);
  struct Wall {
    const char* name;
    glm::vec3 offset;
    glm::vec3 size;
    glm::vec3 outward;  // unit: away from the arena
  };
  const float length = kArenaSize.x + 2.0f * kWallThickness;
  const Wall walls[] = {
      {"WallNorth", {0.0f, 0.0f, halfZ}, {length, kWallHeight, kWallThickness}, {0.0f, 0.0f, 1.0f}},
      {"WallSouth", {0.0f, 0.0f, -halfZ}, {length, kWallHeight, kWallThickness}, {0.0f, 0.0f, -1.0f}},
      {"WallEast", {halfX, 0.0f, 0.0f}, {kWallThickness, kWallHeight, kArenaSize.y}, {1.0f, 0.0f, 0.0f}},
      {"WallWest", {-halfX, 0.0f, 0.0f}, {kWallThickness, kWallHeight, kArenaSize.y}, {-1.0f, 0.0f, 0.0f}},
  };
  for (const Wall& wall : walls) {
    SceneObject& object = scene.CreateObject(wall.name, &floor);
    object.SetTag(std::string(Constants::TagWall));
    object.SetPosition(kArenaCentre + wall.offset + glm::vec3(0.0f, 0.5f * kWallHeight, 0.0f));
    // Deepened outward (and so along the other walls' ends too, closing the corners).
    const glm::vec3 extra = (kWallDepth - kWallThickness) * glm::abs(wall.outward) +
                            (kWallDepth - kWallThickness) * 2.0f * (glm::vec3(1.0f, 0.0f, 1.0f) - glm::abs(wall.outward));
    const glm::vec3 solid = wall.size + extra;
    const glm::vec3 behind = 0.5f * (kWallDepth - kWallThickness) * wall.outward;
    auto& collider = object.AddComponent<BoxCollider>();
    collider.SetSize(solid);
    collider.SetCenter(behind);
    object.AddComponent<MeshRenderer>(Shape::Box(wall.size), kWallColour);
    SceneObject& boundary = scene.CreateObject(std::string(wall.name) + "Boundary", &object);
    boundary.SetPosition(kArenaCentre + wall.offset + glm::vec3(0.0f, kWallHeight + 0.5f * kBoundaryHeight, 0.0f));
    auto& unseen = boundary.AddComponent<BoxCollider>();
    unseen.SetSize({solid.x, kBoundaryHeight, solid.z});
    unseen.SetCenter(behind);
  }
}

}  // namespace

void RegisterGamePlayScene(Engine& engine) {
  engine.RegisterScene(std::string(kGamePlaySceneName), [](Scene& scene) {
    Engine& owner = scene.GetEngine();
    if (PhysicsWorld* world = PhysicsWorld::Of(owner)) SetUpCharacterLayers(*world);
    const Resources& resources = owner.GetResources();
    const Template* player = resources.Load(kPlayerTemplatePath);
    const Template* bull = resources.Load(kBullTemplatePath);
    const Template* chick = resources.Load(kMatchChickTemplatePath);
    if (player == nullptr || bull == nullptr || chick == nullptr) {
      Log::Error("GamePlayScene: the chick match's templates are not registered");
      return;
    }

    BuildArena(scene);
    SceneObject& cameraRig = BuildMatchCameraRig(scene, kCameraPitch, kCameraDistance);
    BuildEffectsManager(scene);

    SceneObject& bullRig = scene.Instantiate(*bull, kArenaCentre, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto& joystick = scene.CreateObject("PlayerController").AddComponent<VirtualJoystickControllerWithAction>();
    joystick.CamContainer = &cameraRig;

    auto& manager = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    manager.Bull = bullRig.GetComponentInChildren<CharacterThirdPerson>();
    manager.CamContainer = &cameraRig;
    manager.PlayerController = &joystick;
    manager.PlayerPrefab = player;
    manager.Chick = chick;

    scene.CreateObject("RosterColours").AddComponent<RosterColours>().Manager = &manager;
    scene.CreateObject("ChickMatchEffects").AddComponent<ChickMatchEffects>().Manager = &manager;
    manager.Object().AddComponent<ChickMatchSounds>().Manager = &manager;
    const GamePlayInterfaceParts ui = BuildGamePlayInterface(scene, manager, joystick);

    // The services a player meets here: ads around the match, and the app's activation report.
    SceneObject& services = scene.CreateObject("Services");
    auto& ads = services.AddComponent<AdManager>();
    ads.gameID = std::string(kAdGameId);
    services.AddComponent<FacebookManager>();
    auto& placements = services.AddComponent<ChickMatchAds>();
    placements.Ads = &ads;
    placements.StartScreen = &ui.startPage;
    placements.PlayAgain = &ui.playAgain;
    // Made by the first load, kept by the later ones; edge icons stay off its banner strip.
    if (AdCardView* cards = AdCardView::Instance(owner)) ui.tags.KeepClear.emplace_back(cards->Banner);
  });
}

}  // namespace tumble
