/*
 * Registers a scene for trying out the movers. Its builder makes a walled floor and a fixed
 * camera, then three interchangeable leads at one spot with a file of chicks behind them.
 * PlaygroundLeadSwitch is given the formation, leads, file, touch controller and label, so it is
 * the hub that the other pieces are wired to. A separate cart circles the floor on waypoints and
 * shares nothing with the formation but the ground.
 */
#include "content/movers/MoversPlayground.h"

#include "content/movers/MoverLooks.h"
#include "content/movers/PlaygroundLeadSwitch.h"
#include "content/ui/InterfaceKit.h"
#include "game/match/Constants.h"
#include "game/movers/DriftyMovement.h"
#include "game/movers/FormationKeeper.h"
#include "game/movers/LineMovement.h"
#include "game/movers/ScreenTouchController.h"
#include "game/movers/StraightMovement.h"
#include "game/movers/WaypointsFollower.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "physics/BoxCollider.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "widgets/Canvas.h"
#include "widgets/RectTransform.h"

#include <cmath>
#include <string>

namespace tumble {

namespace {

constexpr float kFloorSize = 30.0f;
constexpr float kTileSize = 2.5f;
constexpr float kWallHeight = 0.6f;
constexpr float kWallThickness = 0.5f;
constexpr glm::vec3 kFloorColour{0.55f, 0.62f, 0.72f};
constexpr glm::vec3 kTileColour{0.49f, 0.56f, 0.67f};
constexpr glm::vec3 kWallColour{0.20f, 0.24f, 0.34f};
constexpr int kFollowers = 5;
// Used both for the formation keeper and for the chicks' starting places, so the file begins at
// its proper spacing.
constexpr float kGap = 1.4f;

void BuildFloor(Scene& scene) {
  SceneObject& floor = scene.CreateObject("Floor");
  floor.SetLayer(Constants::LayerBaord);
  // Half the slab's thickness down, which puts its top at height 0, where everything else stands.
  floor.SetPosition({0.0f, -0.5f, 0.0f});
  floor.AddComponent<BoxCollider>().SetSize({kFloorSize, 1.0f, kFloorSize});
  floor.AddComponent<MeshRenderer>(Shape::Box({kFloorSize, 1.0f, kFloorSize}), kFloorColour).SetCastShadows(false);
  // 30 / 2.5 gives 12 tiles a side; a tile size that doesn't divide the floor evenly would leave a
  // bare strip.
  const int tiles = static_cast<int>(kFloorSize / kTileSize);
  for (int row = 0; row < tiles; ++row) {
    // Starting at the row's parity and stepping by two makes the chequerboard: row 0 fills columns
    // 0, 2, 4 and row 1 fills 1, 3, 5. The floor's own colour shows in between.
    for (int column = row % 2; column < tiles; column += 2) {
      auto& tile = floor.AddComponent<MeshRenderer>(Shape::Plane(kTileSize, kTileSize), kTileColour);
      tile.SetCastShadows(false);
      // Column 0 is centred at 1.25 - 15 = -13.75. Height is measured from the slab's centre, so
      // 0.502 lies 2 mm above its top and keeps the two surfaces from flickering.
      tile.SetLocalPosition({(column + 0.5f) * kTileSize - 0.5f * kFloorSize, 0.502f,
                             (row + 0.5f) * kTileSize - 0.5f * kFloorSize});
    }
  }
  // Wall centres lie at 15.25, so their inner faces meet the floor's edge at 15. Two walls are 31
  // m long and cover the corners; the other two fit between them at 30 m.
  const float half = 0.5f * (kFloorSize + kWallThickness);
  const float length = kFloorSize + 2.0f * kWallThickness;
  const glm::vec3 along{length, kWallHeight, kWallThickness};
  const glm::vec3 across{kWallThickness, kWallHeight, kFloorSize};
  struct Wall {
    glm::vec3 at;
    glm::vec3 size;
  };
  for (const Wall& wall : {Wall{{0.0f, 0.0f, half}, along}, Wall{{0.0f, 0.0f, -half}, along},
                           Wall{{half, 0.0f, 0.0f}, across}, Wall{{-half, 0.0f, 0.0f}, across}}) {
    SceneObject& object = scene.CreateObject("Wall", &floor);
    // Set in world space, since the parent floor sits half a metre down; as a local position this
    // would sink the walls.
    object.SetPosition(wall.at + glm::vec3(0.0f, 0.5f * kWallHeight, 0.0f));
    object.AddComponent<BoxCollider>().SetSize(wall.size);
    object.AddComponent<MeshRenderer>(Shape::Box(wall.size), kWallColour);
  }
  BuildCartGround(scene, &floor, glm::vec3(0.0f), kFloorSize, kFloorSize);
}

void BuildCamera(Scene& scene) {
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(std::string(Camera::kMainCameraTag));
  // Three-quarter view of the whole floor, its middle a little below the screen's.
  constexpr float pitch = 64.0f;
  constexpr float distance = 41.0f;
  constexpr float lookAtZ = 0.5f;
  // Steps back 41 m along the view direction from the point (0, 0, 0.5), to about 36.9 m up and
  // 17.5 m behind it. Changing the pitch or distance keeps that point in the middle of the view.
  camera.SetPose({0.0f, distance * std::sin(glm::radians(pitch)), lookAtZ - distance * std::cos(glm::radians(pitch))},
                 Euler(pitch, 0.0f, 0.0f));
  camera.AddComponent<Camera>();
}

/// A low blue beetle for the burst mover: a flattened dome with a nose.
LineMovement& BuildBurstLead(Scene& scene, const glm::vec3& at) {
  SceneObject& beetle = scene.CreateObject("BurstLead");
  beetle.SetPosition(at);
  auto& shell = beetle.AddComponent<MeshRenderer>(Shape::Sphere(0.5f), glm::vec3(0.20f, 0.45f, 0.95f));
  shell.SetLocalPosition({0.0f, 0.25f, 0.0f});
  SceneObject& nose = scene.CreateObject("Nose", &beetle);
  // The quarter turn about x lays the upright cone down so that it points forward along z.
  nose.SetLocalPose({0.0f, 0.25f, 0.5f}, Euler(90.0f, 0.0f, 0.0f));
  nose.AddComponent<MeshRenderer>(Shape::Cone(0.18f, 0.35f), glm::vec3(1.0f, 0.78f, 0.18f));
  auto& mover = beetle.AddComponent<LineMovement>();
  mover.sAcc = 9.0f;
  mover.sForwardSpeedCap = 7.0f;
  mover.refreshDuration = 0.6f;
  mover.runDuration = 0.9f;
  mover.slowDownDuration = 1.2f;
  mover.frictionRate = 6.0f;
  return mover;
}

}  // namespace

void RegisterMoversPlayground(Engine& engine) {
  // The builder captures nothing: all it makes lives in the scene it is given.
  engine.RegisterScene(std::string(kMoversPlaygroundSceneName), [](Scene& scene) {
    BuildFloor(scene);
    BuildCamera(scene);

    SceneObject& formationObject = scene.CreateObject("Formation");
    auto& formation = formationObject.AddComponent<FormationKeeper>(kGap);
    auto& playground = formationObject.AddComponent<PlaygroundLeadSwitch>();
    playground.formation = &formation;
    // Shared by all three leads, which would overlap if more than one were active.
    const glm::vec3 start{0.0f, 0.0f, 2.0f};
    playground.leads[0] = &BuildWalkingChick(scene, nullptr, start, 2.6f, 5.0f);
    playground.leads[1] = &BuildBurstLead(scene, start);
    playground.leads[2] = &BuildDriftingCart(scene, nullptr, start, {0.90f, 0.22f, 0.20f}, 8.0f, 6.0f);
    for (int i = 1; i <= kFollowers; ++i) {
      // Placed front to back: chick 1 at z = 2 - 1.4 = 0.6, chick 5 at z = -5. Their 7 m/s beats
      // the chick lead's 5, which leaves them speed to close a gap.
      StraightMovement& chick = BuildWalkingChick(scene, nullptr, start - glm::vec3(0.0f, 0.0f, kGap * i), 1.7f, 7.0f);
      playground.file.emplace_back(&chick.Object());
    }
    // Starts at 1, so the walking chick in slot 0 is the lead that stays active.
    for (std::size_t i = 1; i < playground.leads.size(); ++i) playground.leads[i]->Object().SetActive(false);

    auto& touch = scene.CreateObject("Touch").AddComponent<ScreenTouchController>();
    playground.touch = &touch;

    // A cart of its own round the floor's edge, re-aiming once a second.
    DriftyMovement& cart = BuildDriftingCart(scene, nullptr, {-10.0f, 0.0f, -10.0f}, {1.0f, 0.62f, 0.12f}, 7.0f, 7.5f);
    auto& loop = cart.Object().AddComponent<WaypointsFollower>();
    loop.movement = &cart;
    // The cart starts at the last of these corners, so its first leg is a full 20 m side and the
    // fourth brings it back to the start. The corners are 5 m in from the walls, which leaves room
    // to drift wide.
    for (const glm::vec3 at : {glm::vec3(10.0f, 0.0f, -10.0f), glm::vec3(10.0f, 0.0f, 10.0f), glm::vec3(-10.0f, 0.0f, 10.0f),
                               glm::vec3(-10.0f, 0.0f, -10.0f)}) {
      // Made without a parent: under the cart, the waypoints would move along with it.
      SceneObject& waypoint = scene.CreateObject("Waypoint");
      waypoint.SetPosition(at);
      loop.waypointers.emplace_back(&waypoint);
    }

    SceneObject& canvas = scene.CreateObject("Interface");
    canvas.AddComponent<Canvas>().scaleMode = Canvas::ScaleMode::Expand;
    canvas.AddComponent<RectTransform>();
    // Created empty and handed to the lead switch, which holds the pointer to it.
    playground.label = &kit::Label(scene, canvas, "Leads", Anchor::Top, {0.0f, -24.0f}, {1100.0f, 90.0f}, "", 34.0f,
                                   palette::kWhite);
  });
}

}  // namespace tumble
