/*
 * Builds each primitive mesh once and hands out a dense id that indexes four parallel arrays:
 * mesh, key, half extents and coarser id. The constructor fills the low ids with every non-capsule
 * kind, which a short linear scan finds again. Capsules vary by ratio, so they are made on demand
 * and found through a separately sorted id list. Both paths end in Make, which needs the coarser
 * mesh to exist already.
 */
#include "render/MeshLibrary.h"

#include <glm/common.hpp>

#include <algorithm>

namespace tumble {

namespace {

constexpr MeshKey::Kind kFixedKinds[] = {MeshKey::Kind::Box,      MeshKey::Kind::Sphere, MeshKey::Kind::Capsule,
                                         MeshKey::Kind::Cylinder, MeshKey::Kind::Cone,   MeshKey::Kind::Plane};

// Make's coarser id for a mesh that is its own coarsest level.
constexpr std::uint32_t kItself = 0xFFFFFFFFu;

}  // namespace

MeshLibrary::MeshLibrary() {
  for (MeshKey::Kind kind : kFixedKinds) {
    if (kind == MeshKey::Kind::Capsule) continue;
    const MeshKey key{.kind = kind};
    // Coarsest first, so each level's coarser neighbour exists when it is made.
    std::uint32_t coarserId = kItself;
    for (int level = key.IsRound() ? MeshKey::kDetailLevels - 1 : 0; level >= 0; --level) {
      coarserId = Make(key.AtDetail(level), coarserId);
    }
  }
  fixedCount = Count();
}

// Must push to all four arrays on each call, since one id indexes them all.
std::uint32_t MeshLibrary::Make(const MeshKey& key, std::uint32_t coarserId) {
  const auto id = static_cast<std::uint32_t>(meshes.size());
  keys.push_back(key);
  const PrimitiveMesh& mesh = meshes.emplace_back(PrimitiveMesh::Build(key));
  glm::vec3 extent(0.0f);
  for (const PrimitiveMesh::Vertex& vertex : mesh.vertices) extent = glm::max(extent, glm::abs(vertex.position));
  halfExtents.push_back(extent);
  coarser.push_back(coarserId == kItself ? id : coarserId);
  return id;
}

std::uint32_t MeshLibrary::Acquire(const MeshKey& wanted) {
  MeshKey key = wanted;
  if (!key.IsRound()) key.detail = 0;
  // Clamping here means an oversized detail finds the coarsest mesh rather than adding a
  // duplicate.
  key.detail = std::min<std::uint8_t>(key.detail, MeshKey::kDetailLevels - 1);
  if (key.kind != MeshKey::Kind::Capsule) {
    for (std::uint32_t id = 0; id < fixedCount; ++id) {
      if (keys[id].kind == key.kind && keys[id].detail == key.detail) return id;
    }
  }
  const auto before = [this](std::uint32_t id, const MeshKey& other) {
    const MeshKey& mine = keys[id];
    return mine.capsuleRatio != other.capsuleRatio ? mine.capsuleRatio < other.capsuleRatio : mine.detail < other.detail;
  };
  const auto found = std::lower_bound(capsuleIds.begin(), capsuleIds.end(), key, before);
  if (found != capsuleIds.end() && keys[*found] == key) return *found;
  // A new proportion or level: its coarser level first (found or made).
  std::uint32_t coarserId = kItself;
  // The recursion ends at the coarsest level, whose mesh then names itself as its coarser one.
  if (key.detail + 1 < MeshKey::kDetailLevels) {
    MeshKey next = key;
    ++next.detail;
    coarserId = Acquire(next);
  }
  const std::uint32_t id = Make(key, coarserId);
  // Searched again because the recursive Acquire may have inserted into capsuleIds, leaving
  // `found` invalid.
  capsuleIds.insert(std::lower_bound(capsuleIds.begin(), capsuleIds.end(), key, before), id);
  return id;
}

}  // namespace tumble
