// Where the soccer bot steers: behind the ball on the line from the goal it attacks, round the ball when
// it stands on the wrong side, never at a point outside the walls, and a dash only when lined up close.

#include "app/SoccerAutoplay.h"

#include "content/soccer/SoccerPitch.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <ostream>

namespace tumble {
namespace {

constexpr glm::vec3 kGoal{0.0f, 0.0f, 14.0f};

struct Case {
  const char* name;
  glm::vec3 at;    // the player's character
  glm::vec3 ball;
  bool linedUp;    // whether it may dash now
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SoccerAutoplaySteer : public ::testing::TestWithParam<Case> {};

TEST_P(SoccerAutoplaySteer, HeadsBehindTheBallAndDashesOnlyWhenLinedUp) {
  const Case& c = GetParam();
  bool linedUp = !c.linedUp;
  const glm::vec3 way = SoccerAutoplay::Steer(c.at, c.ball, kGoal, linedUp);
  EXPECT_EQ(linedUp, c.linedUp);
  EXPECT_NEAR(glm::length(way), 1.0f, 1e-4f);
  EXPECT_EQ(way.y, 0.0f);
  const glm::vec3 toBall = glm::normalize(glm::vec3(c.ball.x - c.at.x, 0.0f, c.ball.z - c.at.z));
  if (c.linedUp) {
    EXPECT_GT(glm::dot(way, toBall), 0.99f) << "straight at the ball";
  }
  // From the goal's side it never runs straight through the ball, which would push it back.
  const glm::vec3 goalward = glm::normalize(kGoal - c.ball);
  if (glm::dot(c.at - c.ball, goalward) > 0.5f) {
    EXPECT_LT(glm::dot(way, toBall), 0.95f);
  }
  // However near a wall the ball lies, a step along the way stays on the pitch.
  EXPECT_TRUE(OnSoccerPitch(glm::vec3(c.at.x, 0.0f, c.at.z) + 0.5f * way));
}

INSTANTIATE_TEST_SUITE_P(
    Places, SoccerAutoplaySteer,
    ::testing::Values(Case{"close behind", {0.0f, 0.0f, -1.5f}, {0.0f, 0.3f, 0.0f}, true},
                      Case{"behind at an angle", {0.6f, 0.0f, -2.0f}, {0.0f, 0.3f, 0.0f}, true},
                      Case{"far behind", {0.0f, 0.0f, -8.0f}, {0.0f, 0.3f, 0.0f}, false},
                      Case{"beside the ball", {2.0f, 0.0f, 0.0f}, {0.0f, 0.3f, 0.0f}, false},
                      Case{"on the goal's side", {0.0f, 0.0f, 2.0f}, {0.0f, 0.3f, 0.0f}, false},
                      Case{"on the goal's side, off the line", {-0.5f, 0.0f, 3.0f}, {0.0f, 0.3f, 0.0f}, false},
                      Case{"ball against the side wall", {6.0f, 0.0f, 4.0f}, {7.6f, 0.3f, 2.0f}, false},
                      Case{"ball in the corner by the goal", {6.5f, 0.0f, 11.0f}, {7.6f, 0.3f, 12.6f}, false}));

}  // namespace
}  // namespace tumble
