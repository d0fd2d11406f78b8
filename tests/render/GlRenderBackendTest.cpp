#include "render/GlTestContext.h"

#include "render/Camera.h"
#include "render/Font.h"
#include "render/GlProgram.h"
#include "render/GlRenderBackend.h"
#include "render/MeshRenderer.h"
#include "render/RenderQuality.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace tumble {
namespace {

using Rgba = std::array<int, 4>;

int EncodeSrgb(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  const float encoded = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
  return static_cast<int>(std::lround(encoded * 255.0f));
}

Rgba Encoded(const glm::vec3& linear) { return {EncodeSrgb(linear.r), EncodeSrgb(linear.g), EncodeSrgb(linear.b), 255}; }

float Luminance(const Rgba& c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }

std::string Show(const Rgba& c) { return fmt::format("({},{},{})", c[0], c[1], c[2]); }

// Each channel within `tolerance` of the expected one.
::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      return ::testing::AssertionFailure() << Show(actual) << " is not within " << tolerance << " of " << Show(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

// Every case runs at both qualities: the picture is the same but for the edges' anti-aliasing.
class GlRenderTest : public ::testing::TestWithParam<RenderQuality> {
protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;
  static constexpr float kFrame = 1.0f / 60.0f;

  static void SetUpTestSuite() {
    context = test::GlTestContext::Create(kWidth, kHeight, whyNot).release();
    if (context != nullptr) test::GlTestContext::IgnoringDriverLeaks(WarmUp);
  }
  // One frame of every kind of drawing at each quality, so that the driver's first-use set-up happens here.
  static void WarmUp() {
    for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) WarmUpAt(quality);
  }
  static void WarmUpAt(RenderQuality quality) {
    Engine engine;
    engine.GetInput().SetScreenSize({kWidth, kHeight});
    RenderSystem render(engine, GlRenderBackend::Create(quality));
    engine.GetScene().CreateObject("ball").AddComponent<MeshRenderer>(Shape::Sphere(0.5f));
    engine.GetScene().CreateObject("eye").AddComponent<Camera>().Object().SetPosition({0.0f, 0.0f, -3.0f});
    if (const Font* font = render.DefaultFont()) {
      render.Overlay().DrawText(*font, "warm", {10.0f, 10.0f}, 20.0f, glm::vec4(1.0f));
    }
    render.Overlay().DrawRect({0, 0, 5, 5}, glm::vec4(1.0f));
    engine.RunFrame(kFrame);
  }
  static void TearDownTestSuite() {
    delete context;
    context = nullptr;
  }

  void SetUp() override {
    if (context == nullptr) GTEST_SKIP() << "no OpenGL 3.3 context: " << whyNot;
    engine.GetInput().SetScreenSize({kWidth, kHeight});
    std::unique_ptr<GlRenderBackend> created = GlRenderBackend::Create(GetParam());
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->Quality(), GetParam());
    gl = created.get();
    render = std::make_unique<RenderSystem>(engine, std::move(created));
  }
  void TearDown() override {
    render.reset();
    // GL errors are logged as they happen (debug builds): none may have been.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
  }

