/*
 * Checks a shadow map fit from two sides: that it covers what it must, and that it stays steady as
 * the camera moves. Each case in the table becomes a request through RequestFor, FitShadow turns
 * that into a light view and projection, and ToClip carries world points through both so the tests
 * can judge them in clip coordinates. The first test feeds in the corners of the shadowed view
 * plus points shifted toward the sun; the second compares one landmark between fits made from two
 * camera positions.
 */
#include "render/ShadowFit.h"

#include "engine/Math.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tumble {
namespace {

// The sun vector points the way the light travels, so its y is negative, and it need not have unit
// length.
struct FitCase {
  const char* name;
  glm::vec3 eye;
  glm::vec3 euler;  // camera rotation, degrees
  glm::vec3 sun;
  float distance;
};

// The straight-down case has camera and sun both parallel to world up, where a basis built from
// that axis alone would collapse.
const FitCase kCases[] = {
    {"ThreeQuarterView", {0.0f, 11.5f, -8.0f}, {55.0f, 0.0f, 0.0f}, {0.4545f, -0.766f, 0.4545f}, 30.0f},
    {"LevelView", {3.0f, 1.5f, 0.0f}, {0.0f, 120.0f, 0.0f}, {-0.3f, -0.5f, 0.8f}, 40.0f},
    {"StraightDownSunAndCamera", {0.0f, 20.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 25.0f},
    {"LowSun", {-5.0f, 8.0f, -5.0f}, {40.0f, 45.0f, 0.0f}, {1.0f, -0.2f, 0.0f}, 30.0f},
};

// The eye comes apart from the case so that a test can move the camera while its rotation, lens
// and sun stay the same.
ShadowFitRequest RequestFor(const FitCase& c, const glm::vec3& eye) {
  const glm::quat rotation = Euler(c.euler);
  ShadowFitRequest request;
  // Up is taken from the rotation, as world up would be parallel to the view direction when the
  // camera looks straight down.
  request.cameraView = glm::lookAtLH(eye, eye + rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(0, 1, 0));
  request.fieldOfView = 40.0f;
  request.aspect = 16.0f / 9.0f;
  request.nearClip = 0.1f;
  request.distance = c.distance;
  request.sunDirection = c.sun;
  return request;
}

// The corners of the camera's view at `depth` metres, in the world.
std::vector<glm::vec3> Corners(const FitCase& c, const ShadowFitRequest& request, float depth) {
  // The corners start from the case's own eye, so they match only a request that was built with
  // that eye.
  const glm::quat rotation = Euler(c.euler);
  // The field of view is the full vertical angle: 40 degrees at 30 m gives 30 * tan(20°), about
  // 10.9 m, and 19.4 m for the half width at 16:9.
  const float halfHeight = depth * std::tan(glm::radians(request.fieldOfView) * 0.5f);
  const float halfWidth = halfHeight * request.aspect;
  std::vector<glm::vec3> corners;
  for (float x : {-1.0f, 1.0f}) {
    for (float y : {-1.0f, 1.0f}) corners.push_back(c.eye + rotation * glm::vec3(x * halfWidth, y * halfHeight, depth));
  }
  return corners;
}

glm::vec3 ToClip(const ShadowProjection& shadow, const glm::vec3& world) {
  const glm::vec4 clip = shadow.projection * shadow.view * glm::vec4(world, 1.0f);
  return glm::vec3(clip) / clip.w;
}

TEST(ShadowFitTest, TheWholeShadowedViewAndCastersTowardTheSunFitTheMap) {
  for (const FitCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const ShadowFitRequest request = RequestFor(c, c.eye);
    const ShadowProjection shadow = FitShadow(request);
    std::vector<glm::vec3> points = Corners(c, request, request.nearClip);
    for (const glm::vec3& corner : Corners(c, request, request.distance)) points.push_back(corner);
    const glm::vec3 sun = glm::normalize(c.sun);
    // Taken before the caster points are appended: it bounds the loop that appends them, and later
    // limits the tightness check to the eight view corners.
    const std::size_t viewPoints = points.size();
    // Something just short of the caster margin toward the sun still lands in the map's depth range.
    for (std::size_t i = 0; i < viewPoints; ++i) points.push_back(points[i] - sun * (0.95f * request.casterMargin));
    for (const glm::vec3& point : points) {
      const glm::vec3 clip = ToClip(shadow, point);
      EXPECT_LE(std::abs(clip.x), 1.0f) << point.x << "," << point.y << "," << point.z;
      EXPECT_LE(std::abs(clip.y), 1.0f) << point.x << "," << point.y << "," << point.z;
      EXPECT_GE(clip.z, -1.0f);
      EXPECT_LE(clip.z, 1.0f);
    }
    // Farther along the light means deeper in the map.
    EXPECT_LT(ToClip(shadow, c.eye).z, ToClip(shadow, c.eye + sun).z);
    // The map is no bigger than the view needs: the far corners come near its edge.
    float reach = 0.0f;
    for (std::size_t i = 0; i < viewPoints; ++i) {
      const glm::vec3 clip = ToClip(shadow, points[i]);
      reach = std::max({reach, std::abs(clip.x), std::abs(clip.y)});
    }
    // A map fitted far too large would pass every check above, so one corner at least must lie
    // more than halfway from the centre to an edge.
    EXPECT_GT(reach, 0.5f);
  }
}

TEST(ShadowFitTest, MovingTheCameraShiftsTheMapByWholeTexels) {
  for (const FitCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const ShadowProjection before = FitShadow(RequestFor(c, c.eye));
    for (const glm::vec3& step : {glm::vec3(0.013f, 0.0f, 0.021f), glm::vec3(-0.37f, 0.05f, 0.11f),
                                  glm::vec3(2.5f, 0.0f, -1.3f)}) {
      const ShadowProjection after = FitShadow(RequestFor(c, c.eye + step));
      // The texel size has to hold first: if the map were rescaled, a shift counted in whole
      // texels would mean nothing.
      EXPECT_FLOAT_EQ(after.texelSize, before.texelSize);
      // The landmark stays put in the world, so its movement in clip space is the map's own. With
      // a mapSize of 1024, a clip shift of 0.25 would be 0.25 * 512 = 128 texels.
      const glm::vec3 landmark(1.0f, 0.0f, 2.0f);
      // Clip space spans 2 over the map's texels.
      const glm::vec2 shift = (glm::vec2(ToClip(after, landmark)) - glm::vec2(ToClip(before, landmark))) *
                              (0.5f * static_cast<float>(RequestFor(c, c.eye).mapSize));
      EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f);
      EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f);
    }
  }
}

}  // namespace
}  // namespace tumble
