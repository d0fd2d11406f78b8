#include "content/fx/EffectTemplates.h"

#include "game/movers/Spinner.h"

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "render/MeshRenderer.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>

namespace tumble {

namespace {

constexpr int kStars = 5;
constexpr float kStarRing = 0.34f;   // metres from the middle of the ring
constexpr float kStarDrop = 0.2f;    // the ring hangs this far below the effect's place: just over a head
constexpr float kStarSize = 0.16f;   // edge of each diamond
constexpr float kStarTurns = 0.8f;   // turns per second
constexpr glm::vec3 kStarColour{1.0f, 0.72f, 0.02f};

// Diamonds on a ring that turns: each one a cube stood on a corner, so it reads as a sparkle from any side.
Template MakeStunStarsTemplate() {
  Template stars;
  stars.name = "StunStars";
  stars.build = [](SceneObject& root) {
    Scene& scene = root.GetScene();
    SceneObject& ring = scene.CreateObject("Ring", &root);
    ring.SetLocalPosition({0.0f, -kStarDrop, 0.0f});
    ring.AddComponent<Spinner>().Speed = kStarTurns;
    for (int i = 0; i < kStars; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kStars);
      SceneObject& star = scene.CreateObject("Star" + std::to_string(i + 1), &ring);
      // Alternate heights give the ring a wobble as it turns.
      star.SetLocalPose({kStarRing * std::sin(angle), (i % 2 == 0 ? 0.05f : -0.05f), kStarRing * std::cos(angle)},
                        Euler(45.0f, 0.0f, 35.26f));
      star.AddComponent<MeshRenderer>(Shape::Box(glm::vec3(kStarSize)), kStarColour).SetCastShadows(false);
    }
  };
  return stars;
}

}  // namespace

void RegisterEffectTemplates(Resources& resources) {
  resources.Register(std::string(kStunStarsTemplatePath), MakeStunStarsTemplate());
}

}  // namespace tumble
