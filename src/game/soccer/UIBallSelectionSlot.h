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

/// One slot of the ball page: the catalogue ball's thumbnail over its outline, filled by its unlock
/// progress, a background that tells the highlighted slot, and a check mark on the selected ball. One
/// ball slot of the whole program is highlighted at a time.
class UIBallSelectionSlot : public Component {
public:
  /// The slot's background, showing bgIdle or bgSelected.
  Ref<Image> bgIcon;
  /// The thumbnail under the filled one, so the part still to earn reads as an outline.
  Ref<Image> ballOutlineIcon;
  /// The thumbnail, filled (0..1) by the unlock progress.
  Ref<Image> ballIcon;
  /// Shown on the slot of the selected ball.
  Ref<SceneObject> checkedIcon;
  Sprite bgIdle;
  Sprite bgSelected;

  /// Raised with this slot when it becomes highlighted.
  Event<UIBallSelectionSlot&> Selected;

  const SoccerModeData::BallData& LinkedData() const { return data; }
  /// Shows `ballData`: its thumbnail on both icons, the filled one by its progress.
  void SetData(const SoccerModeData::BallData& ballData);
  /// Highlights this slot, taking the highlight from the one that had it, and raises Selected; nothing
  /// when this slot already has it.
  void SelectSlot();
  /// Shows the idle background; the highlight goes when this slot had it.
  void UnselectSlot();
  /// Shows or hides the check mark.
  void ConfirmSelect(bool yes);
  /// The slot's own button taps SelectSlot.
  void BindButton(Button& button);

  /// The highlighted ball slot, or nullptr (also once its object is gone).
  static UIBallSelectionSlot* Highlighted() { return prevSelectedSlot.Get(); }

private:
  SoccerModeData::BallData data;
  static inline InstanceSlot<UIBallSelectionSlot> prevSelectedSlot;
  Subscription<Button> taps;
};

}  // namespace tumble
