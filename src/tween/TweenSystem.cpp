/*
 * Drives value tweens, shakes and timed sequences out of pooled records addressed by slot and
 * generation, so a handle to an ended record resolves to nothing. Make fills a record and appends
 * it to a list kept in creation order; Animate walks that list, moving standalone tweens through
 * SeekTween and sequences through AdvanceSequence, which plays their adopted tweens and callbacks
 * by RunSteps. User callables run in the middle of that walk and may make or kill tweens, so
 * records released while `running` is set are recycled only after it.
 */
#include "tween/TweenSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

TweenSystem::TweenSystem(Engine& owner) : engine(owner) { owner.AddSystem(*this); }

TweenSystem::~TweenSystem() { engine.RemoveSystem(*this); }

TweenSystem* TweenSystem::Of(Engine& owner) { return owner.FindSystem<TweenSystem>(); }

TweenHandle TweenSystem::ScaleTo(SceneObject& object, float endScale, float duration) {
  const Ref<SceneObject> target(object);
  return To(
             [target]() {
               const SceneObject* live = target.Get();
               return live != nullptr ? live->LocalScale().x : 1.0f;
             },
             [target](const float& scale) {
               // An uneven scale is evened out from the first write: (2, 1, 3) animates on all
               // three axes from 2.
               if (SceneObject* live = target.Get()) live->SetLocalScale(glm::vec3(scale));
             },
             endScale, duration)
      .LinkTo(target);
}

TweenHandle TweenSystem::MoveTo(SceneObject& object, const glm::vec3& end, float duration) {
  const Ref<SceneObject> target(object);
  return To(
             [target]() {
               const SceneObject* live = target.Get();
               return live != nullptr ? live->LocalPosition() : glm::vec3(0.0f);
             },
             [target](const glm::vec3& position) {
               if (SceneObject* live = target.Get()) live->SetLocalPosition(position);
             },
             end, duration)
      .LinkTo(target);
}

TweenHandle TweenSystem::Shake(SceneObject& object, float duration, const glm::vec3& strength, float vibrato,
                               float randomness) {
  const Ref<SceneObject> target(object);
  return Shake(
             [target]() {
               const SceneObject* live = target.Get();
               return live != nullptr ? live->LocalPosition() : glm::vec3(0.0f);
             },
             [target](const glm::vec3& position) {
               if (SceneObject* live = target.Get()) live->SetLocalPosition(position);
             },
             duration, strength, vibrato, randomness)
      .LinkTo(target);
}

SequenceHandle TweenSystem::Sequence() {
  const TweenHandle made = Make(Kind::Sequence, {}, {}, glm::vec4(0.0f), 0.0f);
  return SequenceHandle(this, made.slot, made.generation);
}

std::size_t TweenSystem::ActiveCount() const {
  std::size_t count = 0;
  for (const Entry& entry : order) {
    const Record* record = Find(entry.slot, entry.generation);
    if (record != nullptr && record->owner == kNoSlot) ++count;
  }
  return count;
}

TweenHandle TweenSystem::Make(Kind kind, Getter get, Setter set, const glm::vec4& end, float duration) {
  const std::uint32_t made = records.Size();
  const std::uint32_t slot = records.Acquire(kind == Kind::Sequence ? kSequenceSlots : kTweenSlots);
  Record& record = records[slot];
  if (records.Size() != made) {
    if (kind == Kind::Sequence) record.steps.reserve(kStepsReserved);
    // Growing the pool is the only time the bookkeeping may allocate.
    pendingFree.reserve(records.Size());
    order.reserve(std::size_t{records.Size()} * 2);
  }
  // Clearing dead entries may spare the push a reallocation. It has to wait during a pass, because
  // Animate walks `order` by index and erasing would shift entries under it.
  if (!running && order.size() == order.capacity()) DropEnded();
  record.kind = kind;
  record.get = std::move(get);
  record.set = std::move(set);
  record.end = end;
  // The negated test also catches NaN, which fails every comparison; a plain `duration < 0` would
  // let it through.
  if (!(duration >= 0.0f)) {
    Log::Warning("tween duration {} is not a length of time; using 0", duration);
    duration = 0.0f;
  }
  record.duration = duration;
  const std::uint32_t generation = records.Generation(slot);
  order.push_back({slot, generation});
  return TweenHandle(this, slot, generation);
}

