#pragma once

#include "render/PrimitiveMesh.h"
#include "render/Shape.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tumble {

/// The generated meshes, each made once per key and kept for the library's life. Ids are dense, starting
/// at 0, and never reused, so a backend can upload mesh `id` the first time it sees it.
class MeshLibrary {
public:
  /// Makes the unit meshes of every kind but the capsule, at every level of detail.
  MeshLibrary();

  /// The id of `key`'s mesh, generating it (and its coarser levels) on first use, which allocates; a known
  /// key does not. Detail beyond the coarsest level reads as the coarsest; boxes and planes have detail 0
  /// only.
  std::uint32_t Acquire(const MeshKey& key);
  /// The mesh with an id from Acquire.
  const PrimitiveMesh& Mesh(std::uint32_t id) const { return meshes[id]; }
  const MeshKey& Key(std::uint32_t id) const { return keys[id]; }
  /// Half the size of the axis-aligned box around the mesh's origin that holds every vertex of it.
  const glm::vec3& HalfExtents(std::uint32_t id) const { return halfExtents[id]; }
  /// The id of the same shape one level of detail coarser (itself at the coarsest level, and for boxes
  /// and planes); made together with `id`.
  std::uint32_t Coarser(std::uint32_t id) const { return coarser[id]; }
  /// Meshes generated so far; ids run from 0 to Count() - 1.
  std::uint32_t Count() const { return static_cast<std::uint32_t>(meshes.size()); }

private:
  std::uint32_t Make(const MeshKey& key, std::uint32_t coarserId);

  std::vector<PrimitiveMesh> meshes;
  std::vector<MeshKey> keys;               // by id
  std::vector<glm::vec3> halfExtents;      // by id
  std::vector<std::uint32_t> coarser;      // by id
  std::uint32_t fixedCount = 0;            // ids below this are the non-capsule kinds
  std::vector<std::uint32_t> capsuleIds;   // sorted by ratio, then detail, for a binary search
};

}  // namespace tumble
