#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

#include <vector>

namespace tumble {

class Movement;

/// One mover in a formation and where it should be this frame.
class FormationMember {
public:
  explicit FormationMember(::tumble::Movement& mover);

  ::tumble::Movement* Movement() const { return movement.Get(); }
  glm::vec3 TargetPosition() const { return targetPosition; }
  void SetTargetPosition(const glm::vec3& value) { targetPosition = value; }
  /// The target becomes where the member stands, and its mover turns to its recorded heading.
  void ResetTargetPosition();
  /// Takes its place `gap` behind `prevMemeber`'s target along that member's recorded heading, faces it,
  /// and moves there.
  void Follow(const FormationMember& prevMemeber, float gap);

private:
  Ref<::tumble::Movement> movement;
  glm::vec3 targetPosition{0.0f};
};

/// Keeps a single file of movers like the cars of a train: the first leads and is steered by others; each
/// later one follows the one before it at a fixed gap, every frame.
class FormationKeeper : public Component {
public:
  explicit FormationKeeper(float spacing = 1.0f) : gap(spacing) {}

  const std::vector<FormationMember>& Members() const { return members; }
  float Gap() const { return gap; }
  /// Joins `memberToAdd` at the tail; an object without a mover is refused with a warning.
  void AddMember(SceneObject& memberToAdd);
  /// Takes `memberToRemove` out of the line and stops it; the one behind closes up next frame.
  void RemoveMember(const SceneObject& memberToRemove);
  /// Where a new member should stand: one gap behind the tail along its heading (zero with no members).
  glm::vec3 GetNextEmptyPosition() const;
  /// The first member, or nullptr.
  const FormationMember* GetLead() const { return members.empty() ? nullptr : &members.front(); }

protected:
  void OnFrameTick() override;

private:
  std::vector<FormationMember> members;
  const float gap;
};

}  // namespace tumble
