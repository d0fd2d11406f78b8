/*
 * Shows one character entry and keeps the highlight exclusive through the static prevSelectedSlot,
 * which all character slots share. A tap runs SelectSlot, which takes the highlight from the old
 * slot and then raises Selected.
 */
#include "game/soccer/UICharacterSelectionSlot.h"

#include "game/soccer/UnlockCondition.h"

#include "engine/SceneObject.h"

namespace tumble {

void UICharacterSelectionSlot::SetData(const SoccerModeData::CharacterData& characterData) {
  data = characterData;
  if (Image* outline = characterOutlineIcon.Get()) outline->sprite = data.Thumbnail();
  if (Image* icon = characterIcon.Get()) {
    icon->sprite = data.Thumbnail();
    const UnlockCondition* condition = data.Condition();
    // The progress of this moment, not kept up to date: 3 of 10 wins fill 0.3 until SetData runs
    // again.
    icon->fillAmount = condition != nullptr ? condition->GetProgress() : 0.0f;
  }
}

void UICharacterSelectionSlot::SelectSlot() {
  UICharacterSelectionSlot* previous = prevSelectedSlot.Get();
  if (previous == this) return;
  if (previous != nullptr) previous->UnselectSlot();
  // Set before Selected is raised, so a handler that asks Highlighted already gets this slot.
  prevSelectedSlot.Set(*this);
  if (Image* background = bgIcon.Get()) background->sprite = bgSelected;
  Selected.Raise(*this);
}

void UICharacterSelectionSlot::UnselectSlot() {
  if (Image* background = bgIcon.Get()) background->sprite = bgIdle;
  if (prevSelectedSlot.Get() == this) prevSelectedSlot = {};
}

void UICharacterSelectionSlot::ConfirmSelect(bool yes) {
  if (SceneObject* mark = checkedIcon.Get()) mark->SetActive(yes);
}

void UICharacterSelectionSlot::BindButton(Button& button) {
  taps.Set<&UICharacterSelectionSlot::SelectSlot>(button, &Button::Clicked, *this);
}

}  // namespace tumble
