#pragma once

#include "render/Shape.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tumble {

/// A triangle mesh made on the CPU for one mesh key, in unit size: box, sphere (radius 0.5), cylinder and
/// cone (radius 0.5, height 1) fill the cube from -0.5 to 0.5; the plane is the square of side 1 at y = 0
/// facing +y; a capsule has radius 0.5 and height 0.5 × its ratio. Everything but the plane is closed.
///
/// Triangles wind so that cross(b - a, c - a) points out of the surface; in the world's left-handed axes
/// they appear clockwise from outside. Normals are unit length, split at hard edges.
struct PrimitiveMesh {
  struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
  };

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle

  /// Segments around the y axis of the round shapes at the finest detail.
  static constexpr int kSegments = 32;
  /// Rings from a pole to the equator of spheres and capsule caps at the finest detail.
  static constexpr int kCapRings = 8;

  /// Segments around the y axis at a level of detail.
  static int Segments(int detail) { return kSegments >> detail; }

  /// Generates the mesh for `key`.
  static PrimitiveMesh Build(const MeshKey& key);
};

}  // namespace tumble
