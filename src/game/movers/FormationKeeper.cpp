/*
 * Runs a line of movers from front to back each frame. The lead's target is reset to where it
 * stands, then each follower derives its own target from the one ahead and sends its mover there.
 * Members refer to movers they do not own, so vanished ones are dropped before the line is walked.
 */
#include "game/movers/FormationKeeper.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/movers/Movement.h"

#include <algorithm>

namespace tumble {

FormationMember::FormationMember(::tumble::Movement& mover) : movement(&mover) { ResetTargetPosition(); }

void FormationMember::ResetTargetPosition() {
  ::tumble::Movement* mover = movement.Get();
  if (mover == nullptr) return;
  targetPosition = mover->Object().Position();
  mover->SyncFacing();
}

void FormationMember::Follow(const FormationMember& prevMemeber, float gap) {
  ::tumble::Movement* mover = movement.Get();
  const ::tumble::Movement* leader = prevMemeber.movement.Get();
  if (mover == nullptr || leader == nullptr) return;
  // Behind the predecessor's target, not its body: the line bends where the leader turned.
  targetPosition = prevMemeber.targetPosition - leader->GetDirectionVector() * gap;
  // It faces the leader's actual position, though it moves to the slot behind the leader's target.
  mover->SetFacing(leader->Object().Position() - mover->Object().Position());
  mover->MoveTo(targetPosition);
}

void FormationKeeper::AddMember(SceneObject& memberToAdd) {
  auto* mover = memberToAdd.GetComponent<Movement>();
  if (mover == nullptr) {
    Log::Warning("Member added in formation group without movement component");
    return;
  }
  members.emplace_back(*mover);
}

void FormationKeeper::RemoveMember(const SceneObject& memberToRemove) {
  const auto found = std::find_if(members.begin(), members.end(), [&](const FormationMember& member) {
    // The null test comes first because a member's mover can vanish between two frame ticks.
    return member.Movement() != nullptr && &member.Movement()->Object() == &memberToRemove;
  });
  if (found == members.end()) return;
  // Stopped before the erase, which destroys the entry that leads to the mover.
  found->Movement()->Stop();
  members.erase(found);
}

glm::vec3 FormationKeeper::GetNextEmptyPosition() const {
  if (members.empty() || members.back().Movement() == nullptr) return glm::vec3(0.0f);
  const Movement& tail = *members.back().Movement();
  return tail.Object().Position() - tail.GetDirectionVector() * gap;
}

void FormationKeeper::OnFrameTick() {
  // A member whose object went away leaves the line; the one behind it closes up.
  std::erase_if(members, [](const FormationMember& member) { return member.Movement() == nullptr; });
  if (members.empty()) return;
  members.front().ResetTargetPosition();
  // Order matters, since each target builds on the one just computed: with a gap of 1 and a lead
  // at z = 10, all heading along +z, the next targets are 9 and 8.
  for (std::size_t i = 1; i < members.size(); ++i) members[i].Follow(members[i - 1], gap);
}

}  // namespace tumble
