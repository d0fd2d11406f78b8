/*
 * Tests the probe with which a character looks for ground below it. The fixture puts a floor on
 * its own layer and a character just above it, and the tests vary the layer mask and the height
 * before calling GetSpherecastHit. A miss has no collider but still gives a point below the
 * character and an upward normal.
 */
#include "game/characters/CharacterThirdPerson.h"

#include "engine/Engine.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace tumble::test {
namespace {

constexpr int kGroundLayer = 3;

class GroundProbeTest : public ::testing::Test {
protected:
  void SetUp() override {
    SceneObject& floor = engine.GetScene().CreateObject("Floor");
    floor.SetLayer(kGroundLayer);
    // The box is 1 high, so a centre at -0.5 puts its top at y = 0, the height the hit test
    // expects.
    floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    SceneObject& object = engine.GetScene().CreateObject("Character");
    object.SetPosition({2.0f, 0.3f, 1.0f});
    character = &object.AddComponent<CharacterThirdPerson>();
    engine.RunFrame(1.0f / 60.0f);
  }

  Engine engine;
  // Must stay below `engine`, which it is built on: members are constructed in this order and
  // destroyed in reverse.
  PhysicsWorld world{engine};
  CharacterThirdPerson* character = nullptr;
};

TEST_F(GroundProbeTest, HitsTheGroundLayersWithinReach) {
  character->groundLayers = 1u << kGroundLayer;
  const RaycastHit hit = character->GetSpherecastHit();
  EXPECT_NE(hit.collider, nullptr);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(GroundProbeTest, MissFallsBackBelowTheCharacter) {
  struct Case {
    const char* name;
    std::uint32_t layers;
    float height;
  };
  // Each case breaks one condition only: the first keeps the height of 0.3 that hits with the
  // right mask, the second keeps the right mask but starts at 1.5.
  const Case cases[] = {
      {"empty ground layers", 0u, 0.3f},
      {"ground out of reach", 1u << kGroundLayer, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    character->groundLayers = c.layers;
    character->Object().SetPosition({2.0f, c.height, 1.0f});
    const RaycastHit hit = character->GetSpherecastHit();
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_NEAR(hit.point.y, c.height - character->airborneThreshold, 1e-5f);
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
  }
}

}  // namespace
}  // namespace tumble::test
