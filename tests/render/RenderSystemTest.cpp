#include "render/Camera.h"
#include "render/Font.h"
#include "render/MeshRenderer.h"
#include "render/NullRenderBackend.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine with a render system on a null backend and a main camera.
class RenderSystemTest : public ::testing::Test {
protected:
  RenderSystemTest() {
    auto backend = std::make_unique<NullRenderBackend>();
    null = backend.get();
    render = std::make_unique<RenderSystem>(engine, std::move(backend));
    SceneObject& camera = engine.GetScene().CreateObject("Main Camera");
    camera.SetTag(std::string(Camera::kMainCameraTag));
    camera.SetPose({0.0f, 10.0f, -10.0f}, Euler(45.0f, 0.0f, 0.0f));
    camera.AddComponent<Camera>();
  }

  MeshRenderer& Add(const char* name, const Shape& shape, const glm::vec3& colour, SceneObject* parent = nullptr) {
    SceneObject& object = engine.GetScene().CreateObject(name, parent);
    return object.AddComponent<MeshRenderer>(shape, colour);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  const NullRenderBackend::Counts& Counts() const { return null->LastCounts(); }
  // The colours drawn last frame by the scene pass, or by the shadow pass.
  std::multiset<std::vector<float>> DrawnColours() const { return ColoursIn(render->LastFrame().batches); }
  std::multiset<std::vector<float>> CastColours() const { return ColoursIn(render->LastFrame().shadowBatches); }
  std::multiset<std::vector<float>> ColoursIn(std::span<const MeshBatch> batches) const {
    std::multiset<std::vector<float>> colours;
    for (const MeshBatch& batch : batches) {
      for (std::uint32_t i = batch.firstInstance; i < batch.firstInstance + batch.instanceCount; ++i) {
        const glm::vec4& c = render->LastFrame().instances[i].colour;
        colours.insert({c.r, c.g, c.b});
      }
    }
    return colours;
  }

  Engine engine;
  NullRenderBackend* null = nullptr;
  std::unique_ptr<RenderSystem> render;
};

TEST_F(RenderSystemTest, InstancesAreGroupedByMeshAndShadowFlag) {
  const glm::vec3 colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {0.5f, 0.5f, 0.5f}};
  // Same-sized spheres at one spot share a level of detail, so a mesh.
  Add("sphere0", Shape::Sphere(0.5f), colours[0]);
  Add("box0", Shape::Box({1, 1, 1}), colours[1]);
  Add("sphere1", Shape::Sphere(0.5f), colours[2]);
  Add("box1", Shape::Box({2, 1, 1}), colours[3]).SetCastShadows(false);
  Add("sphere2", Shape::Sphere(0.5f), colours[4]);
  Add("box2", Shape::Box({1, 3, 1}), colours[5]);
  Add("capsule", Shape::Capsule(0.1f, 0.5f), colours[6]);
  Step();

  EXPECT_TRUE(Counts().hasCamera);
  EXPECT_EQ(Counts().instances, 7u);
  EXPECT_EQ(Counts().shadowCasters, 6u);
  EXPECT_EQ(Counts().batches, 4u);

  // Expected groups: which colours share each (mesh kind, shadow flag).
  using Group = std::pair<MeshKey::Kind, bool>;
  std::map<Group, std::set<std::vector<float>>> expected{
      {{MeshKey::Kind::Sphere, true}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 1}}},
      {{MeshKey::Kind::Box, true}, {{0, 1, 0}, {1, 0, 1}}},
      {{MeshKey::Kind::Box, false}, {{1, 1, 0}}},
      {{MeshKey::Kind::Capsule, true}, {{0.5f, 0.5f, 0.5f}}},
  };
  const RenderFrame& frame = render->LastFrame();
  std::uint32_t covered = 0;
  for (const MeshBatch& batch : frame.batches) {
    const Group group{render->Meshes().Key(batch.mesh).kind, batch.castShadows};
    ASSERT_TRUE(expected.count(group)) << "unexpected batch of mesh " << batch.mesh;
    // Batches tile the instance array in order, without gaps or overlaps.
    EXPECT_EQ(batch.firstInstance, covered);
    covered += batch.instanceCount;
    std::set<std::vector<float>> inBatch;
    for (std::uint32_t i = batch.firstInstance; i < batch.firstInstance + batch.instanceCount; ++i) {
      const glm::vec4& c = frame.instances[i].colour;
      inBatch.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(inBatch, expected[group]);
    expected.erase(group);
  }
  EXPECT_EQ(covered, frame.instances.size());
  EXPECT_TRUE(expected.empty());
  ASSERT_EQ(null->LastBatches().size(), frame.batches.size());
}

