/*
 * Hangs primitive meshes on the chick's bones, which it looks up by path, so BuildChickSkeleton
 * must have run on the model with the same proportions. A bone that isn't found goes without its
 * mesh.
 */
#include "content/chicks/ChickVisuals.h"

#include "content/chicks/ChickProportions.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "render/MeshRenderer.h"

#include <glm/geometric.hpp>

namespace tumble {

namespace {

constexpr glm::vec3 kFeather{0.98f, 0.78f, 0.08f};
// Colours the feet as well as the beak.
constexpr glm::vec3 kBeak{0.95f, 0.40f, 0.03f};
constexpr glm::vec3 kEye{0.02f, 0.02f, 0.03f};

}  // namespace

void DressChick(SceneObject& model, const ChickProportions& p) {
  SceneObject* body = model.FindChild("Body");
  SceneObject* head = model.FindChild("Body/Head");
  SceneObject* beak = model.FindChild("Body/Head/Beak");
  if (body != nullptr) body->AddComponent<MeshRenderer>(Shape::Sphere(p.bodyRadius), kFeather);
  if (head != nullptr) {
    head->AddComponent<MeshRenderer>(Shape::Sphere(p.headRadius), kFeather);
    for (const float side : {-1.0f, 1.0f}) {
      auto& eye = head->AddComponent<MeshRenderer>(Shape::Sphere(0.18f * p.headRadius), kEye);
      // Normalising makes 0.92 head radii the exact distance to the eye's centre. For the default
      // 0.10 m head that is 0.092 m; the eye's 0.018 m radius takes it to 0.11 m, so it bulges
      // 0.01 m.
      eye.SetLocalPosition(glm::normalize(glm::vec3(0.55f * side, 0.3f, 0.78f)) * (0.92f * p.headRadius));
      eye.SetCastShadows(false);
    }
  }
  if (beak != nullptr) {
    // A cone's apex is up its +y; turned about x it points forward (+z), its middle half its length out.
    auto& cone = beak->AddComponent<MeshRenderer>(Shape::Cone(0.5f * p.beakWidth, p.beakLength), kBeak);
    cone.SetLocalPose({0.0f, 0.0f, 0.5f * p.beakLength}, Euler(90.0f, 0.0f, 0.0f));
  }
  for (const char* name : {"Foot.L", "Foot.R"}) {
    if (SceneObject* foot = model.FindChild(name)) {
      auto& sole = foot->AddComponent<MeshRenderer>(Shape::Box({p.footWidth, p.footThickness, p.footLength}), kBeak);
      // The foot bone lies at sole level, so the box is raised by half its thickness to rest on
      // the floor.
      sole.SetLocalPosition({0.0f, 0.5f * p.footThickness, 0.0f});
    }
  }
}

}  // namespace tumble
