#pragma once

#include "engine/CachedComponent.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tumble {

class CharacterThirdPerson;
class Collider;
class Eatable;
class PhysicsWorld;

/// What every eater does each frame: an overlap query of its eat zone on one layer, then the first
/// collider found that is not its own, carries `TargetTag` and has an edible `Eatable` is eaten and
/// reported. An eater on a character that is not standing (a knocked-down puppet) skips its frame. At most one meal per frame; the others wait for the next frame. The eaters differ only in
/// the zone's shape, the layer and the defaults.
class EaterBase : public Component {
public:
  /// Only colliders whose object carries this tag are eaten.
  std::string TargetTag;
  /// Raised after each meal with this eater's own object and what it ate, inside the frame tick.
  Event<SceneObject&, Eatable&> EatSomething;

protected:
  /// `componentName` names the eater in the log.
  EaterBase(std::string_view componentName, std::string targetTag, std::uint32_t mask)
      : TargetTag(std::move(targetTag)), layerMask(mask), kind(componentName) {}

  /// Without its own collider the eater has no zone: reported, and the eater is switched off.
  void OnFirstActivation() override;
  void OnEnable() override;
  void OnFrameTick() override;

  /// The eater's own collider, never eaten; nullptr while unset or destroyed.
  virtual const Collider* OwnCollider() const = 0;
  /// Runs the eat zone's query through OverlapSphere or OverlapBox; called only while OwnCollider is set.
  virtual int QueryZone(PhysicsWorld& world) = 0;

  /// Colliders on the searched layer overlapping a sphere of `radius` metres at this eater's position, into
  /// the result buffer; returns how many were written.
  int OverlapSphere(PhysicsWorld& world, float radius);
  /// As OverlapSphere, for a box of `halfExtents` metres at this eater's position and world rotation.
  int OverlapBox(PhysicsWorld& world, const glm::vec3& halfExtents);

  /// Bit mask of the searched layer.
  std::uint32_t layerMask = 0;

private:
  static constexpr std::size_t kResultCapacity = 5;
  std::array<Collider*, kResultCapacity> m_Results{};  // the query's buffer, made once with the eater
  std::string_view kind;
  Ref<PhysicsWorld> physics;  // found at enable
  CachedComponent<const CharacterThirdPerson> character;  // asked every frame
};

}  // namespace tumble
