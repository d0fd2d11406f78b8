#include "content/soccer/SoccerBalls.h"

#include "content/fx/EffectTemplates.h"
#include "game/match/Constants.h"
#include "game/soccer/BallDoThingsOnBounce.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <array>
#include <string>

namespace tumble {

namespace {

// Tuned by playing: each ball should feel different under the same players, and a match with any of them
// should see a few goals. The football rolls far; the beach ball is big, light and slows at once; the
// rubber ball is small and bounces off everything; the medicine ball is heavy and dead.
constexpr std::array<SoccerBallDesign, 4> kDesigns{{
    {.name = "Classic", .radius = 0.30f, .mass = 0.6f, .drag = 0.6f, .angularDrag = 0.4f, .bounciness = 0.45f,
     .pattern = SoccerBallDesign::Pattern::Patches, .colour = {0.95f, 0.95f, 0.95f}, .accent = {0.05f, 0.05f, 0.07f}},
    {.name = "Beach", .radius = 0.45f, .mass = 0.15f, .drag = 2.0f, .angularDrag = 1.0f, .bounciness = 0.6f,
     .pattern = SoccerBallDesign::Pattern::Segments, .colour = {0.95f, 0.95f, 0.95f}, .accent = {0.98f, 0.70f, 0.05f}},
    {.name = "Rubber", .radius = 0.25f, .mass = 0.35f, .drag = 0.25f, .angularDrag = 0.1f, .bounciness = 0.9f,
     .pattern = SoccerBallDesign::Pattern::Band, .colour = {0.95f, 0.20f, 0.45f}, .accent = {1.0f, 0.85f, 0.15f}},
    {.name = "Medicine", .radius = 0.33f, .mass = 3.0f, .drag = 1.2f, .angularDrag = 1.5f, .bounciness = 0.05f,
     .pattern = SoccerBallDesign::Pattern::Seams, .colour = {0.36f, 0.20f, 0.10f}, .accent = {0.16f, 0.08f, 0.04f}},
}};

// Colours of the beach ball's segments beside the design's accent.
constexpr glm::vec3 kBeachRed{0.92f, 0.12f, 0.12f};
constexpr glm::vec3 kBeachBlue{0.10f, 0.40f, 0.95f};

MeshRenderer& Part(SceneObject& root, const Shape& shape, const glm::vec3& colour, const glm::vec3& at,
                   const glm::quat& turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
  auto& part = root.AddComponent<MeshRenderer>(shape, colour);
  part.SetLocalPose(at, turn);
  part.SetCastShadows(false);  // the ball's own sphere casts the shadow
  return part;
}

void Paint(SceneObject& root, const SoccerBallDesign& ball) {
  const float r = ball.radius;
  switch (ball.pattern) {
    case SoccerBallDesign::Pattern::Patches: {
      // Twelve patches on an icosahedron's corners: small spheres sunk into the ball, so only a cap shows.
      const float g = 1.618034f;
      const std::array<glm::vec3, 12> corners{{{-1.0f, g, 0.0f}, {1.0f, g, 0.0f}, {-1.0f, -g, 0.0f},
                                               {1.0f, -g, 0.0f}, {0.0f, -1.0f, g}, {0.0f, 1.0f, g},
                                               {0.0f, -1.0f, -g}, {0.0f, 1.0f, -g}, {g, 0.0f, -1.0f},
                                               {g, 0.0f, 1.0f}, {-g, 0.0f, -1.0f}, {-g, 0.0f, 1.0f}}};
      for (const glm::vec3& corner : corners) {
        Part(root, Shape::Sphere(0.36f * r), ball.accent, glm::normalize(corner) * (0.75f * r));
      }
      break;
    }
    case SoccerBallDesign::Pattern::Segments: {
      // Three wide bands through the poles, a little proud of the ball: six coloured segments.
      const glm::vec3 colours[] = {ball.accent, kBeachRed, kBeachBlue};
      for (int i = 0; i < 3; ++i) {
        Part(root, Shape::Cylinder(1.015f * r, 0.42f * r), colours[i], glm::vec3(0.0f),
             Euler(0.0f, 60.0f * static_cast<float>(i), 90.0f));
      }
      Part(root, Shape::Sphere(0.22f * r), ball.colour, {0.0f, 0.9f * r, 0.0f});
      Part(root, Shape::Sphere(0.22f * r), ball.colour, {0.0f, -0.9f * r, 0.0f});
      break;
    }
    case SoccerBallDesign::Pattern::Band:
      Part(root, Shape::Cylinder(1.02f * r, 0.3f * r), ball.accent, glm::vec3(0.0f));
      break;
    case SoccerBallDesign::Pattern::Seams:
      Part(root, Shape::Cylinder(1.01f * r, 0.1f * r), ball.accent, glm::vec3(0.0f), Euler(0.0f, 0.0f, 90.0f));
      Part(root, Shape::Cylinder(1.01f * r, 0.1f * r), ball.accent, glm::vec3(0.0f), Euler(90.0f, 0.0f, 0.0f));
      break;
  }
}

}  // namespace

std::span<const SoccerBallDesign> SoccerBallDesigns() { return kDesigns; }

std::string SoccerBallPath(std::string_view name) { return std::string(kSoccerBallPathRoot) + std::string(name); }

Template MakeSoccerBallTemplate(const SoccerBallDesign& design) {
  Template look;
  look.name = std::string(design.name) + "Ball";
  look.build = [design](SceneObject& root) {
    root.SetLayer(Constants::LayerRagdoll);
    auto& collider = root.AddComponent<SphereCollider>();
    collider.SetRadius(design.radius);
    collider.SetMaterial({.bounciness = design.bounciness, .bounceCombine = CombineMode::Maximum});
    root.AddComponent<MeshRenderer>(Shape::Sphere(design.radius), design.colour);
    Paint(root, design);
  };
  return look;
}

SceneObject& BuildSoccerBallBody(Scene& scene, const glm::vec3& position) {
  SceneObject& ball = scene.CreateObject("SoccerBall");
  ball.SetLayer(Constants::LayerRagdoll);
  ball.SetPosition(position);
  ball.AddComponent<RigidBody>().SetDetection(CollisionDetection::Continuous);
  ball.AddComponent<BallDoThingsOnBounce>().reflectionEffectPrefab =
      scene.GetEngine().GetResources().Load(kWallFlashTemplatePath);
  return ball;
}

void RegisterSoccerBallTemplates(Resources& resources) {
  for (const SoccerBallDesign& design : SoccerBallDesigns()) {
    resources.Register(SoccerBallPath(design.name), MakeSoccerBallTemplate(design));
  }
}

}  // namespace tumble
