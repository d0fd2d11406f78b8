/*
 * Checks the generated unit meshes, the library that shares them and the size checks on shapes,
 * all on the CPU with no GL context. A key picks a kind, a level of detail and, for capsules, a
 * proportion; the mesh is built from that key and measured against analytic values. The
 * table-driven test covers each kind's geometry, and the cone and capsule tests look at what
 * bounds and volume cannot show. The library test then follows one instance through a sequence of
 * requests, so its steps depend on their order.
 */
#include "render/MeshLibrary.h"
#include "render/PrimitiveMesh.h"
#include "render/Shape.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <ostream>

namespace tumble {
namespace {

constexpr float kPi = glm::pi<float>();

// The ratio is height over radius, so 4 means radius 0.5 and height 2. It is stored as a whole
// number of steps, rounded to the nearest, which lets keys compare exactly.
MeshKey CapsuleKey(float ratio, std::uint8_t detail = 0) {
  return MeshKey{.kind = MeshKey::Kind::Capsule,
                 .detail = detail,
                 .capsuleRatio = static_cast<std::int32_t>(std::lround(ratio * MeshKey::kCapsuleRatioSteps))};
}

MeshKey Round(MeshKey::Kind kind, std::uint8_t detail) { return MeshKey{.kind = kind, .detail = detail}; }

struct MeshCase {
  const char* name;
  MeshKey key;
  // Chooses the final checks: twin edges and volume when true, area alone when false.
  bool closed;
  float volume;           // enclosed (closed shapes) or area (the plane), analytic for the smooth shape
  glm::vec3 halfExtents;  // of the bounding box, centred on the origin
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const MeshCase& c, std::ostream* out) { *out << c.name; }

// A faceted round shape inscribed in the smooth one holds a little less; coarser levels lose more.
constexpr double kLeastVolumeFraction[MeshKey::kDetailLevels] = {0.98, 0.93, 0.75};

class PrimitiveMeshTest : public ::testing::TestWithParam<MeshCase> {};

// Positions rounded to a fine grid, so the copies of a vertex split at a hard edge or a seam count as one.
using Welded = std::array<long, 3>;
// Integers make an exact map key where floats would not: 0.5 becomes 5000, and -0.0 and 0.0 both
// become 0.
Welded Weld(const glm::vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST_P(PrimitiveMeshTest, NormalsWindingBoundsAndVolume) {
  const MeshCase& c = GetParam();
  const PrimitiveMesh mesh = PrimitiveMesh::Build(c.key);
  ASSERT_FALSE(mesh.vertices.empty());
  // Fatal, because the triangle loop below reads indices in threes.
  ASSERT_EQ(mesh.indices.size() % 3, 0u);

  // Starts inside out, so the first vertex replaces both corners.
  glm::vec3 low(1e9f);
  glm::vec3 high(-1e9f);
  for (const PrimitiveMesh::Vertex& vertex : mesh.vertices) {
    EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f);
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(high[axis], c.halfExtents[axis], 1e-5f) << "axis " << axis;
    EXPECT_NEAR(low[axis], -c.halfExtents[axis], 1e-5f) << "axis " << axis;
  }

  // Topology is checked on welded ids: vertices split for their normals have different indices,
  // and by index the edges along a seam would seem to have no neighbour.
  std::map<Welded, int> ids;
  std::map<std::pair<int, int>, int> directedEdges;
  double volume = 0.0;
  double area = 0.0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const PrimitiveMesh::Vertex* corner[3];
    int welded[3];
    for (int k = 0; k < 3; ++k) {
      // Must come before the lookup, which would otherwise read past the vertices.
      ASSERT_LT(mesh.indices[t + k], mesh.vertices.size());
      corner[k] = &mesh.vertices[mesh.indices[t + k]];
      // A new position gets the next number, 0, 1, 2 and so on; for a known one emplace inserts
      // nothing and returns the entry with its earlier number.
      welded[k] = ids.emplace(Weld(corner[k]->position), static_cast<int>(ids.size())).first->second;
    }
    ASSERT_TRUE(welded[0] != welded[1] && welded[1] != welded[2] && welded[0] != welded[2])
        << "degenerate triangle " << t / 3;
    const glm::vec3 a = corner[0]->position;
    const glm::vec3 b = corner[1]->position;
    const glm::vec3 cc = corner[2]->position;
    // Points to the side from which the corners run anticlockwise, and its length is twice the
    // triangle's area.
    const glm::vec3 facing = glm::cross(b - a, cc - a);
    // The winding and the vertex normals tell the same side as outside.
    for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(facing, corner[k]->normal), 0.0f) << "triangle " << t / 3;
    // Signed volume of the tetrahedron from the origin to this triangle. Over a closed surface
    // these add up to the enclosed volume: each face of the unit box gives 1/6, and six give 1.
    // Inward winding would turn the sum negative.
    volume += glm::dot(a, glm::cross(b, cc)) / 6.0;
    area += 0.5 * glm::length(facing);
    // Records the edges 0-1, 1-2 and 2-0 in walking order; a neighbour wound the same way walks
    // the shared edge backwards.
    for (int k = 0; k < 3; ++k) ++directedEdges[{welded[k], welded[(k + 1) % 3]}];
  }

