#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tumble {

/// Which generated mesh draws a shape. Every kind but the capsule has one unit mesh that the instance
/// matrix scales; capsules get one mesh per quantised height-to-radius ratio so their caps stay round.
/// Round kinds come in a few levels of detail, picked per frame by their size on the screen.
struct MeshKey {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Plane } kind = Kind::Box;
  /// Round kinds only: 0 is the finest; each level halves the segments around and the rings of the caps.
  std::uint8_t detail = 0;
  /// Capsules only: end-to-end height over radius, in steps of 1 / kCapsuleRatioSteps, at least 2.
  std::int32_t capsuleRatio = 0;

  /// Steps per unit of a capsule's height-to-radius ratio.
  static constexpr int kCapsuleRatioSteps = 32;
  /// Levels of detail of the round kinds.
  static constexpr int kDetailLevels = 3;

  /// The ratio this key stands for (at least 2: a sphere).
  float CapsuleRatio() const { return static_cast<float>(capsuleRatio) / static_cast<float>(kCapsuleRatioSteps); }
  /// Boxes and planes have one level only.
  bool IsRound() const { return kind != Kind::Box && kind != Kind::Plane; }
  /// This key at level `level` (unchanged for boxes and planes).
  MeshKey AtDetail(int level) const {
    MeshKey key = *this;
    if (IsRound()) key.detail = static_cast<std::uint8_t>(level);
    return key;
  }

  bool operator==(const MeshKey&) const = default;
};

/// One primitive, in metres, centred on its local origin (the cone halfway up its height).
struct Shape {
  using Kind = MeshKey::Kind;

  Kind kind = Kind::Box;
  glm::vec3 size{1.0f};  ///< box: edge lengths; plane: x and z (y unused)
  float radius = 0.5f;   ///< sphere, capsule, cylinder, cone (at its base)
  float height = 1.0f;   ///< capsule (end to end, caps included, along y), cylinder, cone (base to apex, +y)

  static Shape Box(const glm::vec3& size);
  static Shape Sphere(float radius);
  /// A height below twice the radius makes a sphere.
  static Shape Capsule(float radius, float height);
  static Shape Cylinder(float radius, float height);
  /// Apex up (+y), base down.
  static Shape Cone(float radius, float height);
  /// A one-sided square facing +y, `sizeX` by `sizeZ`.
  static Shape Plane(float sizeX, float sizeZ);

  /// Every measure the kind uses is finite and above zero.
  bool IsValid() const;
  /// The generated mesh that draws this shape, at the finest detail.
  MeshKey Key() const;
  /// Maps the key's unit mesh onto this shape in its local space. A capsule is scaled uniformly, so its
  /// caps stay round and its height is off by at most radius / 64; past a ratio of kMaxUniformCapsuleRatio
  /// it is stretched along y instead.
  glm::mat4 UnitToLocal() const;

  /// Longest capsule (height over radius) drawn from a mesh of its own.
  static constexpr float kMaxUniformCapsuleRatio = 256.0f;

  bool operator==(const Shape&) const = default;
};

}  // namespace tumble
