#pragma once

#include "game/soccer/UIBallSelectionSlot.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

#include <vector>

namespace tumble {

class TextLabel;

/// The ball page: one slot per catalogue ball. Tapping a slot shows the ball turning slowly as a 3D
/// preview (a black silhouette while locked), its status, a watch-ad button when a video unlocks it, and
/// selects an unlocked ball for the next match; the check mark follows the stored selection.
class UIBallSelectionView : public Component {
public:
  /// Local height (metres) of the preview in its container, and its turns per second.
  static constexpr float kPreviewHeight = 1.23f;
  static constexpr float kPreviewSpin = 0.1f;

  /// The slots in catalogue order: slot i shows ball i.
  std::vector<Ref<UIBallSelectionSlot>> balls;
  /// Status of the highlighted ball.
  Ref<TextLabel> statusField;
  /// Parent of the 3D preview.
  Ref<SceneObject> previewContainer;
  /// Offers a rewarded video for the highlighted locked ball; interactable while one is ready.
  Ref<Button> watchAdButton;

  /// Asks for a rewarded video for the highlighted ball when a video can unlock it; the watch-ad button's.
  void TryUnlockCharacterWithAd();
  /// The current preview, or nullptr.
  SceneObject* Preview() const { return previewInstance.Get(); }

protected:
  /// Fills the slots, highlights the saved ball and hides the watch-ad button.
  void OnFirstActivation() override;
  void OnFrameTick() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  void OnSlotSelected(UIBallSelectionSlot& slot);
  void AdWatched();
  /// The guards of the watch-ad flow: a preview, a highlighted slot, and a condition a video may meet.
  bool CanUnlockWithAd() const;
  void DestroyPreview();
  void ShowWatchAd(bool shown);

  Ref<SceneObject> previewInstance;
  Ref<UIBallSelectionSlot> currentSelection;
  std::vector<Subscription<UIBallSelectionSlot, UIBallSelectionSlot&>> slotTaps;
  Subscription<Button> adTaps;
};

}  // namespace tumble
