#include "render/Frustum.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tumble {

namespace {

// The row `i` of a column-major matrix.
glm::vec4 Row(const glm::mat4& m, int i) { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }

// How far the box reaches along the plane's normal from its centre, in the plane's (unnormalised) units.
float Reach(const glm::vec3& normal, const OrientedBox& box) {
  return std::abs(glm::dot(normal, box.halfAxes[0])) + std::abs(glm::dot(normal, box.halfAxes[1])) +
         std::abs(glm::dot(normal, box.halfAxes[2]));
}

}  // namespace

OrientedBox OrientedBox::Of(const glm::mat4& model, const glm::vec3& halfExtents) {
  return OrientedBox{.centre = glm::vec3(model[3]),
                     .halfAxes = {glm::vec3(model[0]) * halfExtents.x, glm::vec3(model[1]) * halfExtents.y,
                                  glm::vec3(model[2]) * halfExtents.z}};
}

glm::vec3 OrientedBox::Extent() const { return glm::abs(halfAxes[0]) + glm::abs(halfAxes[1]) + glm::abs(halfAxes[2]); }

void AxisBox::Add(const OrientedBox& box) {
  const glm::vec3 extent = box.Extent();
  min = glm::min(min, box.centre - extent);
  max = glm::max(max, box.centre + extent);
}

Frustum Frustum::FromClip(const glm::mat4& viewProjection) {
  // A clip-space point is inside when -w <= x, y, z <= w: each side is w ± one coordinate >= 0, and each
  // of those is a row of the matrix dotted with the world point.
  const glm::vec4 w = Row(viewProjection, 3);
  Frustum frustum;
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec4 row = Row(viewProjection, axis);
    frustum.planes[static_cast<std::size_t>(2 * axis)] = w + row;
    frustum.planes[static_cast<std::size_t>(2 * axis + 1)] = w - row;
  }
  return frustum;
}

// Plain loops: these run for every instance of every frame, and the compiler keeps them inline.
bool Frustum::Excludes(const OrientedBox& box) const {
  for (const glm::vec4& plane : planes) {
    const glm::vec3 normal(plane);
    if (glm::dot(normal, box.centre) + plane.w + Reach(normal, box) < 0.0f) return true;
  }
  return false;
}

bool Frustum::ExcludesSwept(const OrientedBox& box, const glm::vec3& sweep) const {
  for (const glm::vec4& plane : planes) {
    const glm::vec3 normal(plane);
    // Along the sweep the distance to the plane changes linearly: the end that gets further in decides.
    const float along = std::max(glm::dot(normal, sweep), 0.0f);
    if (glm::dot(normal, box.centre) + plane.w + Reach(normal, box) + along < 0.0f) return true;
  }
  return false;
}

bool Frustum::ExcludesShadow(const OrientedBox& caster, const glm::vec3& sweep, const AxisBox& receivers) const {
  if (receivers.Empty()) return true;
  // The caster touches the receivers' box while its centre is inside that box grown by its own extent:
  // clip the centre's path (t from 0 to 1 along the sweep) to it, slab by slab.
  const glm::vec3 extent = caster.Extent();
  const glm::vec3 low = receivers.min - extent;
  const glm::vec3 high = receivers.max + extent;
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float start = caster.centre[axis];
    const float step = sweep[axis];
    if (std::abs(step) < 1e-6f) {
      if (start < low[axis] || start > high[axis]) return true;
      continue;
    }
    float near = (low[axis] - start) / step;
    float far = (high[axis] - start) / step;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return true;
  }
  OrientedBox entered = caster;
  entered.centre += sweep * enter;
  return ExcludesSwept(entered, sweep * (leave - enter));
}

}  // namespace tumble