  if (c.closed) {
    // Closed and consistently wound: every edge is walked once each way.
    for (const auto& [edge, count] : directedEdges) {
      // A count of 2 means that two triangles walk the edge in the same direction, so one is
      // flipped or duplicated.
      EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
      const auto reverse = directedEdges.find({edge.second, edge.first});
      EXPECT_TRUE(reverse != directedEdges.end() && reverse->second == 1)
          << "edge " << edge.first << "-" << edge.second << " has no twin";
    }
    // Positive: the surface faces out. Tessellation only loses a little of the smooth volume.
    EXPECT_LE(volume, c.volume * (1.0 + 1e-5));
    // For the coarsest sphere the floor is 0.75 of pi/6, about 0.393.
    EXPECT_GE(volume, c.volume * kLeastVolumeFraction[c.key.detail]);
  } else {
    // The plane's border edges have no twins and it encloses nothing, so its area is compared
    // instead.
    EXPECT_NEAR(area, c.volume, 1e-5);
  }
}

// Round shapes have diameter 1, and all but the capsules height 1: the ball holds pi/6, the
// cylinder pi/4 and the cone a third of that, pi/12. A capsule of ratio 2 has no straight part
// left, so it must measure as a ball.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrimitiveMeshTest,
    ::testing::Values(
        MeshCase{"Box", {.kind = MeshKey::Kind::Box}, true, 1.0f, glm::vec3(0.5f)},
        MeshCase{"Plane", {.kind = MeshKey::Kind::Plane}, false, 1.0f, {0.5f, 0.0f, 0.5f}},
        MeshCase{"Sphere", Round(MeshKey::Kind::Sphere, 0), true, kPi / 6.0f, glm::vec3(0.5f)},
        MeshCase{"SphereMiddle", Round(MeshKey::Kind::Sphere, 1), true, kPi / 6.0f, glm::vec3(0.5f)},
        MeshCase{"SphereCoarse", Round(MeshKey::Kind::Sphere, 2), true, kPi / 6.0f, glm::vec3(0.5f)},
        MeshCase{"Cylinder", Round(MeshKey::Kind::Cylinder, 0), true, kPi / 4.0f, glm::vec3(0.5f)},
        MeshCase{"CylinderCoarse", Round(MeshKey::Kind::Cylinder, 2), true, kPi / 4.0f, glm::vec3(0.5f)},
        MeshCase{"Cone", Round(MeshKey::Kind::Cone, 0), true, kPi / 12.0f, glm::vec3(0.5f)},
        MeshCase{"ConeCoarse", Round(MeshKey::Kind::Cone, 2), true, kPi / 12.0f, glm::vec3(0.5f)},
        // Radius 0.5, height 2: a cylinder of 1 and two half balls.
        MeshCase{"Capsule4", CapsuleKey(4.0f), true, kPi / 4.0f + kPi / 6.0f, {0.5f, 1.0f, 0.5f}},
        MeshCase{"Capsule4Middle", CapsuleKey(4.0f, 1), true, kPi / 4.0f + kPi / 6.0f, {0.5f, 1.0f, 0.5f}},
        MeshCase{"Capsule4Coarse", CapsuleKey(4.0f, 2), true, kPi / 4.0f + kPi / 6.0f, {0.5f, 1.0f, 0.5f}},
        MeshCase{"CapsuleAsSphere", CapsuleKey(2.0f), true, kPi / 6.0f, glm::vec3(0.5f)}),
    [](const ::testing::TestParamInfo<MeshCase>& testInfo) { return std::string(testInfo.param.name); });