TEST_F(RenderSystemTest, InstanceMatrixPlacesTheShapeInTheWorld) {
  SceneObject& parent = engine.GetScene().CreateObject("parent");
  parent.SetPose({1.0f, 2.0f, 3.0f}, Euler(0.0f, 90.0f, 0.0f));
  MeshRenderer& renderer = Add("child", Shape::Box({1.0f, 2.0f, 3.0f}), {1, 1, 1}, &parent);
  SceneObject& child = renderer.Object();
  child.SetLocalPosition({0.0f, 0.0f, 2.0f});
  child.SetLocalScale(glm::vec3(2.0f));
  const glm::quat tilt = Euler(30.0f, 0.0f, 10.0f);
  renderer.SetLocalPose({0.5f, 0.0f, 0.0f}, tilt);
  Step();

  ASSERT_EQ(render->LastFrame().instances.size(), 1u);
  const glm::mat4& model = render->LastFrame().instances[0].model;
  // Each corner of the unit cube lands where the object's own transform puts the box's corner.
  for (float x : {-0.5f, 0.5f}) {
    for (float y : {-0.5f, 0.5f}) {
      for (float z : {-0.5f, 0.5f}) {
        const glm::vec3 corner = glm::vec3(0.5f, 0.0f, 0.0f) + tilt * (glm::vec3(x, y, z) * glm::vec3(1.0f, 2.0f, 3.0f));
        const glm::vec3 expected = child.TransformPoint(corner);
        const glm::vec3 actual(model * glm::vec4(x, y, z, 1.0f));
        EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f) << x << "," << y << "," << z;
      }
    }
  }

  // The pose follows the object; shape and colour changes show on the next frame.
  parent.SetPosition({-4.0f, 0.0f, 0.0f});
  renderer.SetShape(Shape::Sphere(0.25f));
  renderer.SetColour({0.0f, 0.5f, 1.0f});
  Step();
  ASSERT_EQ(render->LastFrame().batches.size(), 1u);
  EXPECT_EQ(render->Meshes().Key(render->LastFrame().batches[0].mesh).kind, MeshKey::Kind::Sphere);
  const MeshInstance& moved = render->LastFrame().instances[0];
  EXPECT_EQ(moved.colour, glm::vec4(0.0f, 0.5f, 1.0f, 1.0f));
  const glm::vec3 centre(moved.model * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(glm::length(centre - child.TransformPoint({0.5f, 0.0f, 0.0f})), 0.0f, 1e-4f);
  // Radius 0.25 at the object's scale of 2: the unit sphere's surface point lands 0.5 m from the centre.
  const glm::vec3 surface(moved.model * glm::vec4(0.5f, 0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(glm::length(surface - centre), 0.5f, 1e-4f);
}

TEST_F(RenderSystemTest, OnlyEnabledActiveLiveRenderersAreDrawn) {
  struct Case {
    const char* name;
    std::function<void(MeshRenderer&)> hide;
    std::function<void(MeshRenderer&)> show;  // empty: it does not come back
  };
  const Case cases[] = {
      {"disabled", [](MeshRenderer& r) { r.SetEnabled(false); }, [](MeshRenderer& r) { r.SetEnabled(true); }},
      {"object inactive", [](MeshRenderer& r) { r.Object().SetActive(false); },
       [](MeshRenderer& r) { r.Object().SetActive(true); }},
      {"parent inactive", [](MeshRenderer& r) { r.Object().Parent()->SetActive(false); },
       [](MeshRenderer& r) { r.Object().Parent()->SetActive(true); }},
      {"component destroyed", [](MeshRenderer& r) { r.Destroy(); }, nullptr},
      {"object destroyed", [](MeshRenderer& r) { r.Object().Destroy(); }, nullptr},
      {"parent destroyed", [](MeshRenderer& r) { r.Object().Parent()->Destroy(); }, nullptr},
  };
  Add("witness", Shape::Box({1, 1, 1}), {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = engine.GetScene().CreateObject("parent");
    const Ref<SceneObject> parentRef(parent);
    MeshRenderer& subject = Add("subject", Shape::Sphere(0.5f), {1, 0, 0}, &parent);
    Step();
    EXPECT_EQ(Counts().instances, 2u);
    EXPECT_EQ(DrawnColours().count({1, 0, 0}), 1u);

    c.hide(subject);
    Step();
    EXPECT_EQ(Counts().instances, 1u);
    EXPECT_EQ(DrawnColours().count({1, 0, 0}), 0u);
    EXPECT_EQ(DrawnColours().count({0, 0, 0}), 1u);
    if (c.show) {
      c.show(subject);
      Step();
      EXPECT_EQ(Counts().instances, 2u);
      parent.Destroy();
    } else {
      EXPECT_EQ(render->RendererCount(), 1u);
      if (parentRef) parentRef->Destroy();
    }
    Step();
    EXPECT_EQ(render->RendererCount(), 1u);
  }
}

// Round shapes get coarser meshes as they shrink on the screen; boxes keep their one mesh.
TEST_F(RenderSystemTest, DetailFollowsTheSizeOnScreen) {
  struct Case {
    const char* name;
    Shape shape;
    float distance;  // metres ahead of the camera
    int detail;
  };
  // The camera's lens at 720 pixels high: about 989 pixels per metre at a metre.
  const Case cases[] = {
      {"big and near", Shape::Sphere(0.5f), 5.0f, 0},       // ~99 px radius
      {"middle", Shape::Sphere(0.5f), 20.0f, 1},            // ~25 px
      {"chick far off", Shape::Sphere(0.16f), 14.0f, 2},    // ~11 px
      {"capsule middle", Shape::Capsule(0.22f, 0.7f), 14.0f, 1},
      {"cone tiny", Shape::Cone(0.02f, 0.06f), 14.0f, 2},
      {"box any size", Shape::Box(glm::vec3(5.0f)), 5.0f, 0},
  };
  const Camera& camera = *Camera::Main(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer& renderer = Add(c.name, c.shape, {1, 1, 1});
    renderer.Object().SetPosition(camera.Object().Position() + camera.Object().Forward() * c.distance);
    Step();
    ASSERT_EQ(render->LastFrame().batches.size(), 1u);
    const MeshKey& key = render->Meshes().Key(render->LastFrame().batches[0].mesh);
    EXPECT_EQ(key.kind, c.shape.kind);
    EXPECT_EQ(key.detail, c.detail);
    renderer.Object().Destroy();
    Step();
  }
}

// The fixture's camera looks 45° down at the origin over a floor; the default sun falls toward +x and +z.
// Whatever is outside the view is left out of the scene pass, and kept in the shadow pass only while its
// shadow can fall on something seen.
TEST_F(RenderSystemTest, WhatTheCameraCannotSeeIsNotDrawnUnlessItShadowsTheView) {
  Add("floor", Shape::Box({30.0f, 1.0f, 30.0f}), {0.5f, 0.5f, 0.5f}).Object().SetPosition({0.0f, -0.5f, 0.0f});
  const glm::vec3 sun = render->Lighting().sunDirection;
  struct Case {
    const char* name;
    Shape shape;
    glm::vec3 position;
    glm::vec3 euler;
    bool castShadows;
    bool drawn;
    bool cast;
  };
  const Case cases[] = {
      {"in front", Shape::Sphere(0.5f), {0.0f, 0.5f, 0.0f}, {}, true, true, true},
      {"in front, casting nothing", Shape::Sphere(0.5f), {0.0f, 0.5f, 0.0f}, {}, false, true, false},
      // 7 m behind the camera; its shadow lands at (5.9, 0, -14.1), out of the view too.
      {"behind the camera", Shape::Sphere(0.5f), {0.0f, 10.0f, -20.0f}, {}, true, false, false},
      // Up the sun's ray from the middle of the view and behind the camera: its shadow falls in the middle.
      {"behind the camera, shadowing the view", Shape::Sphere(0.5f), glm::vec3(0.0f, 0.5f, 0.0f) - 20.0f * sun, {},
       true, false, true},
      {"far off to the side", Shape::Sphere(0.5f), {40.0f, 0.5f, 0.0f}, {}, true, false, false},
      // Lying along x from x = 8 to 20: the centre is out of the view, the near end in it.
      {"a long capsule reaching in", Shape::Capsule(0.2f, 12.0f), {14.0f, 0.3f, 0.0f}, {0.0f, 0.0f, 90.0f}, true, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer& subject = Add(c.name, c.shape, {1, 0, 0});
    subject.Object().SetPose(c.position, Euler(c.euler));
    subject.SetCastShadows(c.castShadows);
    Step();
    EXPECT_EQ(Counts().instances, c.drawn ? 2u : 1u);
    EXPECT_EQ(DrawnColours().count({1, 0, 0}), c.drawn ? 1u : 0u);
    EXPECT_EQ(Counts().shadowCasters, c.cast ? 2u : 1u);
    EXPECT_EQ(CastColours().count({1, 0, 0}), c.cast ? 1u : 0u);
    subject.Object().Destroy();
    Step();
  }
}

// One mesh seen and casting, seen only (beyond the shadow distance) and casting only (behind the camera):
// both passes get one range each of the same instances, overlapping in what both draw.
TEST_F(RenderSystemTest, ThePassesShareTheInstancesTheyBothDraw) {
  render->Lighting().shadowDistance = 10.0f;
  const Camera& camera = *Camera::Main(engine);
  const glm::vec3 eye = camera.Object().Position();
  const glm::vec3 forward = camera.Object().Forward();
  const glm::vec3 near = eye + 8.0f * forward;
  // Big enough for the finest level at both distances, so that all three share a mesh.
  const Shape ball = Shape::Sphere(1.2f);
  Add("near", ball, {1, 0, 0}).Object().SetPosition(near);
  Add("far", ball, {0, 1, 0}).Object().SetPosition(eye + 20.0f * forward);
  Add("behind", ball, {0, 0, 1}).Object().SetPosition(near - 20.0f * render->Lighting().sunDirection);
  Step();

  const RenderFrame& frame = render->LastFrame();
  ASSERT_EQ(frame.batches.size(), 1u);
  ASSERT_EQ(frame.shadowBatches.size(), 1u);
  EXPECT_EQ(frame.batches[0].mesh, frame.shadowBatches[0].mesh);
  EXPECT_EQ(DrawnColours(), (std::multiset<std::vector<float>>{{1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(CastColours(), (std::multiset<std::vector<float>>{{1, 0, 0}, {0, 0, 1}}));
  EXPECT_EQ(frame.instances.size(), 3u) << "each instance once";
}

// A floor and a wall are drawn after the shapes on them (whatever the mesh), so that the depth test spares
// the pixels those cover.
TEST_F(RenderSystemTest, FloorsAndWallsAreDrawnLast) {
  Add("floor", Shape::Box({30.0f, 1.0f, 30.0f}), {0.5f, 0.5f, 0.5f}).Object().SetPosition({0.0f, -0.5f, 0.0f});
  Add("wall", Shape::Box({30.0f, 1.0f, 0.5f}), {0.2f, 0.2f, 0.3f}).Object().SetPosition({0.0f, 0.5f, 8.0f});
  Add("crate", Shape::Box(glm::vec3(1.0f)), {1, 0, 0}).Object().SetPosition({0.0f, 0.5f, 0.0f});
  Add("ball", Shape::Sphere(0.5f), {0, 1, 0}).Object().SetPosition({1.0f, 0.5f, 0.0f});
  Add("tile", Shape::Plane(2.5f, 2.5f), {0, 0, 1}).Object().SetPosition({-2.0f, 0.002f, 0.0f});
  Step();
  const RenderFrame& frame = render->LastFrame();
  ASSERT_EQ(frame.batches.size(), 4u) << "the crate shares the box mesh with the floor, but not its batch";
  const MeshBatch& last = frame.batches.back();
  EXPECT_EQ(render->Meshes().Key(last.mesh).kind, MeshKey::Kind::Box);
  EXPECT_EQ(ColoursIn(std::span<const MeshBatch>(&last, 1)),
            (std::multiset<std::vector<float>>{{0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.3f}}));
}

TEST_F(RenderSystemTest, WithoutACameraOnlyTheOverlayIsDrawn) {
  Add("box", Shape::Box({1, 1, 1}), {1, 1, 1});
  Camera::Main(engine)->SetEnabled(false);
  Step();
  EXPECT_FALSE(Counts().hasCamera);
  EXPECT_EQ(Counts().instances, 0u);
  EXPECT_FALSE(render->LastFrame().hasCamera);
}

TEST_F(RenderSystemTest, RenderersEnabledBeforeTheSystemAreTakenIn) {
  Engine other;
  SceneObject& object = other.GetScene().CreateObject("early");
  object.AddComponent<MeshRenderer>(Shape::Cone(0.1f, 0.2f), glm::vec3(1.0f, 0.5f, 0.0f));
  object.AddComponent<Camera>();
  auto backend = std::make_unique<NullRenderBackend>();
  const NullRenderBackend* counts = backend.get();
  RenderSystem late(other, std::move(backend));
  EXPECT_EQ(late.RendererCount(), 1u);
  other.RunFrame(kFrame);
  EXPECT_EQ(counts->LastCounts().instances, 1u);
  EXPECT_TRUE(counts->LastCounts().hasCamera);
}

TEST_F(RenderSystemTest, RenderersOutliveTheirSystemSafely) {
  Engine other;
  MeshRenderer* renderer = nullptr;
  {
    RenderSystem shortLived(other);
    renderer = &other.GetScene().CreateObject("box").AddComponent<MeshRenderer>(Shape::Box({1, 1, 1}));
    other.GetScene().CreateObject("eye").AddComponent<Camera>();
    other.RunFrame(kFrame);
    EXPECT_EQ(shortLived.RendererCount(), 1u);
  }
  // With the system gone, disabling, frames and the teardown must not reach it.
  renderer->SetEnabled(false);
  renderer->SetEnabled(true);
  other.RunFrame(kFrame);
  EXPECT_EQ(Camera::Main(other)->Object().Name(), "eye");
}

TEST_F(RenderSystemTest, InvalidShapesAndSunAreRefused) {
  MeshRenderer& renderer = Add("box", Shape::Box({1, 2, 3}), {1, 1, 1});
  LogCapture log;
  renderer.SetShape(Shape::Sphere(-1.0f));
  EXPECT_EQ(renderer.GetShape(), Shape::Box({1, 2, 3}));
  render->Lighting().sunDirection = glm::vec3(0.0f);
  Step();
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_EQ(render->Lighting().sunDirection, LightingSettings{}.sunDirection);
}

TEST_F(RenderSystemTest, OverlayCommandsReachTheBackendOnceThenClear) {
  const Font* font = render->DefaultFont();
  ASSERT_NE(font, nullptr);
  Overlay2D& overlay = render->Overlay();
  overlay.DrawRect({10, 10, 100, 20}, {1, 1, 1, 0.5f});
  overlay.DrawText(*font, "Go go", {20, 40}, 32.0f, {1, 1, 1, 1}, {.effect = TextEffect::Outline});
  overlay.DrawText(*font, "", {20, 80}, 32.0f, {1, 1, 1, 1});  // nothing to draw
  overlay.DrawImage(font->Atlas(), {0, 0, 64, 64});
  ASSERT_EQ(overlay.Commands().size(), 3u);
  EXPECT_EQ(overlay.Text(overlay.Commands()[1]), "Go go");
  Step();
  EXPECT_EQ(Counts().rects, 1u);
  EXPECT_EQ(Counts().texts, 1u);
  EXPECT_EQ(Counts().images, 1u);
  EXPECT_EQ(Counts().glyphs, 4u);  // the space makes no quad
  EXPECT_TRUE(overlay.Commands().empty());
  Step();
  EXPECT_EQ(Counts().rects + Counts().texts + Counts().images, 0u);
}

TEST_F(RenderSystemTest, LoadsAreCachedAndFailuresLoggedOnce) {
  LogCapture log;
  EXPECT_EQ(render->LoadTexture("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(render->LoadTexture("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/picture.png"));
  const Font* font = render->DefaultFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(render->LoadFont(std::string(Font::kDefaultPath)), font);
}

TEST_F(RenderSystemTest, APaintedTextureIsPaintedOnceAndOnlyWhenAsked) {
  int paints = 0;
  const auto painter = [&paints](std::size_t bytes) {
    return [&paints, bytes] {
      ++paints;
      return std::vector<std::uint8_t>(bytes, 7);
    };
  };
  const Texture* icon = render->AddTexture("icon", std::make_unique<Texture>(4, 2, Texture::Format::Rgba8, painter(32)));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Width(), 4);
  EXPECT_EQ(icon->Height(), 2);
  // Drawn without a window: the null backend never looks at the pixels.
  render->Overlay().DrawImage(*icon, {0, 0, 4, 2});
  Step();
  EXPECT_EQ(Counts().images, 1u);
  EXPECT_EQ(paints, 0);
  render->PaintTextures();  // what a window does before its first frame
  EXPECT_EQ(paints, 1);
  ASSERT_EQ(icon->Pixels().size(), 32u);
  EXPECT_EQ(icon->Pixels()[5], 7);
  EXPECT_EQ(paints, 1);

  // A painter that gives the wrong amount: a white image of the size callers were told.
  LogCapture log;
  const Texture wrong(3, 3, Texture::Format::Alpha8, painter(4));
  wrong.Paint();
  EXPECT_EQ(wrong.Pixels().size(), 9u);
  EXPECT_EQ(wrong.Pixels()[8], 255);
  EXPECT_EQ(wrong.Width(), 3);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

/// Counts the frames it is asked to paint into.
struct PaintCounter : OverlaySource {
  void DrawOverlay(Overlay2D& /*overlay*/) override { ++paints; }
  int paints = 0;
};

TEST(RenderSystemFramesTest, ABackendThatLooksAtNoFramesGetsNoneBuilt) {
  struct Case {
    const char* name;
    bool recording;
    int paints;
    std::uint64_t frames;
  };
  const Case cases[] = {{"recording", true, 3, 3}, {"headless", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    auto backend = std::make_unique<NullRenderBackend>(c.recording);
    const NullRenderBackend& null = *backend;
    RenderSystem render(engine, std::move(backend));
    PaintCounter counter;
    render.AddOverlaySource(counter);
    SceneObject& camera = engine.GetScene().CreateObject("Main Camera");
    camera.SetTag(std::string(Camera::kMainCameraTag));
    camera.AddComponent<Camera>();
    engine.GetScene().CreateObject("Box").AddComponent<MeshRenderer>(Shape::Box(glm::vec3(1.0f)));
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(counter.paints, c.paints);
    EXPECT_EQ(null.Frames(), c.frames);
    render.RemoveOverlaySource(counter);
  }
}

}  // namespace
}  // namespace tumble
