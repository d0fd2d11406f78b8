#include "render/PrimitiveMesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tumble {

namespace {

using Vertex = PrimitiveMesh::Vertex;

// A point of a surface of revolution about y: distance from the axis, height, and the outward normal in
// the (radial, y) plane.
struct ProfilePoint {
  float radius = 0.0f;
  float y = 0.0f;
  glm::vec2 normal{1.0f, 0.0f};
};

// Sweeps one strip of profile points, listed from the bottom of the surface to its top, around y. Rings
// of radius zero (poles, cap centres, the cone's apex) get one vertex per segment with that segment's
// normal, and the triangles they would make degenerate are left out, so the surface stays closed.
void Lathe(PrimitiveMesh& mesh, const ProfilePoint* points, std::size_t count, int segments) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (std::size_t p = 0; p < count; ++p) {
    const ProfilePoint& point = points[p];
    for (int s = 0; s <= segments; ++s) {
      // The seam's last column repeats the first exactly, so welded positions match.
      const float angle =
          s == segments ? 0.0f : glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const float sine = std::sin(angle);
      const float cosine = std::cos(angle);
      const glm::vec3 normal(point.normal.x * sine, point.normal.y, point.normal.x * cosine);
      mesh.vertices.push_back({glm::vec3(point.radius * sine, point.y, point.radius * cosine), glm::normalize(normal)});
    }
  }
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  for (std::size_t p = 0; p + 1 < count; ++p) {
    const std::uint32_t lower = first + static_cast<std::uint32_t>(p) * columns;
    const std::uint32_t upper = lower + columns;
    const bool lowerIsPoint = points[p].radius == 0.0f;
    const bool upperIsPoint = points[p + 1].radius == 0.0f;
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // Angle grows from +z toward +x, which is clockwise seen from above in left-handed axes.
      const std::uint32_t a = lower + s;
      const std::uint32_t b = lower + s + 1;
      const std::uint32_t c = upper + s + 1;
      const std::uint32_t d = upper + s;
      if (!lowerIsPoint) mesh.indices.insert(mesh.indices.end(), {a, b, c});
      if (!upperIsPoint) mesh.indices.insert(mesh.indices.end(), {a, c, d});
    }
  }
}

void AddQuad(PrimitiveMesh& mesh, const glm::vec3& normal, const glm::vec3& corner, const glm::vec3& edgeU,
             const glm::vec3& edgeV) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({corner, normal});
  mesh.vertices.push_back({corner + edgeU, normal});
  mesh.vertices.push_back({corner + edgeU + edgeV, normal});
  mesh.vertices.push_back({corner + edgeV, normal});
  // Order the corners so cross(b - a, c - a) points along the normal.
  if (glm::dot(glm::cross(edgeU, edgeV), normal) > 0.0f) {
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  } else {
    mesh.indices.insert(mesh.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
  }
}

PrimitiveMesh MakeBox() {
  PrimitiveMesh mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 normal(0.0f);
      normal[axis] = side;
      glm::vec3 u(0.0f);
      glm::vec3 v(0.0f);
      u[(axis + 1) % 3] = 1.0f;
      v[(axis + 2) % 3] = 1.0f;
      AddQuad(mesh, normal, normal * 0.5f - u * 0.5f - v * 0.5f, u, v);
    }
  }
  return mesh;
}

PrimitiveMesh MakePlane() {
  PrimitiveMesh mesh;
  AddQuad(mesh, {0.0f, 1.0f, 0.0f}, {-0.5f, 0.0f, -0.5f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  return mesh;
}

// A capsule of radius 0.5 whose straight middle part is `middle` long (0 for a sphere).
PrimitiveMesh MakeCapsule(float middle, int detail) {
  const int rings = PrimitiveMesh::kCapRings >> detail;
  constexpr float kRadius = 0.5f;
  PrimitiveMesh mesh;
  ProfilePoint points[2 * (PrimitiveMesh::kCapRings + 1)];
  std::size_t count = 0;
  for (int half = 0; half < 2; ++half) {
    const float centre = half == 0 ? -0.5f * middle : 0.5f * middle;
    for (int ring = 0; ring <= rings; ++ring) {
      if (half == 1 && ring == 0 && middle == 0.0f) continue;  // a sphere's equator only once
      // Latitude from -90° (bottom pole) to 0 for the lower cap, 0 to 90° for the upper one.
      const float step = static_cast<float>(half == 0 ? ring - rings : ring) / static_cast<float>(rings);
      const float latitude = glm::half_pi<float>() * step;
      const float cosine = std::cos(latitude);
      const bool pole = (half == 0 && ring == 0) || (half == 1 && ring == rings);
      points[count++] = {pole ? 0.0f : kRadius * cosine, centre + kRadius * std::sin(latitude),
                         {cosine, std::sin(latitude)}};
    }
  }
  Lathe(mesh, points, count, PrimitiveMesh::Segments(detail));
  return mesh;
}

PrimitiveMesh MakeCylinder(int detail) {
  PrimitiveMesh mesh;
  const ProfilePoint bottom[] = {{0.0f, -0.5f, {0.0f, -1.0f}}, {0.5f, -0.5f, {0.0f, -1.0f}}};
  const ProfilePoint side[] = {{0.5f, -0.5f, {1.0f, 0.0f}}, {0.5f, 0.5f, {1.0f, 0.0f}}};
  const ProfilePoint top[] = {{0.5f, 0.5f, {0.0f, 1.0f}}, {0.0f, 0.5f, {0.0f, 1.0f}}};
  const int segments = PrimitiveMesh::Segments(detail);
  Lathe(mesh, bottom, 2, segments);
  Lathe(mesh, side, 2, segments);
  Lathe(mesh, top, 2, segments);
  return mesh;
}

PrimitiveMesh MakeCone(int detail) {
  PrimitiveMesh mesh;
  // The side's normal leans up by the slope: (height, radius) for a base radius of 0.5 and height 1.
  const glm::vec2 slope = glm::normalize(glm::vec2(1.0f, 0.5f));
  const ProfilePoint bottom[] = {{0.0f, -0.5f, {0.0f, -1.0f}}, {0.5f, -0.5f, {0.0f, -1.0f}}};
  const ProfilePoint side[] = {{0.5f, -0.5f, slope}, {0.0f, 0.5f, slope}};
  const int segments = PrimitiveMesh::Segments(detail);
  Lathe(mesh, bottom, 2, segments);
  Lathe(mesh, side, 2, segments);
  return mesh;
}

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(const MeshKey& key) {
  const int detail = std::min<int>(key.detail, MeshKey::kDetailLevels - 1);
  switch (key.kind) {
    case MeshKey::Kind::Box: return MakeBox();
    case MeshKey::Kind::Plane: return MakePlane();
    case MeshKey::Kind::Sphere: return MakeCapsule(0.0f, detail);
    case MeshKey::Kind::Capsule: return MakeCapsule(0.5f * key.CapsuleRatio() - 1.0f, detail);
    case MeshKey::Kind::Cylinder: return MakeCylinder(detail);
    case MeshKey::Kind::Cone: return MakeCone(detail);
  }
  return MakeBox();
}

}  // namespace tumble
