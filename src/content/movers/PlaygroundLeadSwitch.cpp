/*
 * Swaps which of three movers heads a formation of chicks. The first activation and the digit keys
 * both end in Select, which hands the place and heading of the old lead to the new one, rebuilds
 * the member list, then redirects the touch controller and rewrites the label.
 */
#include "content/movers/PlaygroundLeadSwitch.h"

#include "engine/Input.h"
#include "engine/Key.h"
#include "engine/SceneObject.h"
#include "game/movers/FormationKeeper.h"
#include "game/movers/Movement.h"
#include "game/movers/ScreenTouchController.h"
#include "widgets/TextLabel.h"

#include <string>

namespace tumble {

namespace {

constexpr const char* kLeadNames[] = {"straight", "bursts", "drifting"};
constexpr Key kLeadKeys[] = {Key::Digit1, Key::Digit2, Key::Digit3};

std::string LabelText(int selected) {
  std::string text;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) text += "     ";
    const bool chosen = i == selected;
    text += chosen ? "<color=#FFC72E>" : "<color=#FFFFFF>";
    text += std::to_string(i + 1) + "  " + kLeadNames[i];
    text += "</color>";
  }
  return text + "\n<color=#FFFFFF>tap or click the floor: the file follows its lead</color>";
}

}  // namespace

void PlaygroundLeadSwitch::OnFirstActivation() { Select(selected); }

void PlaygroundLeadSwitch::OnFrameTick() {
  for (int i = 0; i < 3; ++i) {
    if (GetInput().GetKeyDown(kLeadKeys[i]) && i != selected) Select(i);
  }
}

// Without a keeper or the wanted mover nothing changes, `selected` included, so the same key can
// try again later.
void PlaygroundLeadSwitch::Select(int index) {
  FormationKeeper* keeper = formation.Get();
  Movement* next = leads[static_cast<std::size_t>(index)].Get();
  if (keeper == nullptr || next == nullptr) return;
  // The new lead takes the old one's place (at its own height) and heading; the file joins up behind it.
  const FormationMember* lead = keeper->GetLead();
  if (Movement* old = lead != nullptr ? lead->Movement() : nullptr; old != nullptr && old != next) {
    const glm::vec3 at = old->Object().Position();
    next->Object().SetPosition({at.x, next->Object().Position().y, at.z});
    next->SetFacing(old->GetDirectionVector());
    keeper->RemoveMember(old->Object());
    old->Object().SetActive(false);
  }
  next->Object().SetActive(true);
  // The followers leave and come back so that the lead is added first and they follow in file
  // order.
  for (const Ref<SceneObject>& follower : file) {
    if (const SceneObject* chick = follower.Get()) keeper->RemoveMember(*chick);
  }
  // Taken out first because it may already be a member, as when the current lead is selected
  // again.
  keeper->RemoveMember(next->Object());
  keeper->AddMember(next->Object());
  for (const Ref<SceneObject>& follower : file) {
    if (SceneObject* chick = follower.Get()) keeper->AddMember(*chick);
  }
  if (ScreenTouchController* controller = touch.Get()) controller->SetMovement(next);
  // Set once the swap is done, since the key check compares against it.
  selected = index;
  if (TextLabel* text = label.Get()) text->SetText(LabelText(selected));
}

}  // namespace tumble