// Plain tests can share this name because the parameterised ones are registered under the "Kinds/"
// prefix.
TEST(PrimitiveMeshTest, ConeNormalsFollowTheSlopeAndApexIsUp) {
  const PrimitiveMesh mesh = PrimitiveMesh::Build({.kind = MeshKey::Kind::Cone});
  // The side falls from radius 0 at the top to 0.5 over a height of 1, so it runs along (0, 1,
  // -0.5), which is perpendicular to (0, 0.5, 1).
  const glm::vec3 slope = glm::normalize(glm::vec3(0.0f, 0.5f, 1.0f));  // the side's normal at +z
  bool sawApex = false;
  for (const PrimitiveMesh::Vertex& vertex : mesh.vertices) {
    if (vertex.position.y > 0.4999f) {
      sawApex = true;
      EXPECT_NEAR(glm::length(glm::vec2(vertex.position.x, vertex.position.z)), 0.0f, 1e-6f);
    }
    // Picks the side's vertices at +z, the one direction where the expected normal is known; the
    // upward normal rules out the base, which faces down.
    if (vertex.position.y < 0.0f && vertex.normal.y > 0.0f && vertex.position.z > 0.0f &&
        std::abs(vertex.position.x) < 1e-6f) {
      EXPECT_NEAR(glm::dot(vertex.normal, slope), 1.0f, 1e-5f);
    }
  }
  EXPECT_TRUE(sawApex);
}

// Capsules of any proportions: the caps drawn are half balls of the asked radius, the length is right
// within the quantisation, and the sides are at the radius.
TEST(PrimitiveMeshTest, CapsuleCapsStayRoundAtAnyProportions) {
  struct Case {
    float radius;
    float height;
  };
  // Includes a height below the diameter (0.2 and 0.3) and one barely above it (0.03 and 0.0601).
  const Case cases[] = {{0.1f, 0.5f}, {0.05f, 0.3333f}, {0.08f, 1.9f}, {0.5f, 7.77f}, {0.2f, 0.3f}, {0.03f, 0.0601f}};
  for (const Case& c : cases) {
   for (int level = 0; level < MeshKey::kDetailLevels; ++level) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " height " << c.height << " detail " << level);
    const Shape shape = Shape::Capsule(c.radius, c.height);
    const PrimitiveMesh mesh = PrimitiveMesh::Build(shape.Key().AtDetail(level));
    const glm::mat4 toLocal = shape.UnitToLocal();
    // A capsule is never shorter than its two caps: radius 0.2 with height 0.3 comes out 0.4 tall.
    const float expectedHeight = std::max(c.height, 2.0f * c.radius);
    float top = -1e9f;
    float bottom = 1e9f;
    for (const PrimitiveMesh::Vertex& vertex : mesh.vertices) {
      const glm::vec3 p(toLocal * glm::vec4(vertex.position, 1.0f));
      top = std::max(top, p.y);
      bottom = std::min(bottom, p.y);
    }
    EXPECT_NEAR(top, -bottom, 1e-5f);
    // The rounded ratio is multiplied by the radius, so the allowed error grows with it: about
    // 0.0078 for radius 0.5.
    EXPECT_NEAR(top - bottom, expectedHeight, c.radius / 64.0f + 1e-5f);
    // Taken from the measured top and not the asked height, so that the rounding of the length
    // does not count against the roundness of the caps.
    const float capCentre = top - c.radius;
    for (const PrimitiveMesh::Vertex& vertex : mesh.vertices) {
      const glm::vec3 p(toLocal * glm::vec4(vertex.position, 1.0f));
      if (std::abs(p.y) >= capCentre) {
        // Takes the cap on the vertex's own side: with the centres at 0.15 and -0.15, a vertex at
        // y = -0.2 is measured from -0.15.
        const glm::vec3 centre(0.0f, std::copysign(capCentre, p.y), 0.0f);
        EXPECT_NEAR(glm::length(p - centre), c.radius, 1e-4f * c.radius + 1e-6f);
      } else {
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), c.radius, 1e-4f * c.radius + 1e-6f);
      }
    }
   }
  }
}

