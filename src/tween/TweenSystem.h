#pragma once

#include "tween/Ease.h"
#include "tween/SequenceHandle.h"
#include "tween/SmallFunction.h"
#include "tween/TweenHandle.h"

#include "engine/EngineSystem.h"
#include "engine/HandlePool.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace tumble {

class Engine;

/// A value a tween can animate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                     std::same_as<T, glm::vec4>;

/// Runs tweens and sequences in the animate phase by the frame's game time, so time scale 0 holds them.
/// Tweens and sequences advance in the order they were made; one made during Animate (from a callback)
/// waits for the next frame. The first Animate after a tween is made advances it by that whole frame.
/// Records are pooled: once the pool has grown to the game's peak, making and running tweens allocates
/// nothing. Getters and setters are small callables (see SmallFunction) the tween keeps by value; one that
/// points at an object must not outlive it, so link the tween to the object (LinkTo) or kill it first.
class TweenSystem : public EngineSystem {
public:
  /// Adds itself to `engine`'s systems; destroy it before the engine goes. Shakes draw from the engine's
  /// seeded random source so that replays repeat them.
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  /// The tween system of `engine`, or nullptr when it has none.
  static TweenSystem* Of(Engine& engine);

  /// Animates from `get()` (read when the tween starts) to `end` over `duration` seconds, writing through
  /// `set(value)` every frame and `end` exactly on the last.
  template <TweenValue T, class Getter, class Setter>
  TweenHandle To(Getter get, Setter set, const T& end, float duration);
  /// Uniform local scale of `object` (read from its x scale) to `endScale`; linked to `object`.
  TweenHandle ScaleTo(SceneObject& object, float endScale, float duration);
  /// Local position of `object` to `end`; linked to `object`.
  TweenHandle MoveTo(SceneObject& object, const glm::vec3& end, float duration);

  /// Jiggles a vec3 around its start value for `duration` seconds and ends exactly at it. `strength` is the
  /// largest offset per axis (it fades to zero over the shake), `vibrato` the direction changes per second,
  /// `randomness` in [0, 1] how far each new direction strays from straight back (0: back and forth along
  /// one line, 1: any direction).
  template <class Getter, class Setter>
  TweenHandle Shake(Getter get, Setter set, float duration, const glm::vec3& strength, float vibrato = 10.0f,
                    float randomness = 0.5f);
  /// Shakes the local position of `object`; linked to `object`.
  TweenHandle Shake(SceneObject& object, float duration, const glm::vec3& strength, float vibrato = 10.0f,
                    float randomness = 0.5f);

  /// An empty sequence that starts on the next Animate.
  SequenceHandle Sequence();

  /// Tweens and sequences that run or wait for their delay (a tween inside a sequence is not counted).
  std::size_t ActiveCount() const;

  void Animate(float deltaTime) override;

private:
  friend class TweenHandle;
  friend class SequenceHandle;

  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  static constexpr std::size_t kStepsReserved = 8;  // steps a new sequence record has room for

  enum class Kind : std::uint8_t { Value, Shake, Sequence };

  using Getter = SmallFunction<glm::vec4()>;
  using Setter = SmallFunction<void(const glm::vec4&)>;

  struct Step {
    float at = 0.0f;                   // seconds into the timeline
    std::uint32_t tween = kNoSlot;     // the tween's record, or kNoSlot for a callback
    TweenCallback callback;
    bool done = false;                 // in the current loop
  };

  struct Record {
    Kind kind = Kind::Value;
    Getter get;
    Setter set;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    float duration = 0.0f;             // seconds per loop (one loop of the timeline for a sequence)
    float delay = 0.0f;
    float elapsed = 0.0f;              // seconds since it began to run, delay included
    Ease ease = kDefaultEase;
    int loops = 1;                     // -1: forever
    int loop = 0;                      // loop being played
    bool started = false;              // past the delay in the current loop
    bool captured = false;             // start value read (once; loops replay it)
    TweenCallback onComplete;
    bool linked = false;
    Ref<SceneObject> link;
    std::uint32_t owner = kNoSlot;     // the sequence running this tween
    std::uint32_t ownerGeneration = 0;
    // Shake
    glm::vec3 strength{0.0f};
    float vibrato = 0.0f;
    float randomness = 0.0f;
    int shakeSegment = -1;
    glm::vec3 shakeFrom{0.0f};
    glm::vec3 shakeTo{0.0f};
    glm::vec3 shakeDirection{0.0f};
    // Sequence, ordered by `at`; the vector keeps its capacity when the record is reused.
    std::vector<Step> steps;
  };

