/*
 * Records where an object has been in a fixed ring of points and turns them into a camera-facing
 * triangle strip. Advance ages the points, drops the expired ones and then may lay a new one;
 * Write reads the ring without changing it. Newest marks the latest slot and count says how many
 * slots behind it are live, so dropping or clearing points only lowers count.
 */
#include "render/TrailRenderer.h"

#include "render/RenderSystem.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

TrailSettings Checked(TrailSettings s) {
  if (s.capacity < 2) {
    Log::Warning("TrailRenderer: a trail needs at least 2 points, not {}", s.capacity);
    s.capacity = 2;
  }
  // Written as a negated comparison so that NaN is caught too; the same holds for the distance
  // below.
  if (!(s.time > 0.0f)) {
    Log::Warning("TrailRenderer: points must live a while, not {} s; using 0.1 s", s.time);
    s.time = 0.1f;
  }
  if (!(s.minVertexDistance >= 0.0f)) s.minVertexDistance = 0.0f;
  return s;
}

}  // namespace

// The ring is sized from the checked settings, which works because settings is declared before
// points.
TrailRenderer::TrailRenderer(TrailSettings value) : settings(Checked(value)), points(settings.capacity) {}

TrailRenderer::~TrailRenderer() {
  if (system != nullptr) system->Remove(*this);
}

void TrailRenderer::OnEnable() {
  system = RenderSystem::Of(GetEngine());
  if (system != nullptr) system->Add(*this);
  Clear();  // a trail does not stretch back to where the object was switched off
}

void TrailRenderer::OnDisable() {
  if (system != nullptr) system->Remove(*this);
  system = nullptr;
}

void TrailRenderer::OnLateTick() { Advance(GetTime().DeltaTime()); }

void TrailRenderer::Advance(float deltaTime) {
  if (system == nullptr || !system->Backend().LooksAtFrames()) {
    Clear();
    return;
  }
  // A NaN step would leave ages that never compare as expired, and a negative one would make
  // points younger.
  const float dt = std::isfinite(deltaTime) ? std::max(deltaTime, 0.0f) : 0.0f;
  // Adding the size before subtracting keeps the unsigned index from wrapping below zero: newest
  // 1, size 64 and i 3 give slot 62.
  for (std::uint32_t i = 0; i < count; ++i) points[(newest + points.size() - i) % points.size()].age += dt;
  // The oldest points are at the end of the newest-first order.
  while (count > 0 && At(count - 1).age >= settings.time) --count;
  // Comes after the ageing, so a trail that stops emitting still runs out.
  if (!emitting) return;
  const glm::vec3 here = Object().Position();
  const float minDistance = settings.minVertexDistance;
  // Compares squared lengths, which saves a root. A minimum distance of 0 never returns here, so
  // each call lays a point.
  if (laidAny && glm::dot(here - lastLaid, here - lastLaid) < minDistance * minDistance) return;
  // In a full ring this slot holds the oldest point, which is overwritten while count stays at the
  // capacity.
  newest = (newest + 1) % static_cast<std::uint32_t>(points.size());
  points[newest] = Point{here, 0.0f};
  lastLaid = here;
  laidAny = true;
  count = std::min(count + 1, static_cast<std::uint32_t>(points.size()));
}

glm::vec3 TrailRenderer::Write(std::span<RibbonVertex> out, const glm::vec3& eye) const {
  const glm::vec3 head = Object().Position();
  // A span that is too short gets nothing written rather than part of a ribbon.
  if (count == 0 || out.size() < VertexCount()) return head;
  const std::uint32_t total = count + 1;
  for (std::uint32_t i = 0; i < total; ++i) {
    // Vertex pair 0 is the object itself, then the laid points, newest first.
    const glm::vec3 position = i == 0 ? head : At(i - 1).position;
    // The direction at a point runs from its older neighbour to its newer one; at either end the
    // point stands in for the neighbour it lacks.
    const glm::vec3 previous = i == 0 ? head : (i == 1 ? head : At(i - 2).position);
    const glm::vec3 next = i + 1 < total ? At(i).position : position;
    glm::vec3 along = previous - next;
    // Happens when the object still sits on its only point, for instance; any fixed direction
    // avoids a zero-length one.
    if (glm::dot(along, along) < 1e-12f) along = glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 side = glm::cross(along, eye - position);
    const float sideLength = glm::length(side);
    // The cross product vanishes when the eye looks straight along the ribbon, so a fixed side
    // replaces a division by almost zero.
    side = sideLength > 1e-6f ? side / sideLength : glm::vec3(1.0f, 0.0f, 0.0f);
    // Width and colour follow each point's age: the tail thins and fades as it runs out.
    const float t = i == 0 ? 0.0f : std::clamp(At(i - 1).age / settings.time, 0.0f, 1.0f);
    // With the default settings, a point aged 0.1 s of 0.4 s has t = 0.25, so the ribbon is 0.3 m
    // wide there and its alpha is 0.75.
    const float halfWidth = 0.5f * (settings.startWidth + (settings.endWidth - settings.startWidth) * t);
    const glm::vec4 colour = settings.startColour + (settings.endColour - settings.startColour) * t;
    out[2 * i] = RibbonVertex{position + side * halfWidth, {t, 0.0f}, colour};
    out[2 * i + 1] = RibbonVertex{position - side * halfWidth, {t, 1.0f}, colour};
  }
  return head;
}

}  // namespace tumble
