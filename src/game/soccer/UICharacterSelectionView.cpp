/*
 * Runs the character page around OnSlotSelected, which is reached through a slot's Selected event
 * after a tap, for the saved character in OnFirstActivation and again after a watched video. It
 * replaces the preview, asks the condition afresh and passes the entry to the level manager before
 * the check marks are read from the save. The video path runs from TryUnlockCharacterWithAd to
 * AdWatched, and both ends ask CanUnlockWithAd. DestroyPreview also closes that path, since
 * CanUnlockWithAd needs a preview.
 */
#include "game/soccer/UICharacterSelectionView.h"

#include "game/services/AdManager.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SelectionPreview.h"
#include "game/soccer/SelectionStatus.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/soccer/UnlockCondition.h"
#include "game/soccer/UnlockConditionFutureUpdate.h"
#include "game/ui/UIManagerSoccerMode.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "widgets/TextLabel.h"

#include <typeinfo>

namespace tumble {

void UICharacterSelectionView::OnFirstActivation() {
  const SoccerModeData* catalogue = SoccerModeData::Instance();
  slotTaps.clear();
  slotTaps.resize(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    UICharacterSelectionSlot* slot = characters[i].Get();
    if (slot == nullptr) continue;
    if (catalogue != nullptr && i < catalogue->AvailableCharacters.size()) slot->SetData(catalogue->AvailableCharacters[i]);
    // SelectSlot raises Selected at once, so the subscription has to exist before the saved
    // character is highlighted below; otherwise that highlight would bring up no preview and no
    // status.
    slotTaps[i].Set<&UICharacterSelectionView::OnSlotSelected>(*slot, &UICharacterSelectionSlot::Selected, *this);
  }
  if (const SoccerModeSaveData* save = SoccerModeSaveData::Instance()) {
    const int selected = save->GetSelectedCharacterID();
    for (const Ref<UICharacterSelectionSlot>& slot : characters) {
      if (slot && slot->LinkedData().ID() == selected) slot->SelectSlot();
    }
  }
  if (Button* button = watchAdButton.Get()) adTaps.Set<&UICharacterSelectionView::TryUnlockCharacterWithAd>(*button, &Button::Clicked, *this);
  ShowWatchAd(false);
}

void UICharacterSelectionView::OnFrameTick() {
  if (Button* button = watchAdButton.Get()) {
    const AdManager* ads = AdManager::Instance();
    // Follows readiness only; whether the button is visible at all is decided through ShowWatchAd.
    button->interactable = ads != nullptr && ads->IsAnyRewardedVideoReady();
  }
}

void UICharacterSelectionView::OnDisable() { DestroyPreview(); }

void UICharacterSelectionView::OnDestroy() {
  slotTaps.clear();
  DestroyPreview();
}

void UICharacterSelectionView::OnSlotSelected(UICharacterSelectionSlot& slot) {
  DestroyPreview();
  const SoccerModeData::CharacterData& entry = slot.LinkedData();
  if (SceneObject* container = previewContainer.Get()) {
    if (const Template* source = GetEngine().GetResources().Load(entry.PrefabPath())) {
      SceneObject& preview = GetScene().Instantiate(*source, container);
      previewInstance = &preview;
      MakeLifelessFigure(preview);
    }
  }
  const UnlockCondition* condition = entry.Condition();
  TextLabel* status = statusField.Get();
  if (condition != nullptr && condition->IsConditionMet()) {
    if (status != nullptr) status->SetText("");
    ShowWatchAd(false);
    // Only an unlocked character is marked as viewed; a look at its silhouette leaves it to be
    // counted by UIHomeView::NewItemCount once it is unlocked.
    if (SoccerModeSaveData* save = SoccerModeSaveData::Instance()) save->CharacterViewed(entry.ID());
  } else {
    const std::string text = condition != nullptr ? LockedStatusText(*condition, false) : std::string();
    if (status != nullptr) status->SetText(text);
    // An empty text stands for the offer of a video, so the button shows exactly when there is no
    // text for the player.
    ShowWatchAd(text.empty());
    if (SceneObject* preview = previewInstance.Get()) PaintSilhouette(*preview);
  }
  if (UIManagerSoccerMode* ui = UIManagerSoccerMode::Instance()) {
    if (LevelManagerSoccerMode* manager = ui->levelManager.Get()) manager->TrySelectCharacter(entry);
  }
  currentSelection = &slot;
  if (const SoccerModeSaveData* save = SoccerModeSaveData::Instance()) {
    const int selected = save->GetSelectedCharacterID();
    for (const Ref<UICharacterSelectionSlot>& each : characters) {
      if (each) each->ConfirmSelect(each->LinkedData().ID() == selected);
    }
  }
}

bool UICharacterSelectionView::CanUnlockWithAd() const {
  const UICharacterSelectionSlot* slot = currentSelection.Get();
  if (!previewInstance || slot == nullptr) return false;
  const UnlockCondition* condition = slot->LinkedData().Condition();
  // The exact class: a subclass of the future-update condition could be one a video may meet.
  return condition != nullptr && typeid(*condition) != typeid(UnlockConditionFutureUpdate);
}

void UICharacterSelectionView::TryUnlockCharacterWithAd() {
  if (!CanUnlockWithAd()) return;
  if (AdManager* ads = AdManager::Instance()) {
    // The callback may run after this view is gone, so it holds a Ref and calls AdWatched only
    // when that still yields the view.
    ads->TryShowRewardedVideo([view = Ref<UICharacterSelectionView>(this)] {
      if (UICharacterSelectionView* live = view.Get()) live->AdWatched();
    });
  }
}

void UICharacterSelectionView::AdWatched() {
  if (!CanUnlockWithAd()) return;
  UICharacterSelectionSlot& slot = *currentSelection;
  GetEngine().Settings().SetInt(SoccerModeSaveData::AdWatchedKey(slot.LinkedData().ID()), 1);
  // A copy, because LinkedData returns a reference to the slot's own data, which SetData
  // overwrites.
  const SoccerModeData::CharacterData entry = slot.LinkedData();
  // SelectSlot returns at once for the slot that is already highlighted, so the highlight has to
  // go first; only then is Selected raised and OnSlotSelected run with the stored flag.
  slot.UnselectSlot();
  slot.SetData(entry);
  slot.SelectSlot();
  slot.ConfirmSelect(true);
}

void UICharacterSelectionView::DestroyPreview() {
  if (SceneObject* preview = previewInstance.Get()) preview->Destroy();
  previewInstance = {};
}

void UICharacterSelectionView::ShowWatchAd(bool shown) {
  if (Button* button = watchAdButton.Get()) button->Object().SetActive(shown);
}

}  // namespace tumble