bool TweenSystem::Alive(std::uint32_t slot, std::uint32_t generation) const {
  return Find(slot, generation) != nullptr;
}

TweenSystem::Record* TweenSystem::Find(std::uint32_t slot, std::uint32_t generation) {
  return records.Resolve(slot, generation);
}

const TweenSystem::Record* TweenSystem::Find(std::uint32_t slot, std::uint32_t generation) const {
  return records.Resolve(slot, generation);
}

// Killing a tween that belongs to a sequence ends the whole sequence. With `complete`, the tweens
// of pending steps are written to their end values in timeline order, so the later of two on one
// property wins; callback steps and the tweens' own onComplete are passed over, and only the
// sequence's onComplete runs.
void TweenSystem::Kill(std::uint32_t slot, std::uint32_t generation, bool complete) {
  Record* record = Find(slot, generation);
  if (record == nullptr) return;
  if (record->owner != kNoSlot) {
    Kill(record->owner, record->ownerGeneration, complete);
    return;
  }
  if (!complete) {
    Release(slot);
    return;
  }
  if (record->kind == Kind::Sequence) {
    for (const Step& step : record->steps) {
      if (step.done || step.tween == kNoSlot) continue;
      Record& tween = records[step.tween];
      if (!LinkLost(tween)) WriteEnd(tween);
    }
  } else if (!LinkLost(*record)) {
    WriteEnd(*record);
  }
  Finish(slot);
}

void TweenSystem::Finish(std::uint32_t slot) {
  // Moved out first: outside a pass the record is recycled at once, and the callback may make new tweens.
  TweenCallback done = std::move(records[slot].onComplete);
  // Retiring before the call means a Kill on this handle from inside the callback finds nothing
  // and cannot complete it twice.
  Release(slot);
  if (done) done();
}

void TweenSystem::Release(std::uint32_t slot) {
  if (!records.IsLive(slot)) return;
  records.Retire(slot);
  const Record& record = records[slot];
  for (const Step& step : record.steps) {
    if (step.tween != kNoSlot) Release(step.tween);
  }
  // During a pass a caller further up may still be using this record or running one of its
  // callables, so clearing it waits for the end of Animate.
  if (running) {
    pendingFree.push_back(slot);
  } else {
    Recycle(slot);
  }
}

void TweenSystem::Recycle(std::uint32_t slot) {
  Record& record = records[slot];
  std::vector<Step> steps = std::move(record.steps);
  steps.clear();
  record = Record{};
  record.steps = std::move(steps);
  records.Free(slot);
}

void TweenSystem::Adopt(std::uint32_t sequence, std::uint32_t sequenceGeneration, float atTime,
                        const TweenHandle& tween) {
  Record* owner = Find(sequence, sequenceGeneration);
  if (owner == nullptr) return;
  Record* child = tween.system == this ? Find(tween.slot, tween.generation) : nullptr;
  if (child == nullptr || child == owner || child->owner != kNoSlot || child->elapsed > 0.0f || child->started ||
      child->kind == Kind::Sequence) {
    Log::Warning("a sequence takes only a live tween that has not started and is in no other sequence");
    return;
  }
  if (child->loops < 0) {
    Log::Warning("a tween inside a sequence cannot loop forever; it plays once");
    child->loops = 1;
  }
  child->owner = sequence;
  child->ownerGeneration = sequenceGeneration;
  const float at = atTime > 0.0f ? atTime : 0.0f;
  // A tween placed at 1 with delay 0.5, duration 1 and 2 loops spans 2.5, so the sequence lasts at
  // least 3.5.
  const float span = child->delay + child->duration * static_cast<float>(std::max(child->loops, 1));
  owner->duration = std::max(owner->duration, at + span);
  Step step;
  step.at = at;
  step.tween = tween.slot;
  // upper_bound places a step after those with the same time, so steps at equal times run in the
  // order they were added.
  const auto place = std::upper_bound(owner->steps.begin(), owner->steps.end(), at,
                                      [](float time, const Step& other) { return time < other.at; });
  owner->steps.insert(place, std::move(step));
}

