/*
 * Loads the movers playground scene and plays it at a fixed 60 frames a second, feeding it the
 * same key and pointer input a player would give. The fixture looks up the lead switch and the
 * formation once the scene has run a frame. One test changes leads by key and sends each to a
 * tapped floor point; the other gives no input and watches the waypoint cart.
 */
#include "content/Content.h"
#include "content/movers/MoversPlayground.h"
#include "content/movers/PlaygroundLeadSwitch.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "game/movers/FormationKeeper.h"
#include "game/movers/Movement.h"
#include "game/movers/WaypointsFollower.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The playground, headless, with a finger that holds a floor point for a frame.
class MoversPlaygroundTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine.GetInput().SetScreenSize({1280, 720});
    RegisterContent(engine);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kMoversPlaygroundSceneName)));
    Run(1);
    lead = engine.GetScene().FindComponent<PlaygroundLeadSwitch>();
    formation = engine.GetScene().FindComponent<FormationKeeper>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use both pointers
    // without checking them again.
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(formation, nullptr);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  // The finger is down for exactly one frame. The release comes after that frame, so the caller
  // has to run another one before the scene can see it.
  void Tap(const glm::vec3& floorPoint) {
    const glm::vec3 pixel = Camera::Main(engine)->WorldToScreenPoint(floorPoint);
    engine.GetInput().PointerPressed({pixel.x, pixel.y});
    Run(1);
    engine.GetInput().PointerReleased({pixel.x, pixel.y});
  }
  // Asks the formation afresh on each call, because the number keys change who leads.
  glm::vec3 LeadAt() const { return formation->GetLead()->Movement()->Object().Position(); }

  Engine engine;
  PhysicsWorld world{engine};
  PlaygroundLeadSwitch* lead = nullptr;
  FormationKeeper* formation = nullptr;
};

TEST_F(MoversPlaygroundTest, EachLeadGoesWhereTheFloorIsTappedAndTheFileFollowsIt) {
  struct Case {
    const char* name;
    Key key;
    int seconds;
  };
  const Case cases[] = {{"bursts", Key::Digit2, 8}, {"straight", Key::Digit1, 4}, {"drifting", Key::Digit3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.GetInput().KeyPressed(c.key);
    Run(1);
    engine.GetInput().KeyReleased(c.key);
    ASSERT_EQ(formation->Members().size(), 6u);
    const glm::vec3 start = LeadAt();
    // The target lies in the other half on x, at least 6 units away, so a lead that never moves
    // cannot pass the 2 unit limit below.
    const glm::vec3 target = start.x > 0.0f ? glm::vec3(-6.0f, 0.0f, -4.0f) : glm::vec3(6.0f, 0.0f, 4.0f);
    Tap(target);
    float nearest = glm::distance(glm::vec2(start.x, start.z), glm::vec2(target.x, target.z));
    for (int i = 0; i < c.seconds * 60; ++i) {
      Run(1);
      // Keeps the closest approach instead of the last position, so a lead that reaches the point
      // and then runs or slides past it still counts.
      nearest = std::min(nearest, glm::distance(glm::vec2(LeadAt().x, LeadAt().z), glm::vec2(target.x, target.z)));
    }
    EXPECT_LT(nearest, 2.0f) << "the lead reached the tapped point";
    const glm::vec3 second = formation->Members()[1].Movement()->Object().Position();
    EXPECT_LT(glm::distance(second, LeadAt()), 4.0f) << "the first chick keeps up";
  }
}

TEST_F(MoversPlaygroundTest, TheCartGoesRoundItsWaypoints) {
  const auto* loop = engine.GetScene().FindComponent<WaypointsFollower>();
  ASSERT_NE(loop, nullptr);
  int passed = 0;
  int last = loop->currIndex;
  for (int i = 0; i < 40 * 60; ++i) {
    Run(1);
    if (loop->currIndex != last) ++passed;
    last = loop->currIndex;
    const glm::vec3 at = loop->Object().Position();
    // The larger of the two distances makes the bound a square: (14, 14) passes and (15.5, 0)
    // fails.
    ASSERT_LT(std::max(std::abs(at.x), std::abs(at.z)), 15.0f) << "on the floor at frame " << i;
    ASSERT_GT(at.y, -0.5f);
  }
  EXPECT_GE(passed, 4) << "a whole lap in 40 s";
}

}  // namespace
}  // namespace tumble::test
