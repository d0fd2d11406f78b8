/*
 * Checks two controllers that give movers their destinations. The touch controller turns a held
 * pointer into a point on the board, and its tests send world points through the camera to pixels
 * and expect the same points back. The waypoint follower aims its mover at the current waypoint
 * about once a second and moves to the next when close. Its tests count frames, with a fixed seed
 * for the random speed cap.
 */
#include "game/movers/DriftyMovement.h"
#include "game/movers/ScreenTouchController.h"
#include "game/movers/StraightMovement.h"
#include "game/movers/WaypointsFollower.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "game/match/Constants.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A camera looking straight down on a board tile at the origin, with a box on another layer above one
/// corner of it.
class ScreenTouchControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before any point is projected, because pixel positions depend on the screen size.
    engine.GetInput().SetScreenSize({200, 200});
    SceneObject& eye = engine.GetScene().CreateObject("Camera");
    // Hold finds the camera through Camera::Main, which relies on this tag.
    eye.SetTag(std::string(Camera::kMainCameraTag));
    eye.SetPosition({0.0f, 20.0f, 0.0f});
    // The view runs straight down, so world up would be parallel to it and useless as an up
    // direction; +z is used instead.
    eye.SetRotation(LookRotation({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
    eye.AddComponent<Camera>();
    SceneObject& board = engine.GetScene().CreateObject("Board");
    board.SetLayer(Constants::LayerBaord);
    // The box is 1 high and centred at −0.5, which puts its top at y = 0. It reaches from −2 to 2
    // in x and z.
    board.SetPosition({0.0f, -0.5f, 0.0f});
    board.AddComponent<BoxCollider>().SetSize({4.0f, 1.0f, 4.0f});
    SceneObject& crate = engine.GetScene().CreateObject("Crate");
    // Spans 1 to 2 in x and z and 0.5 to 1.5 in height, so the line from the camera to (1.5, 0,
    // 1.5) passes through it before it meets the board. It is given no layer here, which keeps it
    // off the board's.
    crate.SetPosition({1.5f, 1.0f, 1.5f});
    crate.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    SceneObject& walker = engine.GetScene().CreateObject("Walker");
    walker.SetPosition({0.0f, 0.0f, -1.0f});
    mover = &walker.AddComponent<StraightMovement>();
    controller = &engine.GetScene().CreateObject("Touch").AddComponent<ScreenTouchController>();
    // Also resets the last touched point to the mover's position, here (0, 0, −1).
    controller->SetMovement(mover);
    engine.RunFrame(kFrame);
  }
  /// Holds the pointer over the world point (x, z) for one frame.
  void Hold(float x, float z) {
    const Camera* camera = Camera::Main(engine);
    const glm::vec3 pixel = camera->WorldToScreenPoint({x, 0.0f, z});
    // The pointer stays pressed after Hold returns; a test that needs it up has to release it.
    engine.GetInput().PointerPressed({pixel.x, pixel.y});
    engine.RunFrame(kFrame);
  }

  Engine engine;
  PhysicsWorld world{engine};
  StraightMovement* mover = nullptr;
  ScreenTouchController* controller = nullptr;
};

TEST_F(ScreenTouchControllerTest, AHeldPointerSendsTheMoverToTheBoardUnderItAtHeightZero) {
  EXPECT_EQ(controller->LastTouchedPoint(), glm::vec3(0.0f, 0.0f, -1.0f)) << "the mover's position once set";
  Hold(0.8f, 0.6f);
  EXPECT_LT(glm::distance(controller->LastTouchedPoint(), glm::vec3(0.8f, 0.0f, 0.6f)), 0.02f);
  EXPECT_EQ(controller->LastTouchedPoint().y, 0.0f) << "the board's top is at 0 and the point is set to 0 anyway";
  EXPECT_TRUE(mover->IsMoving());
  EXPECT_EQ(mover->Destination(), controller->LastTouchedPoint());
}

TEST_F(ScreenTouchControllerTest, OnlyTheBoardLayerIsPickedAndNothingHappensWhileOffOrReleased) {
  struct Case {
    const char* name;
    float x, z;
    bool active;
    bool held;
    bool picks;
  };
  const Case cases[] = {{"through another layer's box to the board below", 1.5f, 1.5f, true, true, true},
                        {"off the board", 8.0f, 0.0f, true, true, false},
                        {"switched off", 0.5f, 0.5f, false, true, false},
                        {"released", 0.5f, 0.5f, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last point carries over between cases. After the first one it is (1.5, 0, 1.5), and the
    // three that pick nothing must leave it there; their pointer positions differ from it, so a
    // wrong pick would show.
    const glm::vec3 before = controller->LastTouchedPoint();
    // Set in each case, so that switching off in one does not decide the result of the next.
    c.active ? controller->Activate() : controller->DeActivate();
    if (c.held) {
      Hold(c.x, c.z);
    } else {
      engine.GetInput().PointerReleased({0.0f, 0.0f});
      engine.RunFrame(kFrame);
    }
    const glm::vec3 expected = c.picks ? glm::vec3(c.x, 0.0f, c.z) : before;
    EXPECT_LT(glm::distance(controller->LastTouchedPoint(), expected), 0.05f);
    // Ends the press and runs a frame, so the next case starts with the pointer up.
    engine.GetInput().PointerReleased({0.0f, 0.0f});
    engine.RunFrame(kFrame);
  }
}

TEST_F(ScreenTouchControllerTest, SettingTheSameMoverAgainStopsItAndKeepsIt) {
  Hold(0.8f, 0.6f);
  ASSERT_TRUE(mover->IsMoving());
  // Handing over the mover it already has is not skipped: the walk under way is stopped.
  controller->SetMovement(mover);
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_EQ(controller->GetMovement(), mover);
}

/// A follower on a drifting mover that never touches ground, round three waypoints.
class WaypointsFollowerTest : public ::testing::Test {
protected:
  void SetUp() override {
    SceneObject& cart = engine.GetScene().CreateObject("Cart");
    drifty = &cart.AddComponent<DriftyMovement>();
    follower = &cart.AddComponent<WaypointsFollower>();
    // Has to be set before the first frame, because a follower found without a mover disables
    // itself.
    follower->movement = drifty;
    for (const glm::vec3 at : {glm::vec3(20.0f, 0.0f, 0.0f), glm::vec3(20.0f, 0.0f, 20.0f), glm::vec3(5.0f, 0.0f, 0.0f)}) {
      SceneObject& point = engine.GetScene().CreateObject("Waypoint");
      point.SetPosition(at);
      follower->waypointers.emplace_back(&point);
    }
  }
  Engine engine{EngineOptions{.seed = 9}};
  DriftyMovement* drifty = nullptr;
  WaypointsFollower* follower = nullptr;
};

TEST_F(WaypointsFollowerTest, ItReAimsOncePerIntervalAndItsSpeedCapWanders) {
  std::vector<int> aimFrames;
  float cap = drifty->sForwardSpeedCap;
  int capChanges = 0;
  for (int frame = 0; frame < 600; ++frame) {
    drifty->Stop();  // so that every aim, even at the same waypoint, shows as a new destination
    // Read after Stop, so a difference after the frame can only come from an aim made during that
    // frame.
    const glm::vec3 before = drifty->Destination();
    engine.RunFrame(kFrame);
    if (drifty->Destination() != before) {
      aimFrames.push_back(frame);
      EXPECT_EQ(drifty->Destination(), glm::vec3(20.0f, 0.0f, 0.0f)) << "far from the first waypoint it stays on it";
    }
    if (drifty->sForwardSpeedCap != cap) ++capChanges;
    cap = drifty->sForwardSpeedCap;
  }
  ASSERT_GE(aimFrames.size(), 9u) << "about one aim a second over ten seconds";
  for (std::size_t i = 1; i < aimFrames.size(); ++i) {
    // One second is 60 frames, but adding up 1/60 in floating point can fall just short, and the
    // aim then comes one frame later.
    const int gap = aimFrames[i] - aimFrames[i - 1];
    EXPECT_TRUE(gap == 60 || gap == 61) << "frames between aims: " << gap;
  }
  EXPECT_GT(capChanges, 1);
  // Fewer changes than aims means that at least one update left the cap alone.
  EXPECT_LT(capChanges, static_cast<int>(aimFrames.size())) << "about half the updates change it";
}

TEST_F(WaypointsFollowerTest, NearTheLastWaypointItMovesOnToTheFirst) {
  // Index 2 is the last of the three waypoints, so the step onward has to wrap to 0 instead of
  // reaching 3.
  follower->currIndex = 2;
  // The distance is √(2² + 1²), about 2.24, well inside the 7 that counts as near.
  follower->Object().SetPosition({3.0f, 0.0f, 1.0f});  // within 7 m of (5, 0, 0)
  // One interval takes 60 or 61 frames, so 62 are enough for the first aim and too few for a
  // second.
  for (int frame = 0; frame < 62; ++frame) engine.RunFrame(kFrame);
  EXPECT_EQ(follower->currIndex, 0);
  EXPECT_EQ(drifty->Destination(), glm::vec3(20.0f, 0.0f, 0.0f));
}

TEST(WaypointsFollowerSetUpTest, WithoutAMoverItSaysSoAndStops) {
  Engine engine;
  LogCapture log;
  auto& follower = engine.GetScene().CreateObject("Cart").AddComponent<WaypointsFollower>();
  // The check for a mover is given a frame to run before the log is read.
  engine.RunFrame(kFrame);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "movement"));
  EXPECT_FALSE(follower.Enabled());
}

}  // namespace
}  // namespace tumble::test
