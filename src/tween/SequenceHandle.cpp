/*
 * Builds a sequence's timeline by editing its record in the tween system, which is looked up again
 * by slot and generation on each call. Tweens are handed to the system's Adopt with a start time,
 * while intervals and callbacks change the record directly. When the system or the record is gone,
 * calls change nothing and still return the handle, so a chain can go on.
 */
#include "tween/SequenceHandle.h"

#include "tween/TweenSystem.h"

namespace tumble {

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
  if (system.Get() != nullptr) system.Get()->Adopt(slot, generation, Duration(), tween);
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float atTime, TweenHandle tween) {
  if (system.Get() != nullptr) system.Get()->Adopt(slot, generation, atTime, tween);
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (auto* record = system.Get() != nullptr ? system.Get()->Find(slot, generation) : nullptr) {
    // Zero and negative lengths are ignored, so the timeline's end never moves back here.
    if (seconds > 0.0f) record->duration += seconds;
  }
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(TweenCallback callback) {
  if (auto* record = system.Get() != nullptr ? system.Get()->Find(slot, generation) : nullptr) {
    TweenSystem::Step step;
    // The time is fixed now: a callback added at 2.0 stays there when a 0.5 second interval then
    // moves the end to 2.5.
    step.at = record->duration;
    step.callback = std::move(callback);
    record->steps.push_back(std::move(step));
  }
  return *this;
}

SequenceHandle& SequenceHandle::SetDelay(float seconds) {
  // The base setter returns a TweenHandle, so returning this object instead keeps Append and the
  // like available in the chain.
  TweenHandle::SetDelay(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::SetLoops(int count) {
  TweenHandle::SetLoops(count);
  return *this;
}

SequenceHandle& SequenceHandle::OnComplete(TweenCallback callback) {
  TweenHandle::OnComplete(std::move(callback));
  return *this;
}

SequenceHandle& SequenceHandle::LinkTo(Ref<SceneObject> object) {
  TweenHandle::LinkTo(object);
  return *this;
}

float SequenceHandle::Duration() const {
  const auto* record = system.Get() != nullptr ? system.Get()->Find(slot, generation) : nullptr;
  return record != nullptr ? record->duration : 0.0f;
}

}  // namespace tumble
