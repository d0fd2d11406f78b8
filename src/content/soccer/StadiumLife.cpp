#include "content/soccer/StadiumLife.h"

#include "content/movers/LoopWalker.h"
#include "content/movers/MoverLooks.h"
#include "content/soccer/SoccerPitch.h"
#include "game/movers/DriftyMovement.h"
#include "game/movers/FormationKeeper.h"
#include "game/movers/StraightMovement.h"
#include "game/movers/WaypointsFollower.h"

#include "engine/Scene.h"
#include "physics/RigidBody.h"

#include <glm/vec2.hpp>

#include <initializer_list>
#include <string>

namespace tumble {

namespace {

// The cart's loop runs this far outside the pitch's edges. Its ground reaches from just outside the walls
// to well beyond the loop, since the cart cuts inward and swings outward through its turns; off the ground
// it would coast to a stop for good. Kinematic, it touches no wall (what flies over the walls meets the
// unseen boundary above them).
constexpr float kTrackOut = 5.0f;
constexpr float kGroundFrom = 0.6f;
constexpr float kGroundTo = 12.0f;
constexpr glm::vec3 kCartColour{0.95f, 0.55f, 0.15f};
// The chicks' walk: a smaller loop on the far side, behind the blue goal.
constexpr float kWalkOut = 1.6f;
constexpr int kChicks = 5;
constexpr float kChickGap = 0.9f;

void AddPoints(Scene& scene, SceneObject& parent, std::initializer_list<glm::vec3> at,
               std::vector<Ref<SceneObject>>& points) {
  for (const glm::vec3& where : at) {
    SceneObject& point = scene.CreateObject("Waypoint", &parent);
    point.SetPosition(where);
    points.emplace_back(&point);
  }
}

void BuildCartTrack(Scene& scene, SceneObject& life) {
  const float x = 0.5f * kSoccerPitchSize.x + kTrackOut;
  const float z = 0.5f * kSoccerPitchSize.y + kTrackOut;
  // Ground triggers in four bands round the walls: the long sides run the whole length, corners included.
  const glm::vec2 half = 0.5f * kSoccerPitchSize;
  const float band = kGroundTo - kGroundFrom;
  const float middle = kGroundFrom + 0.5f * band;
  for (const float side : {-1.0f, 1.0f}) {
    BuildCartGround(scene, &life, {side * (half.x + middle), 0.0f, 0.0f}, band, 2.0f * (half.y + kGroundTo));
    BuildCartGround(scene, &life, {0.0f, 0.0f, side * (half.y + middle)}, 2.0f * (half.x + kGroundFrom), band);
  }

  DriftyMovement& cart = BuildDriftingCart(scene, &life, {-x, 0.0f, -z + 3.0f}, kCartColour, 6.0f, 6.5f);
  // Out here nothing stands under it but the track's triggers: the cart is carried, not simulated.
  if (RigidBody* body = cart.myRigidbody.Get()) body->SetKinematic(true);
  auto& loop = cart.Object().AddComponent<WaypointsFollower>();
  loop.movement = &cart;
  AddPoints(scene, life, {{-x, 0.0f, z}, {x, 0.0f, z}, {x, 0.0f, -z}, {-x, 0.0f, -z}}, loop.waypointers);
}

void BuildChickWalk(Scene& scene, SceneObject& life) {
  const float x = 0.5f * kSoccerPitchSize.x + kWalkOut;
  const float z = 0.5f * kSoccerPitchSize.y + kWalkOut;
  auto& file = scene.CreateObject("ChickFile", &life).AddComponent<FormationKeeper>(kChickGap);
  StraightMovement& hen = BuildWalkingChick(scene, &life, {x, 0.0f, 0.0f}, 1.9f, 1.6f);
  file.AddMember(hen.Object());
  for (int i = 1; i <= kChicks; ++i) {
    file.AddMember(BuildWalkingChick(scene, &life, {x, 0.0f, -kChickGap * static_cast<float>(i)}, 1.1f, 2.4f).Object());
  }
  auto& walk = hen.Object().AddComponent<LoopWalker>();
  walk.mover = &hen;
  AddPoints(scene, life, {{x, 0.0f, z}, {-x, 0.0f, z}, {-x, 0.0f, -z}, {x, 0.0f, -z}}, walk.points);
}

}  // namespace

SceneObject& BuildStadiumLife(Scene& scene) {
  SceneObject& life = scene.CreateObject("StadiumLife");
  BuildCartTrack(scene, life);
  BuildChickWalk(scene, life);
  return life;
}

}  // namespace tumble
