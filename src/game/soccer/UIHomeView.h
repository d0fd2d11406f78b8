#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "tween/SequenceHandle.h"

#include <optional>

namespace tumble {

class SoccerModeData;
class SoccerModeSaveData;

/// The soccer home page: a badge on the way to the selection pages while unlocked items wait to be looked
/// at, and the start button pulsing while the page shows.
class UIHomeView : public Component {
public:
  /// The pulse: scale 1 at once, up to kPulseScale over kPulseSeconds and back, without end.
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseSeconds = 2.0f;
  static constexpr float kPulseReset = 0.01f;

  /// Shown while unseen unlocked items exist.
  Ref<SceneObject> newIndicator;
  /// The start button, which pulses.
  Ref<SceneObject> startButton;

  /// Characters and balls past entry 0 of their lists (the defaults, never counted) that are unlocked and
  /// not yet looked at.
  static int NewItemCount(const SoccerModeData& catalogue, const SoccerModeSaveData& save);

  /// The running pulse; empty while the page is hidden.
  const std::optional<SequenceHandle>& Pulse() const { return sequence; }

protected:
  /// Shows the badge by the new count, once: an item unlocked later shows after a scene reload.
  void OnFirstActivation() override;
  void OnEnable() override;
  /// Ends the pulse at its end state.
  void OnDisable() override;

private:
  std::optional<SequenceHandle> sequence;
};

}  // namespace tumble
