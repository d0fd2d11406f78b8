#pragma once

#include "game/ui/CountDownDisplay.h"

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "tween/SequenceHandle.h"

#include <glm/vec3.hpp>

#include <optional>

namespace tumble {

class Graphic;
class LevelManager;
class RectTransform;
class TweenSystem;

/// The start countdown in pictures: a numeral step (background, then numeral, fading in and out over 1 s)
/// for 3 at once, for 2 once the timer reads 2 or less and for 1 once it reads 1 or less, and with every
/// synchronisation a finger hint that presses on the joystick area and drags it 300 units up (3.71 s,
/// played once). Never writes the text label. The numeral steps 2 and 1 are built on the first
/// synchronisation only; step 3 on every one. Without a tween system the pictures stay as they are.
class CountDownDisplayWithImages : public CountDownDisplay {
public:
  /// Background of the step for 3; fades by alpha.
  Ref<Graphic> BG3;
  /// Numeral of the step for 3; fades by alpha.
  Ref<Graphic> N3;
  /// Background of the step for 2; fades by alpha.
  Ref<Graphic> BG2;
  /// Numeral of the step for 2; fades by alpha.
  Ref<Graphic> N2;
  /// Background of the step for 1; fades by alpha.
  Ref<Graphic> BG1;
  /// Numeral of the step for 1; fades by alpha.
  Ref<Graphic> N1;
  /// The finger of the hint; fades by alpha.
  Ref<Graphic> fingerImage;
  /// The touch mark shown while the finger presses; fades by alpha.
  Ref<Graphic> touchedImage;
  /// The joystick area the hint drags; its anchored position at creation is where every hint starts.
  Ref<RectTransform> controlContainer;
  /// Holds the finger; its uniform local scale goes from 2.5 to 1 to mimic a press.
  Ref<RectTransform> fingerContainer;

  /// (Re)starts this display's numeral steps on `manager`'s timer (the text label is not written) and
  /// plays the finger hint once more; the display's object must be active.
  void SyncWithTimer(const LevelManager& manager) override;

protected:
  /// Makes the six numeral pictures white and transparent, and takes the joystick area's position.
  void OnCreation() override;
  void OnEnable() override;
  void OnDestroy() override;

private:
  Routine FollowWithNumerals(Ref<const LevelManager> manager);
  /// Builds one numeral step into `field` and plays it at once.
  void SetSequence(std::optional<SequenceHandle>& field, const Ref<Graphic>& bg, const Ref<Graphic>& n);
  void PlayFingerHint();
  /// The engine's tween system; warns once per display when there is none.
  TweenSystem* Tweens();

  RoutineHandle SyncTimer;
  /// Anchored position of `controlContainer` at creation, z 0.
  glm::vec3 controlInitialPosition{0.0f};
  // Empty until built ("none"); a finished sequence still counts as built.
  std::optional<SequenceHandle> sequence3;
  std::optional<SequenceHandle> sequence2;
  std::optional<SequenceHandle> sequence1;
  bool warnedNoTweens = false;
  Ref<TweenSystem> tweenSystem;  // found at enable
};

}  // namespace tumble
