/*
 * Turns builder calls into timed events and replays them into Input as Poll is called. Each
 * builder checks its arguments, then passes its events to Add, which keeps the pending part of the
 * list sorted by the start of the action they belong to. Poll walks that part, asks ControlOf
 * which control an event acts on, and compares the poll numbers stored for that control to decide
 * whether the event goes to Apply or waits. Applied events stay in the list, and `firstPending`
 * moves past them once nothing before them is still waiting.
 */
#include "engine/ScriptedInput.h"

#include "engine/Log.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

template <std::size_t N>
std::size_t IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? kNotFound : static_cast<std::size_t>(found - names.begin());
}

// A NaN start would break the ordering that the binary search in Add relies on, and one of plus
// infinity would never come due, so Finished would stay false.
bool ValidTime(std::string_view what, double at) {
  if (std::isfinite(at)) return true;
  Log::Warning("ScriptedInput: dropping {} at time {}, which is not a number of seconds", what, at);
  return false;
}

// A duration that can be used, or none (logged); negative reads 0.
bool ValidDuration(std::string_view what, double& seconds) {
  // Tested before the sign, so minus infinity is dropped instead of being read as 0.
  if (!std::isfinite(seconds)) {
    Log::Warning("ScriptedInput: dropping {} lasting {} s, which is not a number of seconds", what, seconds);
    return false;
  }
  if (seconds < 0.0) {
    Log::Warning("ScriptedInput: {} lasting {} s is negative; using 0", what, seconds);
    seconds = 0.0;
  }
  return true;
}

}  // namespace

ScriptedInput& ScriptedInput::Tap(double at, glm::vec2 position) {
  if (!ValidTime("a tap", at)) return *this;
  Add(at, {.at = at, .action = Action::PointerPress, .to = position});
  // Due at the same time as the press; `endsHold` is what moves it on. With polls at 0.99, 1.01
  // and 1.03, a tap at 1.0 presses at 1.01 and releases at 1.03.
  Add(at, {.at = at, .action = Action::PointerRelease, .endsHold = true, .to = position});
  return *this;
}

ScriptedInput& ScriptedInput::Drag(double at, glm::vec2 from, glm::vec2 to, double moveSeconds,
                                   double holdSeconds) {
  // Everything is checked before the first Add, so a refused drag leaves no press without its
  // release.
  if (!ValidTime("a drag", at) || !ValidDuration("a drag's move", moveSeconds) ||
      !ValidDuration("a drag's hold", holdSeconds)) {
    return *this;
  }
  Add(at, {.at = at, .action = Action::PointerPress, .to = from});
  Add(at, {.at = at, .action = Action::PointerGlide, .from = from, .to = to, .glideSeconds = moveSeconds});
  // Sorted under the drag's start although due later, which puts it ahead of actions that begin
  // meanwhile. For a drag at 1.0 with a 0.5 s move and a 0.2 s hold, the release is due at 1.7; a
  // tap at 1.2 sorts behind it and waits.
  Add(at, {.at = at + moveSeconds + holdSeconds, .action = Action::PointerRelease, .to = to});
  return *this;
}

ScriptedInput& ScriptedInput::Press(double at, glm::vec2 position) {
  if (ValidTime("a pointer press", at)) Add(at, {.at = at, .action = Action::PointerPress, .to = position});
  return *this;
}

ScriptedInput& ScriptedInput::Release(double at, glm::vec2 position) {
  if (ValidTime("a pointer release", at)) Add(at, {.at = at, .action = Action::PointerRelease, .to = position});
  return *this;
}

ScriptedInput& ScriptedInput::Move(double at, glm::vec2 position) {
  if (ValidTime("a pointer move", at)) Add(at, {.at = at, .action = Action::PointerMove, .to = position});
  return *this;
}

ScriptedInput& ScriptedInput::HoldKey(double at, Key key, double seconds) {
  // A value past the last key would make ControlOf return a button's slot, or one beyond the
  // array.
  if (static_cast<std::size_t>(key) >= kKeyCount) {
    Log::Warning("ScriptedInput: dropping a hold of key value {}, which is no key", static_cast<int>(key));
    return *this;
  }
  if (!ValidTime("a key hold", at) || !ValidDuration("a key hold", seconds)) return *this;
  Add(at, {.at = at, .action = Action::KeyPress, .key = key});
  Add(at, {.at = at + seconds, .action = Action::KeyRelease, .endsHold = true, .key = key});
  return *this;
}

ScriptedInput& ScriptedInput::HoldButton(double at, std::string_view name, double seconds) {
  const std::size_t index = IndexOf(Input::kButtonNames, name);
  if (index == kNotFound) {
    Log::Warning("ScriptedInput: dropping a hold of unknown button '{}'", name);
    return *this;
  }
  if (!ValidTime("a button hold", at) || !ValidDuration("a button hold", seconds)) return *this;
  Add(at, {.at = at, .action = Action::ButtonPress, .index = index});
  Add(at, {.at = at + seconds, .action = Action::ButtonRelease, .endsHold = true, .index = index});
  return *this;
}

