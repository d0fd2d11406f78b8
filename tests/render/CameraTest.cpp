/*
 * Checks a camera's projection against a separate pinhole calculation, its rays against the points
 * they must pass through, its refusal of bad lens values, and the choice of the main camera. The
 * poses carry hand-written axes, and Expected projects onto these with dot products and no
 * matrices. The screen size is set on the engine's input before projecting, as the camera takes it
 * from there. Cameras made in a loop are destroyed, and a frame run, before the next is made.
 */
#include "render/Camera.h"
#include "render/RenderSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tumble {
namespace {

// Both the sine and the cosine of 45°, for the axes of the pitched pose.
constexpr float kRootHalf = 0.70710678f;

// A camera pose with its axes written out by hand, so the expected projections do not lean on the
// engine's rotation code.
struct Pose {
  const char* name;
  glm::vec3 eye;
  // Must describe the same turn as the three axes below: MakeCamera uses the angles, Expected the
  // axes. Change one and the other has to follow.
  glm::vec3 euler;  // degrees, as Euler() takes them
  glm::vec3 right;
  glm::vec3 up;
  glm::vec3 forward;
};

const Pose kPoses[] = {
    {"AtOriginAlongZ", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    // Pitched 45° down: forward tips toward -y.
    {"PitchedDown", {0.0f, 10.0f, -10.0f}, {45.0f, 0.0f, 0.0f}, {1, 0, 0}, {0, kRootHalf, kRootHalf},
     {0, -kRootHalf, kRootHalf}},
    // Turned 90° about up: forward becomes +x and right becomes -z.
    {"TurnedRight", {2.0f, 1.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Some points fall beside or behind a pose: (3, 0, 0) has depth 0 from the origin pose, and (0, 0,
// 10) has depth -2 from the turned one.
const glm::vec3 kPoints[] = {{0.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 10.0f}, {0.0f, 10.0f, 10.0f}, {-3.0f, 2.0f, 20.0f},
                             {3.0f, 0.0f, 0.0f},  {12.0f, -2.0f, 1.0f}, {0.5f, 4.0f, 35.0f}};

// The two aspects differ, 2 and about 1.78, so an aspect left over from the first screen would
// show on the second.
const glm::ivec2 kScreens[] = {{200, 100}, {1280, 720}};

// Pinhole projection from the pose's axes: the oracle.
glm::vec3 Expected(const Pose& pose, float fovDegrees, glm::ivec2 screen, const glm::vec3& world) {
  const glm::vec3 d = world - pose.eye;
  const float x = glm::dot(d, pose.right);
  const float y = glm::dot(d, pose.up);
  const float z = glm::dot(d, pose.forward);
  const float tanHalf = std::tan(glm::radians(fovDegrees) * 0.5f);
  // The field of view is vertical, so only x is divided by the aspect. The casts matter: as
  // integers 1280 / 720 would give 1.
  const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
  // Pixels count from the lower left, and z stays the depth along forward. From the origin pose at
  // 90° on a 200x100 screen, (10, 0, 10) gives x = (0.5 + 0.5 * 10 / 20) * 200 = 150, y = 50 and z
  // = 10.
  return {(0.5f + 0.5f * x / (z * tanHalf * aspect)) * static_cast<float>(screen.x),
          (0.5f + 0.5f * y / (z * tanHalf)) * static_cast<float>(screen.y), z};
}

class CameraTest : public ::testing::Test {
protected:
  Camera& MakeCamera(const Pose& pose, float fov) {
    SceneObject& object = engine.GetScene().CreateObject(pose.name);
    object.SetPose(pose.eye, Euler(pose.euler));
    Camera& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(fov);
    return camera;
  }

  Engine engine;
};

TEST_F(CameraTest, WorldToScreenMatchesThePinholeAtTwoScreenSizes) {
  for (const Pose& pose : kPoses) {
    for (float fov : {40.0f, 90.0f}) {
      Camera& camera = MakeCamera(pose, fov);
      for (glm::ivec2 screen : kScreens) {
        engine.GetInput().SetScreenSize(screen);
        for (const glm::vec3& point : kPoints) {
          SCOPED_TRACE(::testing::Message() << pose.name << " fov " << fov << " screen " << screen.x << "x" << screen.y
                                            << " point " << point.x << "," << point.y << "," << point.z);
          const glm::vec3 expected = Expected(pose, fov, screen, point);
          // The absolute value keeps points behind the camera in the test: there both sides divide
          // by a negative depth and must agree on the mirrored result.
          if (std::abs(expected.z) < 1e-3f) continue;  // in the camera's plane: no projection
          const glm::vec3 actual = camera.WorldToScreenPoint(point);
          // The allowance grows for points far off the screen, whose coordinates are large. At x =
          // 150 on a screen 200 wide it is 1e-4 * 200 * 1.75 = 0.035 pixels.
          const float tolerance = 1e-4f * static_cast<float>(screen.x) * (1.0f + std::abs(expected.x / screen.x));
          EXPECT_NEAR(actual.x, expected.x, tolerance);
          EXPECT_NEAR(actual.y, expected.y, tolerance);
          EXPECT_NEAR(actual.z, expected.z, 1e-4f * (1.0f + std::abs(expected.z)));
        }
      }
      camera.Object().Destroy();
      engine.RunFrame(1.0f / 60.0f);
    }
  }
}

TEST_F(CameraTest, RaysFromScreenPointsGoBackThroughTheirWorldPoints) {
  for (const Pose& pose : kPoses) {
    Camera& camera = MakeCamera(pose, 40.0f);
    for (glm::ivec2 screen : kScreens) {
      engine.GetInput().SetScreenSize(screen);
      for (const glm::vec3& point : kPoints) {
        SCOPED_TRACE(::testing::Message() << pose.name << " screen " << screen.x << "x" << screen.y << " point "
                                          << point.x << "," << point.y << "," << point.z);
        const glm::vec3 screenPoint = camera.WorldToScreenPoint(point);
        // Depths up to the near clip are skipped as well, since the ray starts on the near plane
        // and such a point would not lie ahead of its origin.
        if (screenPoint.z <= camera.NearClip()) continue;  // behind: no ray reaches it
        const Ray ray = camera.ScreenPointToRay(glm::vec2(screenPoint));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane and passes through the point.
        EXPECT_NEAR(glm::dot(ray.origin - pose.eye, pose.forward), camera.NearClip(), 1e-4f);
        // Splits the way to the point into a part along the ray and a remainder across it, which
        // must vanish. This relies on the unit length checked above. The allowance grows with
        // distance: 2 mm at 10 m.
        const glm::vec3 toPoint = point - ray.origin;
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 2e-4f * glm::length(toPoint));
      }
      // The centre of the screen looks straight ahead.
      const Ray centre = camera.ScreenPointToRay(glm::vec2(screen) * 0.5f);
      EXPECT_NEAR(glm::dot(centre.direction, pose.forward), 1.0f, 1e-6f);
    }
    camera.Object().Destroy();
    engine.RunFrame(1.0f / 60.0f);
  }
}

TEST_F(CameraTest, PointsBehindHaveNegativeDepth) {
  Camera& camera = MakeCamera(kPoses[1], 40.0f);
  EXPECT_NEAR(camera.WorldToScreenPoint(kPoses[1].eye - kPoses[1].forward * 5.0f).z, -5.0f, 1e-4f);
  // A point level with the eye has depth 0, where a plain division would give infinity or NaN; x
  // and y must still be finite.
  const glm::vec3 beside = camera.WorldToScreenPoint(kPoses[1].eye + kPoses[1].right * 2.0f);
  EXPECT_NEAR(beside.z, 0.0f, 1e-5f);
  EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
}

TEST_F(CameraTest, BadLensValuesAreRefused) {
  Camera& camera = MakeCamera(kPoses[0], 40.0f);
  LogCapture log;
  camera.SetFieldOfView(0.0f);
  camera.SetFieldOfView(180.0f);
  // NaN compares false with every number, so a test for values outside the range would not catch
  // it.
  camera.SetFieldOfView(NAN);
  camera.SetNearClip(-1.0f);
  camera.SetNearClip(500.0f);  // beyond the far clip
  camera.SetFarClip(0.05f);    // nearer than the near clip
  camera.SetFarClip(INFINITY);
  // One warning for each refused call. The earlier values must survive: 40 from MakeCamera, and
  // the clips this test never managed to change.
  EXPECT_EQ(log.Count(LogLevel::Warning), 7);
  EXPECT_EQ(camera.FieldOfView(), 40.0f);
  EXPECT_EQ(camera.NearClip(), 0.1f);
  EXPECT_EQ(camera.FarClip(), 200.0f);
}

// Camera::Main with and without a render system: the tagged enabled camera wins, else the first enabled.
class MainCameraTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (GetParam()) render = std::make_unique<RenderSystem>(engine);
  }
  Camera& Add(const char* name, bool tagged) {
    SceneObject& object = engine.GetScene().CreateObject(name);
    // The tag goes on before the camera is added, so the camera belongs to a tagged object from
    // the start.
    if (tagged) object.SetTag(std::string(Camera::kMainCameraTag));
    return object.AddComponent<Camera>();
  }

  Engine engine;
  // Declared after the engine it was built with, so it is destroyed before it.
  std::unique_ptr<RenderSystem> render;
};

TEST_P(MainCameraTest, PrefersTheTaggedEnabledCamera) {
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera& first = Add("first", false);
  Camera& second = Add("second", false);
  EXPECT_EQ(Camera::Main(engine), &first);
  Camera& tagged = Add("tagged", true);
  EXPECT_EQ(Camera::Main(engine), &tagged);

  // Disabling the component and deactivating its object must each take the camera out of the
  // choice, and undoing either must bring it back.
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), &first);
  tagged.SetEnabled(true);
  tagged.Object().SetActive(false);
  EXPECT_EQ(Camera::Main(engine), &first);
  tagged.Object().SetActive(true);
  EXPECT_EQ(Camera::Main(engine), &tagged);

  // With the first disabled and the tagged one going, the second is next in line. The answer must
  // be the same before and after the frame that follows Destroy.
  first.SetEnabled(false);
  tagged.Object().Destroy();
  EXPECT_EQ(Camera::Main(engine), &second);  // a camera being destroyed is no longer picked
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(Camera::Main(engine), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutRenderSystem, MainCameraTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& testInfo) {
                           return testInfo.param ? std::string("WithRenderSystem") : std::string("SceneOnly");
                         });

}  // namespace
}  // namespace tumble
