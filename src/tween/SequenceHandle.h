#pragma once

#include "tween/TweenHandle.h"

namespace tumble {

/// A sequence: tweens, pauses and callbacks on one timeline. It starts playing on the system's next
/// Animate after it was made, so build it in one go. A tween added to a sequence is run by it from then on
/// (its own handle stands for the sequence) and reads its start value when its turn comes. When a sequence
/// loops it first puts every step back to the start value it read, in reverse order, then plays again.
/// Set a tween's delay and loops before adding it: the timeline places it by them then.
class SequenceHandle : public TweenHandle {
public:
  SequenceHandle() = default;

  /// Adds `tween` to start where the timeline ends now. Refused with a warning when the tween is inactive,
  /// already in a sequence, has started, or is this sequence.
  SequenceHandle& Append(TweenHandle tween);
  /// Adds `tween` to start `atTime` seconds into the timeline; the timeline grows to cover it.
  SequenceHandle& Insert(float atTime, TweenHandle tween);
  /// Lengthens the timeline by `seconds` of nothing.
  SequenceHandle& AppendInterval(float seconds);
  /// Calls `callback` where the timeline ends now (once per loop).
  SequenceHandle& AppendCallback(TweenCallback callback);

  SequenceHandle& SetDelay(float seconds);
  SequenceHandle& SetLoops(int count);
  SequenceHandle& OnComplete(TweenCallback callback);
  SequenceHandle& LinkTo(Ref<SceneObject> object);

  /// Seconds one loop of the timeline lasts, delay excluded; 0 for an inactive handle.
  float Duration() const;

private:
  friend class TweenSystem;
  using TweenHandle::TweenHandle;
};

}  // namespace tumble