TEST(MeshLibraryTest, OneMeshPerKeyCapsulesByProportion) {
  MeshLibrary library;
  // Later counts are compared with this one, so the test does not depend on how many meshes a new
  // library holds.
  const std::uint32_t fixed = library.Count();
  const std::uint32_t sphere = library.Acquire(Shape::Sphere(3.0f).Key());
  EXPECT_EQ(library.Acquire(Shape::Sphere(0.1f).Key()), sphere);
  EXPECT_EQ(library.Key(sphere).kind, MeshKey::Kind::Sphere);
  // The sphere was there from the start, so asking for it added nothing.
  EXPECT_EQ(library.Count(), fixed);

  // Same proportions share a mesh whatever their size; other proportions get their own.
  const std::uint32_t slim = library.Acquire(Shape::Capsule(0.1f, 0.6f).Key());
  // Both have ratio 6, as 0.6 / 0.1 and 3.0 / 0.5; the stout pair below has ratio 3.
  EXPECT_EQ(library.Acquire(Shape::Capsule(0.5f, 3.0f).Key()), slim);
  const std::uint32_t stout = library.Acquire(Shape::Capsule(0.1f, 0.3f).Key());
  EXPECT_NE(stout, slim);
  EXPECT_EQ(library.Acquire(Shape::Capsule(0.2f, 0.6f).Key()), stout);
  // Asked again after another capsule was added: the earlier number still stands.
  EXPECT_EQ(library.Acquire(Shape::Capsule(0.1f, 0.6f).Key()), slim);
  // Two new proportions, each bringing all its levels at the first request, though only the finest
  // was asked for.
  EXPECT_EQ(library.Count(), fixed + 2 * MeshKey::kDetailLevels);

  // Levels of detail are meshes of their own, except for boxes, which have one.
  const std::uint32_t slimCoarse = library.Acquire(Shape::Capsule(0.1f, 0.6f).Key().AtDetail(2));
  EXPECT_NE(slimCoarse, slim);
  EXPECT_EQ(library.Key(slimCoarse).detail, 2);
  EXPECT_EQ(library.Acquire(Shape::Capsule(0.1f, 0.6f).Key().AtDetail(2)), slimCoarse);
  EXPECT_NE(library.Acquire(Shape::Sphere(1.0f).Key().AtDetail(1)), sphere);
  // Each level knows the next coarser one, down to the coarsest, which is its own.
  const std::uint32_t slimMiddle = library.Coarser(slim);
  EXPECT_EQ(library.Key(slimMiddle), Shape::Capsule(0.1f, 0.6f).Key().AtDetail(1));
  EXPECT_EQ(library.Coarser(slimMiddle), slimCoarse);
  EXPECT_EQ(library.Coarser(slimCoarse), slimCoarse);
  EXPECT_EQ(library.Key(library.Coarser(sphere)), Shape::Sphere(1.0f).Key().AtDetail(1));
  const std::uint32_t box = library.Acquire(Shape::Box(glm::vec3(1.0f)).Key());
  EXPECT_EQ(library.Coarser(box), box);
  // A box key with a detail set by hand still leads to the single box mesh.
  EXPECT_EQ(library.Acquire(MeshKey{.kind = MeshKey::Kind::Box, .detail = 2}), box);
  EXPECT_LT(PrimitiveMesh::Build(library.Key(slimCoarse)).vertices.size(), library.Mesh(slim).vertices.size() / 4);
}

TEST(ShapeTest, InvalidSizesAreRecognised) {
  // One bad dimension is enough, whether zero, negative, NaN or infinite.
  const Shape invalid[] = {Shape::Box({1.0f, 0.0f, 1.0f}), Shape::Sphere(-1.0f), Shape::Capsule(0.1f, NAN),
                           Shape::Cylinder(0.0f, 1.0f), Shape::Cone(1.0f, INFINITY), Shape::Plane(0.0f, 2.0f)};
  for (const Shape& shape : invalid) EXPECT_FALSE(shape.IsValid()) << static_cast<int>(shape.kind);
  // The capsule shorter than its diameter counts as valid, in line with the height clamp expected
  // above.
  const Shape valid[] = {Shape::Box({1.0f, 2.0f, 3.0f}), Shape::Sphere(0.1f), Shape::Capsule(0.1f, 0.05f),
                         Shape::Cylinder(1.0f, 1.0f), Shape::Cone(1.0f, 2.0f), Shape::Plane(3.0f, 2.0f)};
  for (const Shape& shape : valid) EXPECT_TRUE(shape.IsValid()) << static_cast<int>(shape.kind);
}

}  // namespace
}  // namespace tumble