void TweenSystem::WriteEnd(Record& record) {
  if (!record.captured) {
    record.start = record.get();
    record.captured = true;
  }
  record.set(record.kind == Kind::Shake ? record.start : record.end);
}

bool TweenSystem::SeekTween(Record& record, float time) {
  if (time < record.delay) return false;
  // Rewind clears `started` but not `captured`, so later sequence loops replay the first start
  // value while a shake draws fresh segments.
  if (!record.started) {
    record.started = true;
    if (!record.captured) {
      record.start = record.get();
      record.captured = true;
    }
    record.shakeSegment = -1;
  }
  const float active = time - record.delay;
  if (record.duration <= 0.0f || (record.loops >= 0 && active >= record.duration * std::max(record.loops, 1))) {
    WriteEnd(record);
    return true;
  }
  // With delay 0.5, duration 2 and 3 loops, time 5 gives active 4.5, loop 2 and loopTime 0.5, a
  // quarter of the way; the end comes at 6.5.
  const int loop = static_cast<int>(std::floor(active / record.duration));
  if (loop != record.loop) {
    record.loop = loop;
    record.shakeSegment = -1;
  }
  const float loopTime = active - static_cast<float>(loop) * record.duration;
  if (record.kind == Kind::Shake) {
    record.set(record.start + glm::vec4(ShakeOffset(record, loopTime), 0.0f));
  } else {
    record.set(glm::mix(record.start, record.end, EaseValue(record.ease, loopTime / record.duration)));
  }
  return false;
}

glm::vec3 TweenSystem::ShakeOffset(Record& record, float loopTime) {
  // At least two segments, since the fade divides by segments - 1. Vibrato 10 over 0.5 seconds
  // gives 5 segments of 0.1 seconds, with fades 1, 0.75, 0.5 and 0.25 before the return.
  const int segments = std::max(2, static_cast<int>(std::lround(record.vibrato * record.duration)));
  const float segmentLength = record.duration / static_cast<float>(segments);
  const int segment = std::min(segments - 1, static_cast<int>(loopTime / segmentLength));
  Random& random = engine.GetRandom();
  // Segments a long frame jumped over are still built one by one, because each starts where the
  // previous one ended and turns from its direction.
  while (record.shakeSegment < segment) {
    ++record.shakeSegment;
    record.shakeFrom = record.shakeSegment == 0 ? glm::vec3(0.0f) : record.shakeTo;
    if (record.shakeSegment == segments - 1) {
      record.shakeTo = glm::vec3(0.0f);  // the last stretch returns to the start
      continue;
    }
    glm::vec3 direction = Normalize(
        glm::vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)));
    if (direction == glm::vec3(0.0f)) direction = glm::vec3(1.0f, 0.0f, 0.0f);
    if (record.shakeSegment > 0) {
      // Randomness 0 gives the exact reverse of the last direction and 1 the new draw. The mix can
      // cancel out, as at 0.5 with a draw equal to the last direction, and then the draw is kept.
      const glm::vec3 turned = Normalize(glm::mix(-record.shakeDirection, direction, record.randomness));
      if (turned != glm::vec3(0.0f)) direction = turned;
    }
    record.shakeDirection = direction;
    const float fade = 1.0f - static_cast<float>(record.shakeSegment) / static_cast<float>(segments - 1);
    record.shakeTo = direction * record.strength * fade;
  }
  const float within = (loopTime - static_cast<float>(segment) * segmentLength) / segmentLength;
  return glm::mix(record.shakeFrom, record.shakeTo, std::clamp(within, 0.0f, 1.0f));
}

