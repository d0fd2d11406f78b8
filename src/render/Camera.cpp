/*
 * Turns an object's pose and three lens values into view and projection matrices, and converts
 * between world points and screen pixels in both directions. The setters refuse bad values, so the
 * projection can rely on 0 < near < far and a usable angle. Enabling registers the camera with the
 * engine's render system, if there is one, and Main asks that system first, searching the scene
 * only when there is none.
 */
#include "render/Camera.h"

#include "render/RenderSystem.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace tumble {

namespace {

// A height of 0 gives an aspect of 1 instead of a division by zero.
float AspectOf(glm::ivec2 size) { return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f; }

bool UsableCamera(const Component& component) {
  return component.IsActiveAndEnabled() && !component.IsDestroying();
}

// The first usable camera on `object` itself.
Camera* EnabledCameraOn(const SceneObject& object) {
  for (const auto& component : object.Components()) {
    auto* camera = dynamic_cast<Camera*>(component.get());
    if (camera != nullptr && UsableCamera(*camera)) return camera;
  }
  return nullptr;
}

Camera* FirstEnabledCamera(const SceneObject& object) {
  // An inactive object ends the search of its whole branch, children included.
  if (!object.ActiveInHierarchy()) return nullptr;
  if (Camera* camera = EnabledCameraOn(object)) return camera;
  for (const SceneObject* child : object.Children()) {
    if (Camera* camera = FirstEnabledCamera(*child)) return camera;
  }
  return nullptr;
}

}  // namespace

Camera::~Camera() {
  // OnDisable clears the pointer, so this removes only a camera that is destroyed while still
  // registered.
  if (system != nullptr) system->Remove(*this);
}

void Camera::OnEnable() {
  system = RenderSystem::Of(GetEngine());
  if (system != nullptr) system->Add(*this);
}

void Camera::OnDisable() {
  if (system != nullptr) system->Remove(*this);
  system = nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(degrees > 0.0f && degrees < 180.0f)) {
    Log::Warning("Camera on '{}': field of view {} is not in (0, 180) degrees; keeping {}", Object().Name(), degrees,
                 fieldOfView);
    return;
  }
  fieldOfView = degrees;
}

void Camera::SetNearClip(float metres) {
  // Each clip distance is checked against the other's current value, so order matters when both
  // move: going from 0.1..200 to 300..1000 needs the far clip set first.
  if (!(metres > 0.0f && metres < farClip)) {
    Log::Warning("Camera on '{}': near clip {} m must be positive and below the far clip {} m", Object().Name(),
                 metres, farClip);
    return;
  }
  nearClip = metres;
}

void Camera::SetFarClip(float metres) {
  if (!(std::isfinite(metres) && metres > nearClip)) {
    Log::Warning("Camera on '{}': far clip {} m must be finite and beyond the near clip {} m", Object().Name(),
                 metres, nearClip);
    return;
  }
  farClip = metres;
}

glm::mat4 Camera::ViewMatrix() const {
  const SceneObject& owner = Object();
  const glm::vec3 eye = owner.Position();
  return glm::lookAtLH(eye, eye + owner.Forward(), owner.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::ivec2 Camera::ScreenSize() const { return GetEngine().GetInput().ScreenSize(); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::ivec2 screenSize) const {
  const glm::vec4 inCamera = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(AspectOf(screenSize)) * inCamera;
  // A point in the camera's own plane has no projection; nudge it off so the result stays finite.
  const float w = std::abs(clip.w) > 1e-7f ? clip.w : std::copysign(1e-7f, clip.w);
  // Dividing by w gives -1..1 across the screen, which is then stretched to pixels: on a 1920 wide
  // screen, 0 lands at 960. The depth returned is taken from camera space, so it stays in metres.
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  const glm::vec2 size(screenSize);
  return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, inCamera.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel, glm::ivec2 screenSize) const {
  const glm::vec2 size(screenSize);
  const glm::vec2 ndc = pixel / size * 2.0f - 1.0f;
  // Half the view's height at one metre ahead: about 0.364 for 40 degrees, so a pixel on the top
  // edge has ahead.y = 0.364.
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // The point of the plane one metre ahead of the camera that the pixel shows, in camera space.
  const glm::vec3 ahead(ndc.x * tanHalf * AspectOf(screenSize), ndc.y * tanHalf, 1.0f);
  const SceneObject& owner = Object();
  const glm::vec3 toPoint = owner.Right() * ahead.x + owner.Up() * ahead.y + owner.Forward() * ahead.z;
  // toPoint has a forward part of exactly 1, so scaling it by nearClip before normalising puts the
  // origin on the near plane, even for pixels off centre.
  return Ray{owner.Position() + toPoint * nearClip, glm::normalize(toPoint)};
}

Camera* Camera::Main(Engine& engine) {
  if (RenderSystem* system = RenderSystem::Of(engine)) return system->MainCamera();
  Scene& scene = engine.GetScene();
  if (const SceneObject* tagged = scene.FindWithTag(kMainCameraTag)) {
    if (Camera* camera = EnabledCameraOn(*tagged)) return camera;
  }
  for (const SceneObject* root : scene.Roots()) {
    if (Camera* camera = FirstEnabledCamera(*root)) return camera;
  }
  return nullptr;
}

}  // namespace tumble
