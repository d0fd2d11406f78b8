#include "render/MeshLibrary.h"

#include <algorithm>

namespace tumble {

namespace {

constexpr MeshKey::Kind kFixedKinds[] = {MeshKey::Kind::Box,      MeshKey::Kind::Sphere, MeshKey::Kind::Capsule,
                                         MeshKey::Kind::Cylinder, MeshKey::Kind::Cone,   MeshKey::Kind::Plane};

}  // namespace

MeshLibrary::MeshLibrary() {
  for (MeshKey::Kind kind : kFixedKinds) {
    if (kind == MeshKey::Kind::Capsule) continue;
    const MeshKey key{.kind = kind};
    keys.push_back(key);
    meshes.push_back(PrimitiveMesh::Build(key));
  }
}

std::uint32_t MeshLibrary::Acquire(const MeshKey& key) {
  if (key.kind != MeshKey::Kind::Capsule) {
    for (std::uint32_t id = 0; id < keys.size(); ++id) {
      if (keys[id].kind == key.kind) return id;
    }
  }
  const auto byRatio = [this](std::uint32_t id, std::int32_t ratio) { return keys[id].capsuleRatio < ratio; };
  const auto found = std::lower_bound(capsuleIds.begin(), capsuleIds.end(), key.capsuleRatio, byRatio);
  if (found != capsuleIds.end() && keys[*found] == key) return *found;
  const auto id = static_cast<std::uint32_t>(meshes.size());
  keys.push_back(key);
  meshes.push_back(PrimitiveMesh::Build(key));
  capsuleIds.insert(found, id);
  return id;
}

}  // namespace tumble
