/*
 * Checks the chick template as registered content and as a falling body. The first test loads it
 * by its path, instantiates it and goes through the layout: an empty root, a Character child with
 * physics and control, and below that a Model child with the animation. The second drops chicks
 * from the spawn height, with and without a parent, and follows them until they lie still on the
 * floor.
 */
#include "ChickCharacterFixture.h"

#include "content/Content.h"
#include "content/chicks/ChickController.h"
#include "content/chicks/ChickSkeleton.h"
#include "game/characters/CharacterAnimationThirdPerson.h"
#include "game/characters/CharacterPuppet.h"
#include "game/characters/UserControlIdle.h"
#include "game/match/Constants.h"

#include "engine/Resources.h"
#include "physics/CapsuleCollider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tumble::test {
namespace {

TEST(ChickTemplateTest, RegisteredContentBuildsTheDocumentedLayout) {
  Engine engine;
  AnimationSystem animation(engine);
  RegisterContent(engine);
  const Template* chick = engine.GetResources().Load(kChickTemplatePath);
  ASSERT_NE(chick, nullptr);
  SceneObject& root = engine.GetScene().Instantiate(*chick);
  EXPECT_NEAR(root.Position().y, kChickSpawnHeight, 1e-6f);
  // The root only carries the spawn height; components start on the Character child.
  EXPECT_TRUE(root.Components().empty());
  ASSERT_EQ(root.ChildCount(), 1u);

  ASSERT_NE(root.FindChild("Character"), nullptr);
  SceneObject& character = *root.FindChild("Character");
  EXPECT_EQ(character.Layer(), Constants::LayerAnimation);
  EXPECT_TRUE(character.CompareTag(Constants::TagChick));
  const auto* capsule = character.GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_NEAR(capsule->Radius(), 0.18f, 1e-6f);
  EXPECT_NEAR(capsule->Height(), ChickProportions{}.Height(), 1e-6f);
  // The capsule's centre is half its height above the origin, so the character's position is the
  // point at its feet and reads 0 when it stands on the floor.
  EXPECT_NEAR(capsule->Center().y - 0.5f * capsule->Height(), 0.0f, 1e-6f) << "bottom at the object's origin";
  const auto* body = character.GetComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->Mass(), 0.4f, 1e-6f);
  EXPECT_EQ(body->Constraints(), Freeze::Rotation);

  auto* locomotion = character.GetComponent<CharacterThirdPerson>();
  ASSERT_NE(locomotion, nullptr);
  // A puppet would also be found by the lookup above if it derives from CharacterThirdPerson, so
  // the cast is what tells them apart.
  EXPECT_EQ(dynamic_cast<CharacterPuppet*>(locomotion), nullptr) << "no puppet: chicks must stay cheap";
  ASSERT_NE(character.GetComponent<UserControlIdle>(), nullptr);
  EXPECT_EQ(locomotion->userControl(), character.GetComponent<UserControlIdle>());
  const std::uint32_t ground = locomotion->groundLayers;
  // The mask has one bit per layer, so shifting 1 by the layer number selects it; the plain 1u
  // further down is layer 0.
  EXPECT_EQ(ground & (1u << Constants::LayerAnimation), 0u) << "other chicks are not ground";
  EXPECT_EQ(ground & (1u << Constants::LayerRagdoll), 0u);
  EXPECT_NE(ground & 1u, 0u);
  EXPECT_NE(ground & (1u << Constants::LayerBaord), 0u);

  SceneObject* model = character.FindChild("Model");
  ASSERT_NE(model, nullptr);
  const auto* animator = model->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->Controller(), SharedChickController());
  auto* driver = model->GetComponent<CharacterAnimationThirdPerson>();
  ASSERT_NE(driver, nullptr);
  // Driver and character refer to each other, and both links must lead to components of this
  // instance.
  EXPECT_EQ(driver->characterController.Get(), locomotion);
  EXPECT_EQ(locomotion->characterAnimation.Get(), driver);
  for (const std::string_view bone : chick_bones::kAll) EXPECT_NE(model->FindChild(bone), nullptr) << bone;
}

TEST_F(ChickCharacterTest, ASpawnedChickDropsOntoTheFloorAndStaysThere) {
  struct Case {
    const char* name;
    glm::vec3 spawnPoint;  // on the floor; the template adds its height
    bool underParent;
  };
  const std::array<Case, 2> cases{{{"as a root at its own pose", {0.0f, 0.0f, 0.0f}, false},
                                   {"under a spawn point", {3.0f, 0.0f, -2.0f}, true}}};
  const Template chick = MakeChickTemplate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& spawnPoint = GetScene().CreateObject("SpawnPoint");
    spawnPoint.SetPosition(c.spawnPoint);
    // A null parent makes the chick a root; otherwise it takes its place from the spawn point.
    SceneObject& root = GetScene().Instantiate(chick, c.underParent ? &spawnPoint : nullptr);
    const CharacterThirdPerson* placed = root.GetComponentInChildren<CharacterThirdPerson>();
    ASSERT_NE(placed, nullptr);
    const SceneObject& object = placed->Object();
    // The spawn point is on the floor, so either way the height must come from the template, and
    // be applied once.
    EXPECT_NEAR(object.Position().y, kChickSpawnHeight, 1e-5f);
    float lowest = object.Position().y;
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      // Tracks the deepest point on the way, since a chick that sank in and was pushed out again
      // would still end at 0.
      lowest = std::min(lowest, object.Position().y);
    }
    EXPECT_NEAR(object.Position().y, 0.0f, 0.003f) << "landed instead of hanging in the air";
    // A discrete step can carry it into the floor by at most one frame of its landing speed.
    const float landingSpeed = std::sqrt(2.0f * 9.81f * kChickSpawnHeight);
    EXPECT_GT(lowest, -landingSpeed * kFrame) << "sank into the floor";
    EXPECT_TRUE(placed->onGround());
    EXPECT_LT(glm::length(glm::vec2(object.Position().x - c.spawnPoint.x, object.Position().z - c.spawnPoint.z)),
              0.005f);
    Step(120);
    EXPECT_NEAR(object.Position().y, 0.0f, 0.003f) << "and stays on it";
    spawnPoint.Destroy();
    // In the first case the chick is no child of the spawn point, so it has to be destroyed by
    // itself.
    root.Destroy();
    Step();
  }
}

}  // namespace
}  // namespace tumble::test