  Camera& AddCamera(const glm::vec3& position, const glm::vec3& euler) {
    SceneObject& object = engine.GetScene().CreateObject("Main Camera");
    object.SetTag(std::string(Camera::kMainCameraTag));
    object.SetPose(position, Euler(euler));
    return object.AddComponent<Camera>();
  }
  MeshRenderer& AddShape(const char* name, const Shape& shape, const glm::vec3& position, const glm::vec3& colour) {
    SceneObject& object = engine.GetScene().CreateObject(name);
    object.SetPosition(position);
    return object.AddComponent<MeshRenderer>(shape, colour);
  }
  void Frame() {
    engine.RunFrame(kFrame);
    pixels = gl->ReadPixels(kWidth, kHeight);
  }
  Rgba Pixel(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
  }
  // The pixel that shows `world` through `camera`.
  Rgba PixelAt(const Camera& camera, const glm::vec3& world) const {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    EXPECT_GT(screen.z, 0.0f);
    const int x = static_cast<int>(std::floor(screen.x));
    const int y = static_cast<int>(std::floor(screen.y));
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off screen: " << x << "," << y;
    return Pixel(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
  }

  static test::GlTestContext* context;
  static std::string whyNot;

  LogCapture log;
  Engine engine;
  GlRenderBackend* gl = nullptr;
  std::unique_ptr<RenderSystem> render;
  std::vector<std::uint8_t> pixels;
};

test::GlTestContext* GlRenderTest::context = nullptr;
std::string GlRenderTest::whyNot;

// A floor, a red ball above it, the three-quarter camera and the default sun: colours where the camera
// says things are, and the ball's shadow where the sun says it falls.
TEST_P(GlRenderTest, FloorBallAndItsShadowAppearWhereTheyProject) {
  const glm::vec3 floorColour(0.8f, 0.75f, 0.6f);
  AddShape("floor", Shape::Box({12.0f, 1.0f, 12.0f}), {0.0f, -0.5f, 0.0f}, floorColour);
  const glm::vec3 centre(0.0f, 2.5f, 0.0f);
  const float radius = 0.5f;
  AddShape("ball", Shape::Sphere(radius), centre, {1.0f, 0.0f, 0.0f});
  const float pitch = 55.0f;
  const float distance = 14.0f;
  const Camera& camera = AddCamera(
      {0.0f, distance * std::sin(glm::radians(pitch)), -distance * std::cos(glm::radians(pitch))}, {pitch, 0.0f, 0.0f});
  Frame();
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 4));

  const LightingSettings& light = render->Lighting();
  const glm::vec3 sun = light.sunDirection;
  const float facing = std::max(0.0f, -sun.y);  // the floor faces up
  const Rgba litFloor = Encoded(floorColour * (light.skyColour + light.sunColour * light.sunIntensity * facing));
  const Rgba shadedFloor = Encoded(floorColour * light.skyColour);

  // Where the sun's ray through the ball's centre meets the floor, and the same spot mirrored about the
  // ball's foot, which no shadow reaches.
  const glm::vec3 shadow = centre + sun * (centre.y / -sun.y);
  const glm::vec3 mirrored(-shadow.x, 0.0f, -shadow.z);
  const glm::vec3 ballOnScreen = camera.WorldToScreenPoint(centre);
  const float ballPixels = radius / ballOnScreen.z * (kHeight * 0.5f) / std::tan(glm::radians(camera.FieldOfView() * 0.5f));
  const glm::vec3 shadowOnScreen = camera.WorldToScreenPoint(shadow);
  ASSERT_GT(glm::length(glm::vec2(shadowOnScreen - ballOnScreen)), ballPixels + 10.0f) << "the ball hides its shadow";

  const Rgba ball = PixelAt(camera, centre);
  EXPECT_GE(ball[0], 200) << Show(ball);
  EXPECT_LE(ball[1], 2) << Show(ball);
  EXPECT_LE(ball[2], 2) << Show(ball);

  const Rgba lit = PixelAt(camera, mirrored);
  const Rgba dark = PixelAt(camera, shadow);
  EXPECT_TRUE(Near(lit, litFloor, 3));
  EXPECT_TRUE(Near(dark, shadedFloor, 4));
  EXPECT_LT(Luminance(dark), 0.8f * Luminance(lit));

  // The shadow's core is solid and the open floor uniform: no acne, no light leaking through.
  for (float dx : {-0.2f, 0.0f, 0.2f}) {
    for (float dz : {-0.2f, 0.0f, 0.2f}) {
      SCOPED_TRACE(::testing::Message() << "in shadow " << dx << "," << dz);
      EXPECT_TRUE(Near(PixelAt(camera, shadow + glm::vec3(dx, 0.0f, dz)), shadedFloor, 4));
    }
  }
  for (float x = -4.5f; x <= -1.0f; x += 0.5f) {
    for (float z = -4.0f; z <= 4.0f; z += 0.5f) {
      SCOPED_TRACE(::testing::Message() << "open floor " << x << "," << z);
      EXPECT_TRUE(Near(PixelAt(camera, {x, 0.0f, z}), litFloor, 3));
    }
  }
  // Past the floor's far edge only the background shows.
  EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 2), Encoded(light.backgroundColour), 2));
}

