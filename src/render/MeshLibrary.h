#pragma once

#include "render/PrimitiveMesh.h"
#include "render/Shape.h"

#include <cstdint>
#include <vector>

namespace tumble {

/// The generated meshes, each made once per key and kept for the library's life. Ids are dense, starting
/// at 0, and never reused, so a backend can upload mesh `id` the first time it sees it.
class MeshLibrary {
public:
  /// Makes the unit meshes of every kind but the capsule.
  MeshLibrary();

  /// The id of `key`'s mesh, generating it on first use (which allocates; a known key does not).
  std::uint32_t Acquire(const MeshKey& key);
  /// The mesh with an id from Acquire.
  const PrimitiveMesh& Mesh(std::uint32_t id) const { return meshes[id]; }
  const MeshKey& Key(std::uint32_t id) const { return keys[id]; }
  /// Meshes generated so far; ids run from 0 to Count() - 1.
  std::uint32_t Count() const { return static_cast<std::uint32_t>(meshes.size()); }

private:
  std::vector<PrimitiveMesh> meshes;
  std::vector<MeshKey> keys;               // by id
  std::vector<std::uint32_t> capsuleIds;   // sorted by ratio, for a binary search
};

}  // namespace tumble
