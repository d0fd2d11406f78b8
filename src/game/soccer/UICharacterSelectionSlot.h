#pragma once

#include "game/soccer/SoccerModeData.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/InstanceSlot.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"
#include "widgets/Image.h"

namespace tumble {

/// One slot of the character page: the catalogue character's thumbnail over its outline, filled by its unlock
/// progress, a background that tells the highlighted slot, and a check mark on the selected character. One
/// character slot of the whole program is highlighted at a time.
class UICharacterSelectionSlot : public Component {
public:
  /// The slot's background, showing bgIdle or bgSelected.
  Ref<Image> bgIcon;
  /// The thumbnail under the filled one, so the part still to earn reads as an outline.
  Ref<Image> characterOutlineIcon;
  /// The thumbnail, filled (0..1) by the unlock progress.
  Ref<Image> characterIcon;
  /// Shown on the slot of the selected character.
  Ref<SceneObject> checkedIcon;
  Sprite bgIdle;
  Sprite bgSelected;

  /// Raised with this slot when it becomes highlighted.
  Event<UICharacterSelectionSlot&> Selected;

  const SoccerModeData::CharacterData& LinkedData() const { return data; }
  /// Shows `characterData`: its thumbnail on both icons, the filled one by its progress.
  void SetData(const SoccerModeData::CharacterData& characterData);
  /// Highlights this slot, taking the highlight from the one that had it, and raises Selected; nothing
  /// when this slot already has it.
  void SelectSlot();
  /// Shows the idle background; the highlight goes when this slot had it.
  void UnselectSlot();
  /// Shows or hides the check mark.
  void ConfirmSelect(bool yes);
  /// The slot's own button taps SelectSlot.
  void BindButton(Button& button);

  /// The highlighted character slot, or nullptr (also once its object is gone).
  static UICharacterSelectionSlot* Highlighted() { return prevSelectedSlot.Get(); }

private:
  SoccerModeData::CharacterData data;
  static inline InstanceSlot<UICharacterSelectionSlot> prevSelectedSlot;
  Subscription<Button> taps;
};

}  // namespace tumble
