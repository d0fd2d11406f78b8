/*
 * Shows a catalogue ball in a slot and moves one shared highlight between slots. A tap runs
 * SelectSlot, which resets the previous slot, takes the highlight and then raises Selected; the
 * check mark is set separately by ConfirmSelect.
 */
#include "game/soccer/UIBallSelectionSlot.h"

#include "game/soccer/UnlockCondition.h"

#include "engine/SceneObject.h"

namespace tumble {

void UIBallSelectionSlot::SetData(const SoccerModeData::BallData& ballData) {
  data = ballData;
  if (Image* outline = ballOutlineIcon.Get()) outline->sprite = data.Thumbnail();
  if (Image* icon = ballIcon.Get()) {
    icon->sprite = data.Thumbnail();
    const UnlockCondition* condition = data.Condition();
    // A ball without a condition shows an empty fill.
    icon->fillAmount = condition != nullptr ? condition->GetProgress() : 0.0f;
  }
}

void UIBallSelectionSlot::SelectSlot() {
  UIBallSelectionSlot* previous = prevSelectedSlot.Get();
  if (previous == this) return;
  if (previous != nullptr) previous->UnselectSlot();
  prevSelectedSlot.Set(*this);
  if (Image* background = bgIcon.Get()) background->sprite = bgSelected;
  // Raised last, so handlers already find this slot through Highlighted().
  Selected.Raise(*this);
}

void UIBallSelectionSlot::UnselectSlot() {
  if (Image* background = bgIcon.Get()) background->sprite = bgIdle;
  // Unselecting a slot that is not highlighted must leave another slot's highlight alone.
  if (prevSelectedSlot.Get() == this) prevSelectedSlot = {};
}

void UIBallSelectionSlot::ConfirmSelect(bool yes) {
  if (SceneObject* mark = checkedIcon.Get()) mark->SetActive(yes);
}

void UIBallSelectionSlot::BindButton(Button& button) {
  taps.Set<&UIBallSelectionSlot::SelectSlot>(button, &Button::Clicked, *this);
}

}  // namespace tumble
