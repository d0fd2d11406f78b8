#include "tween/TweenHandle.h"

#include "tween/TweenSystem.h"

namespace tumble {

bool TweenHandle::IsActive() const { return system != nullptr && system->Alive(slot, generation); }

void TweenHandle::Kill(bool complete) {
  if (system != nullptr) system->Kill(slot, generation, complete);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* record = system != nullptr ? system->Find(slot, generation) : nullptr) record->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* record = system != nullptr ? system->Find(slot, generation) : nullptr) {
    record->delay = seconds > 0.0f ? seconds : 0.0f;
  }
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count) {
  if (auto* record = system != nullptr ? system->Find(slot, generation) : nullptr) {
    record->loops = count < 0 ? -1 : (count < 1 ? 1 : count);
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
  if (auto* record = system != nullptr ? system->Find(slot, generation) : nullptr) {
    record->onComplete = std::move(callback);
  }
  return *this;
}

TweenHandle& TweenHandle::LinkTo(Ref<SceneObject> object) {
  if (auto* record = system != nullptr ? system->Find(slot, generation) : nullptr) {
    record->linked = true;
    record->link = object;
  }
  return *this;
}

}  // namespace tumble