ScriptedInput& ScriptedInput::SetAxis(double at, std::string_view name, float value) {
  const std::size_t index = IndexOf(Input::kAxisNames, name);
  if (index == kNotFound) {
    Log::Warning("ScriptedInput: dropping a value for unknown axis '{}'", name);
    return *this;
  }
  if (ValidTime("an axis value", at)) Add(at, {.at = at, .action = Action::Axis, .index = index, .value = value});
  return *this;
}

void ScriptedInput::Add(double start, Event event) {
  event.start = start;
  // After every equal start (stable), so an action's events stay together in order. Only among the
  // pending events, which stay sorted: one added during the run with a time already past must not land
  // before `firstPending`, where it would never be seen.
  const auto pending = events.begin() + static_cast<std::ptrdiff_t>(firstPending);
  const auto position = std::upper_bound(pending, events.end(), start,
                                         [](double at, const Event& other) { return at < other.start; });
  events.insert(position, event);
}

// Slot 0 is the pointer, the next `kKeyCount` slots are the keys, and the buttons follow.
std::size_t ScriptedInput::ControlOf(const Event& event) {
  switch (event.action) {
    case Action::PointerPress:
    case Action::PointerRelease:
    case Action::PointerMove:
    case Action::PointerGlide: return 0;
    case Action::KeyPress:
    case Action::KeyRelease: return 1 + static_cast<std::size_t>(event.key);
    case Action::ButtonPress:
    case Action::ButtonRelease: return 1 + kKeyCount + event.index;
    case Action::Axis: return kNoControl;
  }
  return kNoControl;
}

bool ScriptedInput::Apply(const Event& event, Input& input, double seconds) {
  switch (event.action) {
    case Action::PointerPress: input.PointerPressed(event.to); break;
    case Action::PointerRelease: input.PointerReleased(event.to); break;
    case Action::PointerMove: input.PointerMoved(event.to); break;
    case Action::PointerGlide: {
      const double end = event.at + event.glideSeconds;
      // Testing the end first lands the last move exactly on `to`, and keeps a glide of 0 s from
      // reaching the division below.
      if (seconds >= end) {
        input.PointerMoved(event.to);
        return true;
      }
      // Progress follows the timeline, not the number of moves made: a 0.5 s glide due at 1.0 is
      // 0.4 of the way at 1.2. One that had to wait until 1.4 starts at 0.8.
      const double fraction = std::clamp((seconds - event.at) / event.glideSeconds, 0.0, 1.0);
      input.PointerMoved(glm::mix(event.from, event.to, static_cast<float>(fraction)));
      return false;
    }
    case Action::KeyPress: input.KeyPressed(event.key); break;
    case Action::KeyRelease: input.KeyReleased(event.key); break;
    case Action::ButtonPress: input.PressButton(Input::kButtonNames[event.index]); break;
    case Action::ButtonRelease: input.ReleaseButton(Input::kButtonNames[event.index]); break;
    case Action::Axis: input.SetAnalogAxis(Input::kAxisNames[event.index], event.value); break;
  }
  return true;
}

void ScriptedInput::Poll(Input& input, double seconds) {
  const std::uint64_t poll = ++polls;
  for (std::size_t i = firstPending; i < events.size() && events[i].start <= seconds; ++i) {
    Event& event = events[i];
    // An applied event can sit behind one that still waits: while a key is held from 1.0 to 5.0, a
    // tap at 2.0 is finished long before the key's release.
    if (event.applied) continue;
    const std::size_t control = ControlOf(event);
    // Axis values have no order to keep. Their due time equals their start, so the loop condition
    // has already shown that they are due.
    if (control == kNoControl) {
      event.applied = Apply(event, input, seconds);
      continue;
    }
    ControlPolls& state = controls[control];
    if (state.heldBack == poll) continue;  // keeps this control's order behind an event that waits

    const bool isPress = event.action == Action::PointerPress || event.action == Action::KeyPress ||
                         event.action == Action::ButtonPress;
    const bool isRelease = event.action == Action::PointerRelease || event.action == Action::KeyRelease ||
                           event.action == Action::ButtonRelease;
    // Two taps at the same time take four polls: press, release, press, release. In the first, the
    // release waits for its own press and holds back the second tap; in the second, the next press
    // waits because the pointer was just released.
    const bool waits = event.at > seconds || (isPress && state.released == poll) ||
                       ((event.endsHold || event.action == Action::PointerGlide) && state.pressed == poll);
    if (waits) {
      state.heldBack = poll;
      continue;
    }
    event.applied = Apply(event, input, seconds);
    if (isPress) state.pressed = poll;
    if (isRelease) state.released = poll;
  }
  while (firstPending < events.size() && events[firstPending].applied) ++firstPending;
}

}  // namespace tumble
