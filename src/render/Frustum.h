#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <limits>

namespace tumble {

/// A box in the world: its centre and three half-axes (not necessarily square to each other, as a
/// sheared matrix makes them), each the vector from the centre to the middle of a face.
struct OrientedBox {
  glm::vec3 centre{0.0f};
  std::array<glm::vec3, 3> halfAxes{glm::vec3(0.5f, 0.0f, 0.0f), glm::vec3(0.0f, 0.5f, 0.0f),
                                    glm::vec3(0.0f, 0.0f, 0.5f)};

  /// The box `model` makes of the axis-aligned box of `halfExtents` around a mesh's origin.
  static OrientedBox Of(const glm::mat4& model, const glm::vec3& halfExtents);
  /// Half the size of the smallest axis-aligned box that holds this one.
  glm::vec3 Extent() const;
};

/// An axis-aligned box in the world; empty (min above max) until something is added.
struct AxisBox {
  glm::vec3 min{std::numeric_limits<float>::max()};
  glm::vec3 max{-std::numeric_limits<float>::max()};

  bool Empty() const { return min.x > max.x; }
  /// Grows to hold `box`.
  void Add(const OrientedBox& box);
};

/// A convex volume bounded by six planes facing inward: a point p is inside when
/// dot(plane.xyz, p) + plane.w >= 0 for all six. The planes need not be normalised.
///
/// The tests are plane by plane: a box outside the volume but inside each plane (near a corner) counts as
/// inside. They may keep what is not seen, never drop what is.
struct Frustum {
  std::array<glm::vec4, 6> planes{};

  /// The volume inside -w..w on every clip axis of `viewProjection` (world to clip, OpenGL depth): left,
  /// right, bottom, top, near, far.
  static Frustum FromClip(const glm::mat4& viewProjection);

  /// True when `box` is wholly outside one of the planes, so that nothing of it can be seen.
  bool Excludes(const OrientedBox& box) const;
  /// True when the volume `box` sweeps moving along `sweep` (a direction times a length) is wholly
  /// outside one of the planes.
  bool ExcludesSwept(const OrientedBox& box, const glm::vec3& sweep) const;
  /// True when `caster`, lit along `sweep` (the light's direction times how far a shadow reaches), cannot
  /// shadow any point that is both inside the volume and inside `receivers`: the part of its sweep that
  /// passes through `receivers` is outside. Always true for empty `receivers`.
  bool ExcludesShadow(const OrientedBox& caster, const glm::vec3& sweep, const AxisBox& receivers) const;
};

}  // namespace tumble
