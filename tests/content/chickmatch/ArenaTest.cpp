/*
 * Loads the game play scene and throws a small sphere up and outward beside four walls in turn,
 * then checks that it ended within the arena. The scene is loaded once, so the limbs use it one
 * after another, and each is destroyed before the next is made.
 */
#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/match/Constants.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tumble::test {
namespace {

// The bull's blast throws a limb as fast as this, nearly straight up: a flight of some 250 m high, which
// must come down inside the arena whichever wall it starts by.
TEST(ChickArenaTest, ALimbThrownHighOverAWallLandsBackInside) {
  struct Case {
    const char* name;
    glm::vec3 outward;
  };
  const Case cases[] = {{"north", {0.0f, 0.0f, 1.0f}}, {"south", {0.0f, 0.0f, -1.0f}}, {"east", {1.0f, 0.0f, 0.0f}},
                        {"west", {-1.0f, 0.0f, 0.0f}}};
  Engine engine;
  PhysicsWorld world{engine};
  RegisterContent(engine);
  ASSERT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
  const glm::vec2 half = 0.5f * kGamePlayArenaSize;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& limb = engine.GetScene().CreateObject("Limb");
    limb.SetLayer(Constants::LayerRagdoll);
    // half.y is the extent along z. The limb starts 1 m inside the wall it is thrown at and, as
    // the other component of outward is 0, centred along that wall.
    const glm::vec3 nearWall = kGamePlayArenaCentre + glm::vec3(c.outward.x * (half.x - 1.0f), 0.5f, c.outward.z * (half.y - 1.0f));
    limb.SetPosition(nearWall);
    limb.AddComponent<SphereCollider>().SetRadius(0.08f);
    auto& body = limb.AddComponent<RigidBody>();
    body.SetMass(3.0f);
    // At 70 m/s the sphere covers about 1.17 m in a 60 Hz frame, some seven times its 0.16 m
    // diameter, so discrete steps could jump past a thin collider.
    body.SetDetection(CollisionDetection::Continuous);
    body.SetVelocity(c.outward * 12.0f + glm::vec3(0.0f, 70.0f, 0.0f));
    // Going up and down at 70 m/s takes 2 * 70 / 9.81, about 14.3 s, so 16 s leaves time to land.
    for (int frame = 0; frame < 60 * 16; ++frame) engine.RunFrame(1.0f / 60.0f);
    const glm::vec3 local = limb.Position() - kGamePlayArenaCentre;
    EXPECT_LE(std::abs(local.x), half.x + 0.1f);
    EXPECT_LE(std::abs(local.z), half.y + 0.1f);
    EXPECT_GT(limb.Position().y, -0.5f);
    limb.Destroy();
    engine.RunFrame(1.0f / 60.0f);
  }
}

}  // namespace
}  // namespace tumble::test
