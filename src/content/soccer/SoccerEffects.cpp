/*
 * Builds the kick-off effect from plain meshes: a ring of dust spheres and a smaller ring of
 * cubes, each under its own child object. Spin and growth act on those children, so all the pieces
 * of a ring move together, while the lifetime sits on the root and ends both at once. Registration
 * makes the template loadable by its path.
 */
#include "content/soccer/SoccerEffects.h"

#include "content/soccer/GrowOnAppear.h"
#include "game/fx/SelfDestroyAfterNSecs.h"
#include "game/movers/Spinner.h"

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "render/MeshRenderer.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>

namespace tumble {

namespace {

constexpr float kLifeSeconds = 1.0f;
constexpr int kPuffs = 12;
constexpr float kRingRadius = 0.75f;
constexpr glm::vec3 kDust{0.93f, 0.90f, 0.80f};
constexpr int kSparkles = 6;
constexpr glm::vec3 kSparkle{1.0f, 0.85f, 0.25f};

}  // namespace

Template MakeKickOffEffectTemplate() {
  Template effect;
  effect.name = "KickOff";
  effect.build = [](SceneObject& root) {
    Scene& scene = root.GetScene();
    // Outlasts both growth times below, 0.5 and 0.7, so each ring reaches full size before it
    // goes.
    root.AddComponent<SelfDestroyAfterNSecs>().NSecs = kLifeSeconds;
    SceneObject& ring = scene.CreateObject("Dust", &root);
    ring.AddComponent<Spinner>().Speed = 0.4f;
    ring.AddComponent<GrowOnAppear>().seconds = 0.5f;
    for (int i = 0; i < kPuffs; ++i) {
      // Spaces the puffs 30 degrees apart. Puff 3 is at a quarter turn, which puts it at x = 0.75,
      // z = 0.
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kPuffs);
      // Puffs of two sizes, so the ring reads as dust rather than beads.
      const float size = i % 2 == 0 ? 0.17f : 0.12f;
      auto& puff = ring.AddComponent<MeshRenderer>(Shape::Sphere(size), kDust);
      // The centre is raised by only 0.6 of the radius, so each puff dips below the root's level:
      // a large one sits at 0.102 with a radius of 0.17.
      puff.SetLocalPosition({kRingRadius * std::sin(angle), size * 0.6f, kRingRadius * std::cos(angle)});
      puff.SetCastShadows(false);
    }
    SceneObject& sparkles = scene.CreateObject("Sparkles", &root);
    // The opposite sign to the dust's speed turns the two rings against each other.
    sparkles.AddComponent<Spinner>().Speed = -0.8f;
    sparkles.AddComponent<GrowOnAppear>().seconds = 0.7f;
    for (int i = 0; i < kSparkles; ++i) {
      // The half step puts the sparkles at 30, 90, 150 degrees and so on.
      const float angle = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(kSparkles);
      // Heights repeat every three sparkles: 0.3, 0.55, 0.8.
      const float height = 0.3f + 0.25f * static_cast<float>(i % 3);
      // Cubes stood on a corner read as sparkles from any side.
      auto& sparkle = sparkles.AddComponent<MeshRenderer>(Shape::Box(glm::vec3(0.1f)), kSparkle);
      sparkle.SetLocalPose({0.45f * kRingRadius * std::sin(angle), height, 0.45f * kRingRadius * std::cos(angle)},
                           Euler(45.0f, 0.0f, 35.26f));
      sparkle.SetCastShadows(false);
    }
  };
  return effect;
}

void RegisterSoccerEffectTemplates(Resources& resources) {
  resources.Register(std::string(kKickOffEffectPath), MakeKickOffEffectTemplate());
}

}  // namespace tumble