bool TweenSystem::AdvanceSequence(std::uint32_t slot) {
  Record& sequence = records[slot];
  const std::uint32_t generation = records.Generation(slot);
  const float time = sequence.elapsed - sequence.delay;
  if (time < 0.0f) return false;
  // A sequence of zero length never counts as endless: its local time could not fall below its
  // duration, and the loop below would not exit.
  const bool forever = sequence.loops < 0 && sequence.duration > 0.0f;
  const int loops = std::max(sequence.loops, 1);
  // Catches up on whole loops inside one frame: with duration 1, 3 loops and time 2.5, loops 0 and
  // 1 are each finished and rewound, then loop 2 runs at local time 0.5.
  while (true) {
    const float localTime = time - static_cast<float>(sequence.loop) * sequence.duration;
    if (localTime < sequence.duration) {
      RunSteps(slot, generation, localTime, false);
      return false;
    }
    if (!RunSteps(slot, generation, sequence.duration, true)) return false;
    if (!forever && sequence.loop + 1 >= loops) return true;
    Rewind(sequence);
    ++sequence.loop;
  }
}

bool TweenSystem::RunSteps(std::uint32_t slot, std::uint32_t generation, float localTime, bool atEnd) {
  Record& sequence = records[slot];
  // By index: a callback may append to this sequence.
  for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
    if (sequence.steps[i].done) continue;
    if (localTime < sequence.steps[i].at && !atEnd) break;
    Step& step = sequence.steps[i];
    if (step.tween == kNoSlot) {
      step.done = true;
      step.callback();
    } else {
      Record& tween = records[step.tween];
      if (LinkLost(tween)) {
        Release(slot);
        return false;
      }
      bool ended = SeekTween(tween, localTime - step.at);
      // Rounding in the subtraction can leave a tween just short of its end, so the end of a loop
      // forces the value.
      if (atEnd && !ended) {
        WriteEnd(tween);
        ended = true;
      }
      if (!ended) continue;
      // Marked before the callback, which may append a step and move the vector, leaving `step`
      // dangling.
      step.done = true;
      if (tween.onComplete) tween.onComplete();
    }
    if (!Alive(slot, generation)) return false;
  }
  return true;
}

void TweenSystem::Rewind(Record& sequence) {
  // Backwards, so that of several tweens on one property the earliest restores last: moves 0 to 1
  // and then 1 to 2 write 1, then 0.
  for (auto step = sequence.steps.rbegin(); step != sequence.steps.rend(); ++step) {
    step->done = false;
    if (step->tween == kNoSlot) continue;
    Record& tween = records[step->tween];
    if (tween.captured) tween.set(tween.start);
    tween.started = false;
    tween.loop = 0;
  }
}

void TweenSystem::DropEnded() {
  std::erase_if(order, [this](const Entry& entry) {
    const Record* record = Find(entry.slot, entry.generation);
    return record == nullptr || record->owner != kNoSlot;
  });
}

void TweenSystem::Animate(float deltaTime) {
  running = true;
  const std::size_t count = order.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry entry = order[i];
    Record* record = Find(entry.slot, entry.generation);
    if (record == nullptr || record->owner != kNoSlot) continue;
    if (LinkLost(*record)) {
      Release(entry.slot);
      continue;
    }
    record->elapsed += deltaTime;
    const bool finished =
        record->kind == Kind::Sequence ? AdvanceSequence(entry.slot) : SeekTween(*record, record->elapsed);
    // A setter or callback may have killed the record meanwhile; Finish would then still call its
    // onComplete.
    if (finished && Alive(entry.slot, entry.generation)) Finish(entry.slot);
  }
  running = false;
  DropEnded();
  for (const std::uint32_t slot : pendingFree) Recycle(slot);
  pendingFree.clear();
}

}  // namespace tumble
