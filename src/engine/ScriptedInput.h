#pragma once

#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "engine/Key.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tumble {

/// An input backend that plays a timeline of actions, for tests and for a bot that plays through the
/// real input path. Times are seconds since the run started, as passed to Poll; positions are pixels
/// with the origin at the bottom-left, as Input takes them.
///
/// Each builder call is one action on one control: the pointer, a key or a button (an axis value acts on
/// none). Actions play in order of their start times, stable for equal times, and each of an action's
/// events is applied in the first Poll whose `seconds` is at or after its time, except that:
/// - actions on one control never overlap: one that starts while an earlier one on the same control is
///   still under way (a drag not yet released, a hold not yet ended) waits for it to end;
/// - a press never lands in the Poll that released the same control, so two taps or two holds never
///   merge;
/// - the release that ends a Tap, HoldKey or HoldButton never lands in the Poll of its press, so each
///   lasts at least one frame (the Press and Release primitives may share a frame: a tap within a frame);
/// - a Drag's moves start in the Poll after its press.
/// Whatever waits holds back only the later actions on the same control.
///
/// The timeline is built before the run (that allocates); Poll allocates nothing. Builder methods return
/// *this for chaining; bad arguments are logged and the action is dropped (a negative duration reads 0).
class ScriptedInput : public InputBackend {
public:
  /// Pointer down at `position` in the first frame at or after `at`, up there in the next frame.
  ScriptedInput& Tap(double at, glm::vec2 position);
  /// Pointer down at `from`, then one move per frame along the line to `to`, reaching it `moveSeconds`
  /// after `at`; held there `holdSeconds` more, then released at `to`.
  ScriptedInput& Drag(double at, glm::vec2 from, glm::vec2 to, double moveSeconds, double holdSeconds);
  /// Pointer down at `position`.
  ScriptedInput& Press(double at, glm::vec2 position);
  /// Pointer up at `position`.
  ScriptedInput& Release(double at, glm::vec2 position);
  /// Pointer moves to `position`.
  ScriptedInput& Move(double at, glm::vec2 position);
  /// `key` down at `at`, up `seconds` later (at least one frame).
  ScriptedInput& HoldKey(double at, Key key, double seconds);
  /// The virtual button `name` (one of Input::kButtonNames) held directly from `at` for `seconds` (at
  /// least one frame).
  ScriptedInput& HoldButton(double at, std::string_view name, double seconds);
  /// Sets the analog part of axis `name` (one of Input::kAxisNames) to `value` at `at`; it stays.
  ScriptedInput& SetAxis(double at, std::string_view name, float value);

  void Poll(Input& input, double seconds) override;

  /// True when every event has been applied (a Drag counts until its release).
  bool Finished() const { return firstPending == events.size(); }

private:
  enum class Action : std::uint8_t {
    PointerPress,
    PointerRelease,
    PointerMove,
    PointerGlide,  // one move per Poll from `from` to `to` over `glideSeconds`
    KeyPress,
    KeyRelease,
    ButtonPress,
    ButtonRelease,
    Axis,
  };

  struct Event {
    double start = 0.0;  // the action's start: the order of play
    double at = 0.0;     // when this event is due
    Action action = Action::PointerMove;
    bool endsHold = false;  // may not share a Poll with its press
    bool applied = false;
    glm::vec2 from{0.0f, 0.0f};
    glm::vec2 to{0.0f, 0.0f};  // the position of every pointer action
    double glideSeconds = 0.0;
    Key key = Key::Count;
    std::size_t index = 0;  // into Input::kButtonNames or Input::kAxisNames
    float value = 0.0f;
  };

  // What each control did in which Poll (numbered from 1, so 0 is never).
  struct ControlPolls {
    std::uint64_t pressed = 0;
    std::uint64_t released = 0;
    std::uint64_t heldBack = 0;
  };

  static constexpr std::size_t kControlCount = 1 + kKeyCount + Input::kButtonNames.size();
  static constexpr std::size_t kNoControl = kControlCount;

  static std::size_t ControlOf(const Event& event);
  void Add(double start, Event event);
  // Applies `event`; false when it must be applied again next Poll (a glide still under way: the drag's
  // release, not due yet, holds the pointer's later actions back meanwhile).
  static bool Apply(const Event& event, Input& input, double seconds);

  std::vector<Event> events;      // sorted by start, stable; the applied ones stay in place
  std::size_t firstPending = 0;   // every event before it is applied
  std::array<ControlPolls, kControlCount> controls{};
  std::uint64_t polls = 0;
};

}  // namespace tumble