  template <TweenValue T>
  static glm::vec4 Widen(const T& value);
  template <TweenValue T>
  static T Narrow(const glm::vec4& value);

  TweenHandle Make(Kind kind, Getter get, Setter set, const glm::vec4& end, float duration);
  bool Alive(std::uint32_t slot, std::uint32_t generation) const;
  Record* Find(std::uint32_t slot, std::uint32_t generation);
  const Record* Find(std::uint32_t slot, std::uint32_t generation) const;

  void Kill(std::uint32_t slot, std::uint32_t generation, bool complete);
  /// Ends the record and calls its OnComplete.
  void Finish(std::uint32_t slot);
  /// Ends the record (and a sequence's tweens) without callbacks; the slot is reused after the pass.
  void Release(std::uint32_t slot);
  void Recycle(std::uint32_t slot);
  bool LinkLost(const Record& record) const { return record.linked && !record.link; }

  void Adopt(std::uint32_t sequence, std::uint32_t sequenceGeneration, float atTime, const TweenHandle& tween);

  /// Moves a tween to `time` seconds since it began (delay included); true once it has reached its end.
  bool SeekTween(Record& record, float time);
  void WriteEnd(Record& record);
  glm::vec3 ShakeOffset(Record& record, float loopTime);
  /// True when the sequence finished its last loop (and is still alive).
  bool AdvanceSequence(std::uint32_t slot);
  /// Runs the steps due at `localTime` of the current loop; `atEnd` finishes all of them. False when the
  /// sequence was killed on the way.
  bool RunSteps(std::uint32_t slot, std::uint32_t generation, float localTime, bool atEnd);
  void Rewind(Record& sequence);
  /// Forgets the order entries of records that ended or joined a sequence; not during a pass.
  void DropEnded();

  // Sequences reuse sequences' records so that their step lists keep the capacity they grew to.
  static constexpr std::size_t kTweenSlots = 0;
  static constexpr std::size_t kSequenceSlots = 1;

  Engine& engine;
  HandlePool<Record, 2> records;  // records stay in place while callbacks make new ones mid-pass
  std::vector<std::uint32_t> pendingFree;  // released during a pass, reused after it
  struct Entry {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
  };
  std::vector<Entry> order;  // tweens and sequences in the order they were made
  bool running = false;
};

template <TweenValue T>
glm::vec4 TweenSystem::Widen(const T& value) {
  if constexpr (std::same_as<T, float>) {
    return glm::vec4(value, 0.0f, 0.0f, 0.0f);
  } else if constexpr (std::same_as<T, glm::vec2>) {
    return glm::vec4(value, 0.0f, 0.0f);
  } else if constexpr (std::same_as<T, glm::vec3>) {
    return glm::vec4(value, 0.0f);
  } else {
    return value;
  }
}

template <TweenValue T>
T TweenSystem::Narrow(const glm::vec4& value) {
  if constexpr (std::same_as<T, float>) {
    return value.x;
  } else if constexpr (std::same_as<T, glm::vec2>) {
    return glm::vec2(value);
  } else if constexpr (std::same_as<T, glm::vec3>) {
    return glm::vec3(value);
  } else {
    return value;
  }
}

template <TweenValue T, class GetterFn, class SetterFn>
TweenHandle TweenSystem::To(GetterFn get, SetterFn set, const T& end, float duration) {
  static_assert(std::is_convertible_v<std::invoke_result_t<GetterFn&>, T>, "getter must return the value type");
  static_assert(std::is_invocable_v<SetterFn&, const T&>, "setter must take the value type");
  return Make(
      Kind::Value, [read = std::move(get)]() mutable { return Widen<T>(static_cast<T>(read())); },
      [write = std::move(set)](const glm::vec4& value) mutable { write(Narrow<T>(value)); }, Widen(end), duration);
}

template <class GetterFn, class SetterFn>
TweenHandle TweenSystem::Shake(GetterFn get, SetterFn set, float duration, const glm::vec3& strength, float vibrato,
                               float randomness) {
  static_assert(std::is_convertible_v<std::invoke_result_t<GetterFn&>, glm::vec3>, "getter must return a vec3");
  TweenHandle handle = Make(
      Kind::Shake, [read = std::move(get)]() mutable { return Widen<glm::vec3>(read()); },
      [write = std::move(set)](const glm::vec4& value) mutable { write(glm::vec3(value)); }, glm::vec4(0.0f),
      duration);
  Record& record = records[handle.slot];
  record.strength = strength;
  record.vibrato = vibrato;
  record.randomness = randomness < 0.0f ? 0.0f : (randomness > 1.0f ? 1.0f : randomness);
  record.ease = Ease::Linear;
  return handle;
}

}  // namespace tumble
