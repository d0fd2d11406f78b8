// The ball's bounce feedback: the squared speed the bounce leaves the ball with picks the impact, and a
// wall hit with a contact point puts the flash there, turned as the wall is.

#include "game/soccer/BallDoThingsOnBounce.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "sdk/Haptics.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kFlashTag = "Flash";

/// A ball body without gravity carrying the feedback, a pad's haptics, and a flash template that tags its
/// instances so they can be found.
class BallFeedbackTest : public ::testing::Test {
protected:
  void SetUp() override {
    flash.name = "Flash";
    flash.build = [](SceneObject& root) { root.SetTag(kFlashTag); };
    SceneObject& ballObject = engine.GetScene().CreateObject("Ball");
    body = &ballObject.AddComponent<RigidBody>();
    body->SetUseGravity(false);
    ballObject.AddComponent<SphereCollider>().SetRadius(0.3f);
    feedback = &ballObject.AddComponent<BallDoThingsOnBounce>();
    feedback->reflectionEffectPrefab = &flash;
    haptics.SetSupported(true);
    engine.RunFrame(kFrame);  // first activation
  }

  std::vector<SceneObject*> Flashes() {
    std::vector<SceneObject*> found;
    for (SceneObject* root : engine.GetScene().Roots()) {
      if (root->CompareTag(kFlashTag) && !root->IsDestroying()) found.push_back(root);
    }
    return found;
  }

  int Impacts() const { return haptics.Count(HapticImpact::Light) + haptics.Count(HapticImpact::Medium) + haptics.Count(HapticImpact::Heavy); }

  Engine engine;
  PhysicsWorld physics{engine};
  Haptics haptics{engine};
  Template flash;
  RigidBody* body = nullptr;
  BallDoThingsOnBounce* feedback = nullptr;
};

struct BounceCase {
  const char* name;
  glm::vec3 velocity;  // after the bounce; components whose squares add up exactly
  bool supported;
  int medium;
  int heavy;
};

void PrintTo(const BounceCase& c, std::ostream* out) { *out << c.name; }

