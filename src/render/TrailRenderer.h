#pragma once

#include "render/RenderFrame.h"

#include "engine/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace tumble {

class RenderSystem;
class Texture;

/// What a trail looks like: plain data, checked once when the trail is made.
struct TrailSettings {
  /// Points kept at once, fixed when the trail is made (at least 2); when full, the oldest goes first.
  std::uint32_t capacity = 64;
  /// Seconds each point lives: the trail's length in time.
  float time = 0.4f;
  /// Metres the object moves before a new point is laid.
  float minVertexDistance = 0.1f;
  /// Metres across, at the head (the object) and at the tail (the oldest point).
  float startWidth = 0.4f;
  float endWidth = 0.0f;
  /// Linear RGB and alpha at the head and at the tail.
  glm::vec4 startColour{1.0f};
  glm::vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
  EffectBlend blend = EffectBlend::Alpha;
  /// Owned by the render system; nullptr draws a band soft at both edges.
  const Texture* texture = nullptr;
};

/// A ribbon behind a moving object (a fast ball, a dash): it lays a point each time the object has moved
/// `minVertexDistance`, and each point fades out over `time`. The ribbon turns about its own line to
/// face the camera; width and colour run from head to tail. Points are laid only where someone can see
/// them (as for particles): under a backend that looks at no frames the trail stays empty. Nothing
/// allocates after construction.
class TrailRenderer : public Component {
public:
  explicit TrailRenderer(TrailSettings settings);
  ~TrailRenderer() override;

  const TrailSettings& Settings() const { return settings; }
  /// Laying new points (default true); the laid ones still fade.
  bool Emitting() const { return emitting; }
  void SetEmitting(bool value) { emitting = value; }
  /// Forgets every point (after a teleport, say).
  void Clear() {
    count = 0;
    laidAny = false;
  }
  /// Points laid and not yet faded.
  std::uint32_t PointCount() const { return count; }
  /// Vertices Write gives: two per point plus two for the head, or none below one point.
  std::uint32_t VertexCount() const { return count > 0 ? 2 * (count + 1) : 0; }

  /// Ages the points by `deltaTime` and lays one where the object has moved far enough; the late tick
  /// does so with the frame's game time.
  void Advance(float deltaTime);
  /// Writes VertexCount() vertices of the strip, head first, for a camera at `eye`; returns the world
  /// point the ribbon is sorted by.
  glm::vec3 Write(std::span<RibbonVertex> out, const glm::vec3& eye) const;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateTick() override;

private:
  friend class RenderSystem;

  struct Point {
    glm::vec3 position{0.0f};
    float age = 0.0f;
  };
  // Newest first: index 0 is the latest point laid.
  const Point& At(std::uint32_t i) const { return points[(newest + points.size() - i) % points.size()]; }

  TrailSettings settings;
  std::vector<Point> points;  // a ring
  std::uint32_t newest = 0;   // slot of the latest point
  std::uint32_t count = 0;
  glm::vec3 lastLaid{0.0f};  // where the latest point was laid, faded or not
  bool laidAny = false;      // a trail at rest lays one point, not one each time the last fades
  bool emitting = true;
  RenderSystem* system = nullptr;  // while registered: from enable to disable
};

}  // namespace tumble