// Two meshes of several instances each, every one in its own colour: each shows at its own place, so
// the per-batch instance ranges line up.
TEST_P(GlRenderTest, EveryInstanceOfEveryBatchDrawsInItsOwnColour) {
  struct Item {
    Shape shape;
    glm::vec3 position;
    glm::vec3 colour;
  };
  const Item items[] = {
      {Shape::Sphere(0.4f), {-3.0f, 0.0f, 1.0f}, {1, 0, 0}}, {Shape::Sphere(0.4f), {-1.5f, 0.0f, 1.0f}, {0, 1, 0}},
      {Shape::Sphere(0.4f), {0.0f, 0.0f, 1.0f}, {0, 0, 1}},  {Shape::Sphere(0.4f), {1.5f, 0.0f, 1.0f}, {1, 1, 0}},
      {Shape::Sphere(0.4f), {3.0f, 0.0f, 1.0f}, {0, 1, 1}},  {Shape::Box(glm::vec3(0.8f)), {-2.0f, 0.0f, -1.5f}, {1, 0, 1}},
      {Shape::Box(glm::vec3(0.8f)), {0.0f, 0.0f, -1.5f}, {0, 1, 0}}, {Shape::Box(glm::vec3(0.8f)), {2.0f, 0.0f, -1.5f}, {1, 0, 0}},
  };
  for (const Item& item : items) AddShape("item", item.shape, item.position, item.colour);
  const Camera& camera = AddCamera({0.0f, 10.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
  Frame();
  for (const Item& item : items) {
    const Rgba seen = PixelAt(camera, item.position + glm::vec3(0.0f, 0.4f, 0.0f));
    SCOPED_TRACE(::testing::Message() << "at " << item.position.x << "," << item.position.z << " saw " << Show(seen));
    for (int channel = 0; channel < 3; ++channel) {
      if (item.colour[channel] > 0.0f) {
        EXPECT_GE(seen[channel], 100);
      } else {
        EXPECT_LE(seen[channel], 2);
      }
    }
  }
}

TEST_P(GlRenderTest, OverlayRectsBlendImagesStandUprightAndTextStaysInItsBox) {
  // No camera: the background, then the overlay.
  const Rgba background = Encoded(render->Lighting().backgroundColour);
  // A 2×2 image, rows from the top: red, green / blue, white.
  const Texture image(2, 2, Texture::Format::Rgba8,
                      {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  const Font* font = render->DefaultFont();
  ASSERT_NE(font, nullptr);
  Overlay2D& overlay = render->Overlay();
  overlay.DrawRect({10, 10, 50, 30}, {0, 1, 0, 1});
  overlay.DrawRect({70, 10, 50, 30}, {1, 1, 1, 0.5f});
  overlay.DrawImage(image, {140, 10, 40, 40});
  overlay.DrawImage(image, {200, 10, 40, 40}, glm::vec4(1.0f), UvRect{{0.5f, 0.0f}, {1.0f, 0.5f}});
  const glm::vec2 textAt(20.0f, 150.0f);
  const float size = 48.0f;
  const float effect = 2.0f;
  overlay.DrawText(*font, "Tumble", textAt, size, {1, 1, 1, 1},
                   TextStyle{.effect = TextEffect::Outline, .effectColour = {0, 0, 0, 1}, .effectSize = effect});
  Frame();

  EXPECT_TRUE(Near(Pixel(30, 20), {0, 255, 0, 255}, 0));
  EXPECT_TRUE(Near(Pixel(5, 5), background, 0));
  const Rgba half{(255 + background[0] + 1) / 2, (255 + background[1] + 1) / 2, (255 + background[2] + 1) / 2, 255};
  EXPECT_TRUE(Near(Pixel(90, 20), half, 2));

  // Upright: the image's first row is at the top of its rectangle. Pixel centres fall half a pixel off
  // the texel centres, so filtering mixes in a little of the neighbours.
  EXPECT_TRUE(Near(Pixel(150, 40), {255, 0, 0, 255}, 16));
  EXPECT_TRUE(Near(Pixel(170, 40), {0, 255, 0, 255}, 16));
  EXPECT_TRUE(Near(Pixel(150, 20), {0, 0, 255, 255}, 16));
  EXPECT_TRUE(Near(Pixel(170, 20), {255, 255, 255, 255}, 16));
  // The top-right quarter of the image: green at its centre and in its own corner.
  EXPECT_TRUE(Near(Pixel(220, 30), {0, 255, 0, 255}, 16));
  EXPECT_TRUE(Near(Pixel(238, 48), {0, 255, 0, 255}, 16));

  // White letters with a dark outline within the measured box; nothing beyond it on those rows.
  const float width = font->MeasureWidth("Tumble", size);
  const int left = static_cast<int>(textAt.x - effect) - 3;
  const int right = static_cast<int>(textAt.x + width + effect) + 3;
  const int bottom = static_cast<int>(textAt.y - font->Descent(size) - effect) - 3;
  const int top = static_cast<int>(textAt.y + font->Ascent(size) + effect) + 3;
  int white = 0;
  int dark = 0;
  for (int y = bottom; y <= top; ++y) {
    for (int x = left; x <= right; ++x) {
      const Rgba p = Pixel(x, y);
      white += p[0] >= 240 && p[1] >= 240 && p[2] >= 240;
      dark += p[0] <= 40 && p[1] <= 40 && p[2] <= 40;
    }
    for (int x = right + 1; x < kWidth; ++x) {
      ASSERT_TRUE(Near(Pixel(x, y), background, 0)) << "stray text pixel at " << x << "," << y;
    }
  }
  EXPECT_GT(white, 200);
  EXPECT_GT(dark, 200);
}

TEST_P(GlRenderTest, OverlayImagesTurnAnticlockwiseAboutTheirCentre) {
  // A 2×2 image, rows from the top: red, green / blue, white.
  const Texture image(2, 2, Texture::Format::Rgba8,
                      {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  const Rgba background = Encoded(render->Lighting().backgroundColour);
  render->Overlay().DrawImage(image, {100, 20, 60, 20}, glm::vec4(1.0f), {}, 90.0f);
  Frame();
  // A quarter turn left: the top row stands on the left, the top-left red at the bottom; the wide
  // rectangle now stands tall about the same centre (130, 30).
  EXPECT_TRUE(Near(Pixel(125, 10), {255, 0, 0, 255}, 24));
  EXPECT_TRUE(Near(Pixel(125, 50), {0, 255, 0, 255}, 24));
  EXPECT_TRUE(Near(Pixel(135, 10), {0, 0, 255, 255}, 24));
  EXPECT_TRUE(Near(Pixel(135, 50), {255, 255, 255, 255}, 24));
  EXPECT_TRUE(Near(Pixel(105, 30), background, 0)) << "the unturned rectangle's end is clear";
}

TEST_P(GlRenderTest, ScreenshotsAreUprightPngsOfTheLastFrame) {
  render->Overlay().DrawRect({0, 0, kWidth, 20}, {1, 0, 0, 1});  // a red strip along the bottom
  Frame();
  // One file per quality and process: CTest runs the qualities (and other checkouts' suites) side by side.
  const std::string path = ::testing::TempDir() + "render-test-shot-" + std::string(QualityName(GetParam())) + "-" +
                           std::to_string(getpid()) + ".png";
  ASSERT_TRUE(gl->SavePng(path, kWidth, kHeight));
  const std::unique_ptr<Texture> shot = Texture::Load(path);
  std::remove(path.c_str());
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->Width(), kWidth);
  ASSERT_EQ(shot->Height(), kHeight);
  // The file's rows run top-down, the read-back's bottom-up.
  for (int y : {0, 10, 100, kHeight - 1}) {
    for (int x : {0, 160, kWidth - 1}) {
      const std::size_t inFile = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
      const Rgba fromFile{shot->Pixels()[inFile], shot->Pixels()[inFile + 1], shot->Pixels()[inFile + 2], 255};
      EXPECT_TRUE(Near(fromFile, Pixel(x, y), 0)) << x << "," << y;
    }
  }
  EXPECT_TRUE(Near(Pixel(5, 5), {255, 0, 0, 255}, 0));
  EXPECT_FALSE(gl->SavePng("/nonexistent/folder/shot.png", kWidth, kHeight));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/folder/shot.png"));
  log.Clear();
}

TEST_P(GlRenderTest, ShaderErrorsAreLoggedWithTheCompilerText) {
  const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
  const char* broken = "#version 330 core\nout vec4 colour;\nvoid main() { colour = undefinedThing; }\n";
  EXPECT_FALSE(GlProgram::Build("deliberately broken", vertex, broken).has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "deliberately broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "undefinedThing"));
  log.Clear();
  EXPECT_TRUE(GlProgram::Build("fine", vertex, "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n"));
}

TEST_P(GlRenderTest, ANewScreenSizeRebuildsTheTargets) {
  AddShape("box", Shape::Box(glm::vec3(1.0f)), glm::vec3(0.0f), {1, 1, 1});
  AddCamera({0.0f, 0.0f, -5.0f}, glm::vec3(0.0f));
  Frame();
  EXPECT_LT(Luminance(Pixel(kWidth / 2, kHeight / 2)), 255.0f);
  engine.GetInput().SetScreenSize({kWidth / 2, kHeight / 2});
  engine.RunFrame(kFrame);
  const std::vector<std::uint8_t> small = gl->ReadPixels(kWidth / 2, kHeight / 2);
  ASSERT_EQ(small.size(), static_cast<std::size_t>(kWidth / 2 * kHeight / 2 * 4));
  // The box now sits at the centre of the smaller viewport, the corner is background.
  const std::size_t centre = (static_cast<std::size_t>(kHeight / 4) * (kWidth / 2) + kWidth / 4) * 4;
  const Rgba background = Encoded(render->Lighting().backgroundColour);
  EXPECT_FALSE(Near({small[centre], small[centre + 1], small[centre + 2], 255}, background, 10));
  EXPECT_TRUE(Near({small[0], small[1], small[2], 255}, background, 0));
}

INSTANTIATE_TEST_SUITE_P(Qualities, GlRenderTest, test::BothQualities(), test::QualityCaseName);

// One scene drawn at each quality and compared pixel by pixel.
class GlQualityTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  static void SetUpTestSuite() { context = test::GlTestContext::Create(kWidth, kHeight, whyNot).release(); }
  static void TearDownTestSuite() {
    delete context;
    context = nullptr;
  }
  void SetUp() override {
    if (context == nullptr) GTEST_SKIP() << "no OpenGL 3.3 context: " << whyNot;
  }

  // A floor, a ball high enough for its whole shadow to show, a box, a capsule and a cone, under the
  // three-quarter camera, drawn at `quality` into the framebuffer bound now.
  // With `budget`, the scene's own targets are held to it.
  static std::vector<std::uint8_t> Draw(RenderQuality quality, std::optional<std::size_t> budget = std::nullopt) {
    Engine engine;
    engine.GetInput().SetScreenSize({kWidth, kHeight});
    std::unique_ptr<GlRenderBackend> created = GlRenderBackend::Create(quality);
    if (created == nullptr) return {};
    if (budget) created->SetTargetBudget(*budget);
    GlRenderBackend& gl = *created;
    RenderSystem render(engine, std::move(created));
    Scene& scene = engine.GetScene();
    const auto add = [&](const Shape& shape, const glm::vec3& position, const glm::vec3& colour) {
      SceneObject& object = scene.CreateObject("shape");
      object.SetPosition(position);
      object.AddComponent<MeshRenderer>(shape, colour);
    };
    add(Shape::Box({12.0f, 1.0f, 12.0f}), {0.0f, -0.5f, 0.0f}, {0.75f, 0.82f, 0.7f});
    add(Shape::Sphere(0.6f), {0.0f, 2.0f, 0.0f}, {0.9f, 0.15f, 0.1f});
    add(Shape::Box(glm::vec3(0.8f)), {-2.5f, 0.4f, 1.0f}, {0.2f, 0.4f, 0.9f});
    add(Shape::Capsule(0.25f, 1.2f), {2.5f, 0.6f, 1.5f}, {1.0f, 0.85f, 0.1f});
    add(Shape::Cone(0.3f, 0.8f), {1.5f, 0.4f, -2.0f}, {0.1f, 0.7f, 0.3f});
    SceneObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag(std::string(Camera::kMainCameraTag));
    eye.SetPose({0.0f, 8.0f, -8.0f}, Euler(45.0f, 0.0f, 0.0f));
    eye.AddComponent<Camera>();
    engine.RunFrame(1.0f / 60.0f);
    return gl.ReadPixels(kWidth, kHeight);
  }

  static test::GlTestContext* context;
  static std::string whyNot;
};

test::GlTestContext* GlQualityTest::context = nullptr;
std::string GlQualityTest::whyNot;

// Wherever both pictures are flat (a pixel and its neighbours within two levels: no edge of a shape or of
// a shadow's penumbra, which the two draw differently), they show the same colour. A wrong sRGB step or a
// linear 8-bit store would miss by far more in the darks and the mid-tones, and a missing shadow would
// leave its core lit.
TEST_F(GlQualityTest, LowQualityShowsTheSameColoursAwayFromEdges) {
  const std::vector<std::uint8_t> high = Draw(RenderQuality::High);
  const std::vector<std::uint8_t> low = Draw(RenderQuality::Low);
  ASSERT_EQ(high.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
  ASSERT_EQ(low.size(), high.size());
  const auto at = [](int x, int y, int channel) { return (static_cast<std::size_t>(y) * kWidth + x) * 4 + channel; };
  const auto flatAt = [&](const std::vector<std::uint8_t>& picture, int x, int y) {
    for (int channel = 0; channel < 3; ++channel) {
      int lowest = 255;
      int highest = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          lowest = std::min<int>(lowest, picture[at(x + dx, y + dy, channel)]);
          highest = std::max<int>(highest, picture[at(x + dx, y + dy, channel)]);
        }
      }
      if (highest - lowest > 2) return false;
    }
    return true;
  };
  int flat = 0;
  int differing = 0;
  int worst = 0;
  for (int y = 1; y + 1 < kHeight; ++y) {
    for (int x = 1; x + 1 < kWidth; ++x) {
      if (!flatAt(high, x, y) || !flatAt(low, x, y)) continue;
      ++flat;
      int difference = 0;
      for (int channel = 0; channel < 3; ++channel) {
        difference = std::max(difference, std::abs(high[at(x, y, channel)] - low[at(x, y, channel)]));
      }
      worst = std::max(worst, difference);
      differing += difference > 2;
    }
  }
  std::printf("flat in both: %d of %d pixels, %d of them more than 2 levels apart, worst %d\n", flat,
              kWidth * kHeight, differing, worst);
  // Floor, sky, the faces of the shapes and the shadows' cores are most of the picture.
  EXPECT_GT(flat, kWidth * kHeight * 8 / 10);
  EXPECT_EQ(differing, 0);
}

// Past the memory budget the scene is drawn at half the size and scaled up: the same picture over the
// whole output (the scale is right, nothing is cut off or left blank), only softer at edges.
TEST_F(GlQualityTest, SceneOverTheBudgetIsDrawnSmallerAndScaledUp) {
  // High quality at 4 samples takes 56 bytes a pixel; this budget fits a quarter of the pixels.
  const std::size_t quarter = std::size_t{56} * kWidth * kHeight / 4;
  for (const RenderQuality quality : {RenderQuality::High, RenderQuality::Low}) {
    SCOPED_TRACE(quality == RenderQuality::High ? "high" : "low through its own target");
    GLuint colour = 0;
    GLuint framebuffer = 0;
    if (quality == RenderQuality::Low) {
      // Low quality only has targets of its own for an output without depth.
      glGenRenderbuffers(1, &colour);
      glBindRenderbuffer(GL_RENDERBUFFER, colour);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
      glGenFramebuffers(1, &framebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    }
    LogCapture log;
    const std::vector<std::uint8_t> full = Draw(quality);
    const std::vector<std::uint8_t> scaled = Draw(quality, quality == RenderQuality::High ? quarter : quarter / 7);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "scaling it up")) << "the scene was not drawn smaller";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(full.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    ASSERT_EQ(scaled.size(), full.size());
    // Compared in 8x8 blocks by their mean, which a half-size picture keeps wherever it is in place.
    int blocks = 0;
    int off = 0;
    for (int by = 0; by + 8 <= kHeight; by += 8) {
      for (int bx = 0; bx + 8 <= kWidth; bx += 8) {
        int worst = 0;
        for (int channel = 0; channel < 3; ++channel) {
          int a = 0;
          int b = 0;
          for (int y = by; y < by + 8; ++y) {
            for (int x = bx; x < bx + 8; ++x) {
              const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4 + channel;
              a += full[at];
              b += scaled[at];
            }
          }
          worst = std::max(worst, std::abs(a - b) / 64);
        }
        ++blocks;
        off += worst > 12;
      }
    }
    EXPECT_LT(off, blocks / 20) << off << " of " << blocks << " blocks differ";
  }
}

// An output without a depth buffer (here a framebuffer object of colour alone, bound by the test as a
// caller of the backend would) makes low quality draw through a target of its own and copy it over: the
// pixels are the ones it draws straight into the window, so that target is neither multisampled nor linear.
TEST_F(GlQualityTest, LowQualityThroughItsOwnTargetDrawsTheSamePixels) {
  GLint windowDepth = 0;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                        &windowDepth);
  if (windowDepth < 24) GTEST_SKIP() << "the window has " << windowDepth << " depth bits: both draws would be copied";
  const std::vector<std::uint8_t> direct = Draw(RenderQuality::Low);
  GLuint colour = 0;
  GLuint framebuffer = 0;
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  const std::vector<std::uint8_t> copied = Draw(RenderQuality::Low);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &colour);
  ASSERT_EQ(copied.size(), direct.size());
  // The window's pixel format may round a last bit differently from the target's.
  int worst = 0;
  for (std::size_t i = 0; i < direct.size(); ++i) worst = std::max(worst, std::abs(direct[i] - copied[i]));
  EXPECT_LE(worst, 1);
}

}  // namespace
}  // namespace tumble
