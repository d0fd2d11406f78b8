/*
 * Forwards each call on a handle to the record it names in the tween system. The handle owns
 * nothing but a system reference, a slot and a generation, so copies of it act on the same record.
 * Each call first checks that the system still exists, then lets it match slot and generation;
 * without a match the setters change nothing.
 */
#include "tween/TweenHandle.h"

#include "tween/TweenSystem.h"

namespace tumble {

TweenHandle::TweenHandle(TweenSystem* owner, std::uint32_t recordSlot, std::uint32_t recordGeneration)
    : system(owner), slot(recordSlot), generation(recordGeneration) {}

bool TweenHandle::IsActive() const { return system.Get() != nullptr && system.Get()->Alive(slot, generation); }

void TweenHandle::Kill(bool complete) {
  if (system.Get() != nullptr) system.Get()->Kill(slot, generation, complete);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* record = system.Get() != nullptr ? system.Get()->Find(slot, generation) : nullptr) record->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* record = system.Get() != nullptr ? system.Get()->Find(slot, generation) : nullptr) {
    // A negative delay is stored as 0.
    record->delay = seconds > 0.0f ? seconds : 0.0f;
  }
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count) {
  if (auto* record = system.Get() != nullptr ? system.Get()->Find(slot, generation) : nullptr) {
    record->loops = count < 0 ? -1 : (count < 1 ? 1 : count);
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
  if (auto* record = system.Get() != nullptr ? system.Get()->Find(slot, generation) : nullptr) {
    // A record holds one completion callback, so a later call replaces the earlier one.
    record->onComplete = std::move(callback);
  }
  return *this;
}

TweenHandle& TweenHandle::LinkTo(Ref<SceneObject> object) {
  if (auto* record = system.Get() != nullptr ? system.Get()->Find(slot, generation) : nullptr) {
    // A reference to a destroyed object reads empty, just like one never set; the flag tells a
    // lost link from no link.
    record->linked = true;
    record->link = object;
  }
  return *this;
}

}  // namespace tumble
