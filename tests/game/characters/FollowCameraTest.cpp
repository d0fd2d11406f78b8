#include "game/characters/FollowCamera.h"

#include "game/characters/CharacterRigFixture.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tumble::test {
namespace {

constexpr glm::vec3 kOffset{0.0f, 8.0f, -10.0f};  // the camera's place under its rig

/// Share of the way a follow camera at `speed` closes over `seconds`.
float Closed(float speed, float seconds) { return 1.0f - std::exp(-speed * seconds); }

TEST(FollowCameraTest, ItGlidesAfterItsRigAtTheSameRateWhateverTheFrameTime) {
  for (const float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(testing::Message() << "frames of " << frame << " s");
    Engine engine;
    SceneObject& rig = engine.GetScene().CreateObject("Rig");
    SceneObject& camera = engine.GetScene().CreateObject("Camera", &rig);
    camera.SetLocalPosition(kOffset);
    auto& follow = camera.AddComponent<FollowCamera>();
    engine.RunFrame(frame);
    EXPECT_EQ(camera.Position(), kOffset) << "it starts at its place";

    rig.SetPosition({10.0f, 0.0f, 0.0f});
    const int frames = static_cast<int>(std::lround(0.2f / frame));
    for (int i = 0; i < frames; ++i) engine.RunFrame(frame);
    // A fifth of a second closes the same share at either frame time.
    EXPECT_NEAR(camera.Position().x, 10.0f * Closed(follow.followSpeed, 0.2f), 1e-3f);
    EXPECT_NEAR(camera.Position().y, kOffset.y, 1e-4f);
    for (int i = 0; i < 10 * frames; ++i) engine.RunFrame(frame);
    EXPECT_LT(glm::distance(camera.Position(), kOffset + glm::vec3(10.0f, 0.0f, 0.0f)), 1e-3f) << "and gets there";
  }
}

/// A character that holds a follow camera as its `cam`, on a rig under the character.
class DrivenCameraTest : public CharacterRigTest {
protected:
  void SetUp() override {
    CharacterRigTest::SetUp();
    Scene& scene = engine.GetScene();
    Scene::Build build(scene);
    SceneObject& rigObject = scene.CreateObject("CamContainer", characterObject);
    cameraObject = &scene.CreateObject("Camera", &rigObject);
    cameraObject->SetLocalPosition(kOffset);
    follow = &cameraObject->AddComponent<FollowCamera>();
    character->cam = follow;
  }

  SceneObject* cameraObject = nullptr;
  FollowCamera* follow = nullptr;
};

TEST_F(DrivenCameraTest, TheCharacterDrivesItsCameraFromItsLateTick) {
  Step();
  EXPECT_FALSE(follow->Enabled()) << "its own update is switched off";
  const glm::vec3 start = cameraObject->Position();
  characterObject->SetPosition(characterObject->Position() + glm::vec3(4.0f, 0.0f, 0.0f));
  Step();
  const float moved = cameraObject->Position().x - start.x;
  EXPECT_NEAR(moved, 4.0f * Closed(follow->followSpeed, kFrame), 2e-2f) << "one frame's share, once";
}

TEST_F(DrivenCameraTest, WithoutInterpolationItMovesOnlyAfterAPhysicsStepByTheStep) {
  character->smoothPhysics = false;
  Step();
  const glm::vec3 before = cameraObject->Position();
  characterObject->SetPosition(characterObject->Position() + glm::vec3(4.0f, 0.0f, 0.0f));
  engine.RunFrame(0.25f * kFrame);  // no physics step: no update, the camera just rides its rig
  EXPECT_NEAR(cameraObject->Position().x, before.x + 4.0f, 1e-4f);
  engine.RunFrame(0.75f * kFrame);  // a step: it glides from where it last was, by one step's share
  EXPECT_NEAR(cameraObject->Position().x, before.x + 4.0f * Closed(follow->followSpeed, kFrame), 2e-2f);
}

}  // namespace
}  // namespace tumble::test
