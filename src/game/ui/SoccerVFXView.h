#pragma once

#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "tween/SequenceHandle.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tumble {

class Image;
class TextLabel;
class TweenSystem;

/// The soccer match's goal feedback: a blinking positive banner with the scorer's name and the screen
/// fireworks when the player's side scores, a shaking negative banner when the other side does, and the
/// two score read-outs. Everything is cleared at each kick-off reset (`Waiting`) and when tracking stops.
class SoccerVFXView : public Component {
public:
  /// Seconds of the blink: shown, fade out, hidden, fade in (a 1.3 s cycle).
  static constexpr float kBlinkShown = 0.5f;
  static constexpr float kBlinkFade = 0.3f;
  static constexpr float kBlinkHidden = 0.2f;
  /// The negative banner's shake: seconds, interface units, direction changes per second, and randomness
  /// as the tween system takes it (0..1: 90 degrees of stray).
  static constexpr float kShakeSeconds = 2.0f;
  static constexpr float kShakeStrength = 30.0f;
  static constexpr float kShakeVibrato = 10.0f;
  static constexpr float kShakeRandomness = 0.5f;

  /// The scorer's name.
  Ref<TextLabel> NameField;
  /// The banner for a goal of the player's side.
  Ref<Image> Positive;
  /// The banner for a goal of the other side.
  Ref<Image> Negative;
  /// Goals of the player's side.
  Ref<TextLabel> MyScore;
  /// Goals of the other side.
  Ref<TextLabel> TheirScore;

  /// Follows `levelManager`'s inner state and both sides' goals until StopTracking.
  void StartTracking(LevelManagerSoccerMode& levelManager);
  /// Stops following it and clears the panel.
  void StopTracking(LevelManagerSoccerMode& levelManager);

  /// The running blink and shake; empty when none runs.
  const std::optional<SequenceHandle>& PositiveSequence() const { return positiveSequence; }
  const std::optional<SequenceHandle>& NegativeSequence() const { return negativeSequence; }

protected:
  /// Hides both banners and the name.
  void OnCreation() override;
  void OnEnable() override;

private:
  using GameplayState = LevelManagerSoccerMode::GameplayState;

  void LevelManager_GamePlayStatechanged(GameplayState state);
  void LevelManager_MyScoreChanged(SceneObject& soccerBall, std::int32_t score);
  void LevelManager_TheirScoreChanged(SceneObject& soccerBall, std::int32_t score);
  /// Hides the banners and the name, hides the fireworks and ends both sequences at their end state.
  void StopAllUIs();
  void HideBannersAndName();
  void ShowScorer(const SceneObject& soccerBall);
  void Write(TextLabel* label, std::int32_t score);

  Ref<LevelManagerSoccerMode> levelManagerSoccerMode;
  std::optional<SequenceHandle> negativeSequence;
  std::optional<SequenceHandle> positiveSequence;
  Ref<TweenSystem> tweens;
  Subscription<LevelManagerSoccerMode, GameplayState> stateChanges;
  Subscription<LevelManagerSoccerMode, SceneObject&, std::int32_t> myGoals;
  Subscription<LevelManagerSoccerMode, SceneObject&, std::int32_t> theirGoals;
  std::array<char, 16> digits{};
};

}  // namespace tumble
