/*
 * Runs the ball page from the slots' Selected events. OnFirstActivation fills and subscribes the
 * slots and then highlights the saved ball; OnSlotSelected rebuilds the preview, the status and
 * the watch-ad button and passes the ball to the level manager. A watched video stores a flag,
 * then refills the slot and selects it again. The video path depends on previewInstance and
 * currentSelection, which are checked both when the video is asked for and when the reward
 * arrives.
 */
#include "game/soccer/UIBallSelectionView.h"

#include "game/movers/Spinner.h"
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

void UIBallSelectionView::OnFirstActivation() {
  const SoccerModeData* catalogue = SoccerModeData::Instance();
  slotTaps.clear();
  slotTaps.resize(balls.size());
  for (std::size_t i = 0; i < balls.size(); ++i) {
    UIBallSelectionSlot* slot = balls[i].Get();
    if (slot == nullptr) continue;
    // Slots beyond the end of the catalogue keep the data they have: with 12 slots and 10 balls,
    // slots 10 and 11 are not filled here, though their taps are still subscribed.
    if (catalogue != nullptr && i < catalogue->AvailalbleBalls.size()) slot->SetData(catalogue->AvailalbleBalls[i]);
    // Subscribed before the saved ball is selected below, so that a Selected event raised there
    // reaches OnSlotSelected too.
    slotTaps[i].Set<&UIBallSelectionView::OnSlotSelected>(*slot, &UIBallSelectionSlot::Selected, *this);
  }
  if (const SoccerModeSaveData* save = SoccerModeSaveData::Instance()) {
    const int selected = save->GetSelectedBallID();
    for (const Ref<UIBallSelectionSlot>& slot : balls) {
      if (slot && slot->LinkedData().ID() == selected) slot->SelectSlot();
    }
  }
  if (Button* button = watchAdButton.Get()) adTaps.Set<&UIBallSelectionView::TryUnlockCharacterWithAd>(*button, &Button::Clicked, *this);
  // Comes last, so that it overrides a button shown by OnSlotSelected during the steps above.
  ShowWatchAd(false);
}

void UIBallSelectionView::OnFrameTick() {
  if (Button* button = watchAdButton.Get()) {
    const AdManager* ads = AdManager::Instance();
    button->interactable = ads != nullptr && ads->IsAnyRewardedVideoReady();
  }
}

void UIBallSelectionView::OnDisable() { DestroyPreview(); }

void UIBallSelectionView::OnDestroy() {
  slotTaps.clear();
  DestroyPreview();
}

void UIBallSelectionView::OnSlotSelected(UIBallSelectionSlot& slot) {
  DestroyPreview();
  const SoccerModeData::BallData& entry = slot.LinkedData();
  if (SceneObject* container = previewContainer.Get()) {
    if (const Template* source = GetEngine().GetResources().Load(entry.PrefabPath())) {
      SceneObject& preview = GetScene().Instantiate(*source, container);
      previewInstance = &preview;
      // Only the height is replaced; x and z stay as the instantiated template has them.
      glm::vec3 at = preview.LocalPosition();
      at.y = kPreviewHeight;
      preview.SetLocalPosition(at);
      preview.AddComponent<Spinner>().Speed = kPreviewSpin;
      KeepPreviewOutOfPlay(preview);
    }
  }
  const UnlockCondition* condition = entry.Condition();
  TextLabel* status = statusField.Get();
  if (condition != nullptr && condition->IsConditionMet()) {
    if (status != nullptr) status->SetText("");
    ShowWatchAd(false);
    if (SoccerModeSaveData* save = SoccerModeSaveData::Instance()) save->BallViewed(entry.ID());
  } else {
    const std::string text = condition != nullptr ? LockedStatusText(*condition, true) : std::string();
    if (status != nullptr) status->SetText(text);
    ShowWatchAd(text.empty());
    if (SceneObject* preview = previewInstance.Get()) PaintSilhouette(*preview);
  }
  if (UIManagerSoccerMode* ui = UIManagerSoccerMode::Instance()) {
    // Locked entries are passed on as well; nothing is filtered here. The check marks further down
    // are read from the save after this call, so they follow what is stored by then, not the tap.
    if (LevelManagerSoccerMode* manager = ui->levelManager.Get()) manager->TrySelectBall(entry);
  }
  currentSelection = &slot;
  if (const SoccerModeSaveData* save = SoccerModeSaveData::Instance()) {
    const int selected = save->GetSelectedBallID();
    for (const Ref<UIBallSelectionSlot>& each : balls) {
      if (each) each->ConfirmSelect(each->LinkedData().ID() == selected);
    }
  }
}

bool UIBallSelectionView::CanUnlockWithAd() const {
  const UIBallSelectionSlot* slot = currentSelection.Get();
  if (!previewInstance || slot == nullptr) return false;
  const UnlockCondition* condition = slot->LinkedData().Condition();
  // The exact class: a subclass of the future-update condition could be one a video may meet.
  return condition != nullptr && typeid(*condition) != typeid(UnlockConditionFutureUpdate);
}

void UIBallSelectionView::TryUnlockCharacterWithAd() {
  if (!CanUnlockWithAd()) return;
  if (AdManager* ads = AdManager::Instance()) {
    ads->TryShowRewardedVideo([view = Ref<UIBallSelectionView>(this)] {
      if (UIBallSelectionView* live = view.Get()) live->AdWatched();
    });
  }
}

void UIBallSelectionView::AdWatched() {
  // Checked again because the page may have been hidden or another slot tapped since the video was
  // asked for.
  if (!CanUnlockWithAd()) return;
  UIBallSelectionSlot& slot = *currentSelection;
  // Written before the slot is selected again, because the condition is asked afresh and must
  // already find the key.
  GetEngine().Settings().SetInt(SoccerModeSaveData::AdWatchedKey(slot.LinkedData().ID()), 1);
  const SoccerModeData::BallData entry = slot.LinkedData();
  slot.UnselectSlot();
  slot.SetData(entry);
  slot.SelectSlot();
  slot.ConfirmSelect(true);
}

void UIBallSelectionView::DestroyPreview() {
  if (SceneObject* preview = previewInstance.Get()) preview->Destroy();
  // Clearing the Ref makes a second call, such as OnDestroy after OnDisable, do nothing, and makes
  // CanUnlockWithAd answer false.
  previewInstance = {};
}

void UIBallSelectionView::ShowWatchAd(bool shown) {
  if (Button* button = watchAdButton.Get()) button->Object().SetActive(shown);
}

}  // namespace tumble
