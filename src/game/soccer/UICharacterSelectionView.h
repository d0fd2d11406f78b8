#pragma once

#include "game/soccer/UICharacterSelectionSlot.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

#include <vector>

namespace tumble {

class TextLabel;

/// The character page: one slot per catalogue character. Tapping a slot shows the character as a 3D
/// preview playing its custom action (a black silhouette while locked), its status, a watch-ad button
/// when a video unlocks it, and selects an unlocked character, which takes the player's place on the
/// pitch at once; the check mark follows the stored selection.
class UICharacterSelectionView : public Component {
public:
  /// The slots in catalogue order: slot i shows character i.
  std::vector<Ref<UICharacterSelectionSlot>> characters;
  /// Status of the highlighted character.
  Ref<TextLabel> statusField;
  /// Parent of the 3D preview.
  Ref<SceneObject> previewContainer;
  /// Offers a rewarded video for the highlighted locked character; interactable while one is ready.
  Ref<Button> watchAdButton;

  /// Asks for a rewarded video for the highlighted character when a video can unlock it; the watch-ad button's.
  void TryUnlockCharacterWithAd();
  /// The current preview, or nullptr.
  SceneObject* Preview() const { return previewInstance.Get(); }

protected:
  /// Fills the slots, highlights the saved character and hides the watch-ad button.
  void OnFirstActivation() override;
  void OnFrameTick() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  void OnSlotSelected(UICharacterSelectionSlot& slot);
  void AdWatched();
  /// The guards of the watch-ad flow: a preview, a highlighted slot, and a condition a video may meet.
  bool CanUnlockWithAd() const;
  void DestroyPreview();
  void ShowWatchAd(bool shown);

  Ref<SceneObject> previewInstance;
  Ref<UICharacterSelectionSlot> currentSelection;
  std::vector<Subscription<UICharacterSelectionSlot, UICharacterSelectionSlot&>> slotTaps;
  Subscription<Button> adTaps;
};

}  // namespace tumble
