#pragma once

#include "tween/Ease.h"
#include "tween/SmallFunction.h"

#include "engine/Ref.h"
#include "engine/SceneObject.h"

#include <cstdint>

namespace tumble {

class TweenSystem;

/// What a tween or sequence calls when it finishes; kept inside the tween, never on the heap.
using TweenCallback = SmallFunction<void()>;

/// Names a running tween or sequence. Generation-checked: reads as inactive once it has finished or been
/// killed, and every call on an inactive handle does nothing, also once its TweenSystem is gone (the engine
/// tears the scene down after its systems, and a component may kill its tween as it goes). The setters
/// return the handle so that a tween can be set up in one expression; they are meant for a tween that has
/// not started yet (delay and loops are read as it runs).
class TweenHandle {
public:
  TweenHandle() = default;

  /// True while the tween (or the sequence it belongs to) runs or waits for its delay.
  bool IsActive() const;
  /// Stops the tween. With `complete` it first jumps to its end: the end value (for a sequence, the end
  /// value of every step that has not finished yet) is written and the final OnComplete is called; the
  /// callbacks of steps that had not run are skipped. Without `complete` the value stays where it is and no
  /// callback runs. A tween inside a sequence stands for its sequence here.
  void Kill(bool complete = false);

  /// How progress is shaped; OutQuad unless set.
  TweenHandle& SetEase(Ease ease);
  /// Seconds of game time before it starts; the start value is read when it starts, after the delay.
  TweenHandle& SetDelay(float seconds);
  /// Times it plays, each from the start value again; -1 plays until killed. Values below 1 other than -1
  /// count as 1. Inside a sequence -1 counts as 1.
  TweenHandle& SetLoops(int count);
  /// Called once when it finishes by itself or by Kill(true); never for a plain Kill or a link kill.
  TweenHandle& OnComplete(TweenCallback callback);
  /// Kills it silently (no OnComplete) once `object` has been destroyed; the SceneObject makers link on
  /// their own.
  TweenHandle& LinkTo(Ref<SceneObject> object);

protected:
  friend class TweenSystem;
  TweenHandle(TweenSystem* owner, std::uint32_t recordSlot, std::uint32_t recordGeneration);

  Ref<TweenSystem> system;  // reads empty once the system is gone
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: empty
};

}  // namespace tumble