class BounceStrengthTest : public BallFeedbackTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceStrengthTest, TheSquaredSpeedAfterTheBouncePicksTheImpact) {
  const BounceCase& c = GetParam();
  haptics.SetSupported(c.supported);
  SceneObject& wall = engine.GetScene().CreateObject("Wall");
  wall.SetTag("Wall");
  body->SetVelocity(c.velocity);
  Contact contact;
  contact.otherObject = &wall;
  contact.pointCount = 1;
  contact.points[0].position = {1.0f, 0.3f, 0.0f};
  feedback->OnContactBegin(contact);
  EXPECT_EQ(haptics.Count(HapticImpact::Medium), c.medium);
  EXPECT_EQ(haptics.Count(HapticImpact::Heavy), c.heavy);
  EXPECT_EQ(haptics.Count(HapticImpact::Light), 0);
  EXPECT_EQ(Flashes().size(), 1u) << "the wall's flash comes whatever the speed and the device";
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, BounceStrengthTest,
    ::testing::Values(BounceCase{"below100", {9.0f, 0.0f, 0.0f}, true, 0, 0},
                      BounceCase{"exactly100", {6.0f, 8.0f, 0.0f}, true, 0, 0},
                      BounceCase{"just over 100", {10.0f, 0.0f, 1.0f}, true, 1, 0},
                      BounceCase{"exactly150", {5.0f, 5.0f, 10.0f}, true, 1, 0},
                      BounceCase{"over150", {10.0f, 7.0f, 2.0f}, true, 0, 1},
                      BounceCase{"over150 without haptics", {10.0f, 7.0f, 2.0f}, false, 0, 0}),
    [](const ::testing::TestParamInfo<BounceCase>& caseInfo) {
      std::string name = caseInfo.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(BallFeedbackTest, OnlyAWallWithAContactPointGetsTheFlashAtItsFirstPointTurnedAsTheWallIs) {
  struct Case {
    const char* name;
    const char* tag;
    int points;
    bool flashes;
  };
  const Case cases[] = {
      {"a wall with two points", "Wall", 2, true},
      {"a wall with no point", "Wall", 0, false},
      {"an untagged object", "Untagged", 2, false},
      {"a player", "Player", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& other = engine.GetScene().CreateObject(c.name);
    other.SetTag(c.tag);
    other.SetPose({2.0f, 0.0f, 1.0f}, Euler(0.0f, 90.0f, 0.0f));
    Contact contact;
    contact.otherObject = &other;
    contact.pointCount = c.points;
    contact.points[0].position = {1.7f, 0.25f, 1.2f};
    contact.points[1].position = {1.7f, 0.35f, 0.8f};
    feedback->OnContactBegin(contact);
    const std::vector<SceneObject*> flashes = Flashes();
    ASSERT_EQ(flashes.size(), c.flashes ? 1u : 0u);
    if (c.flashes) {
      EXPECT_EQ(flashes[0]->Position(), contact.points[0].position);
      EXPECT_LT(glm::length(flashes[0]->Rotation() - other.Rotation()), 1e-6f);
      flashes[0]->Destroy();
    }
    other.Destroy();
    engine.RunFrame(kFrame);
  }
  EXPECT_EQ(Impacts(), 0) << "the ball stood still";
}

// Real contacts: a ball thrown at 13 m/s into a wall turned a quarter round. The speed that counts is the
// one the bounce leaves: a ball that keeps it rumbles hard, one that the wall stops does not, and both
// flash once on the wall's face. (Discrete detection: a sweep's first contact takes no bounce, so a swept
// ball leaves a wall slower.)
TEST_F(BallFeedbackTest, AThrownBallFlashesOnTheWallsFaceAndRumblesByTheSpeedItKeeps) {
  struct Case {
    const char* name;
    float bounciness;
    int heavy;
  };
  const Case cases[] = {{"springy", 1.0f, 1}, {"dead", 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld world(local);
    Haptics pad(local);
    pad.SetSupported(true);
    Scene& scene = local.GetScene();
    SceneObject& wall = scene.CreateObject("Wall");
    wall.SetTag("Wall");
    const glm::quat turn = Euler(0.0f, 90.0f, 0.0f);
    wall.SetPose({3.0f, 0.0f, 0.0f}, turn);
    auto& board = wall.AddComponent<BoxCollider>();
    board.SetSize({4.0f, 1.0f, 0.5f});  // turned: 0.5 m thick along x, its face at x = 2.75
    PhysicsMaterial surface;
    surface.bounciness = c.bounciness;
    surface.bounceCombine = CombineMode::Maximum;
    board.SetMaterial(surface);
    SceneObject& ball = scene.CreateObject("Ball");
    auto& ballBody = ball.AddComponent<RigidBody>();
    ballBody.SetUseGravity(false);
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(0.3f);
    PhysicsMaterial ballSurface;
    ballSurface.bounciness = c.bounciness;
    ballSurface.bounceCombine = CombineMode::Maximum;
    sphere.SetMaterial(ballSurface);
    ball.AddComponent<BallDoThingsOnBounce>().reflectionEffectPrefab = &flash;
    ballBody.SetVelocity({13.0f, 0.0f, 0.0f});
    for (int i = 0; i < 30; ++i) local.RunFrame(kFrame);

    int flashes = 0;
    for (SceneObject* root : scene.Roots()) {
      if (!root->CompareTag(kFlashTag)) continue;
      ++flashes;
      // Halfway through the overlap, which is at most a step's travel deep.
      EXPECT_NEAR(root->Position().x, 2.75f, 0.5f * 13.0f * kFrame) << "on the wall's face";
      EXPECT_NEAR(root->Position().y, 0.0f, 0.05f);
      EXPECT_LT(glm::length(root->Rotation() - turn), 1e-6f);
    }
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(pad.Count(HapticImpact::Heavy), c.heavy);
    EXPECT_EQ(pad.Count(HapticImpact::Medium), 0);
  }
}

}  // namespace
}  // namespace tumble::test
