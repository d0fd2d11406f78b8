#pragma once

#include <cstdint>

namespace tumble {

/// One device a local player holds: the left or right half of the keyboard, or a pad named by the
/// backend's instance id (SDL's joystick instance id: a pad plugged in again gets a new one).
struct InputDevice {
  enum class Kind : std::uint8_t {
    None,           ///< no device: a control source then reads the merged axes and buttons
    KeyboardLeft,   ///< W/A/S/D, dash on Space or Left Shift
    KeyboardRight,  ///< the arrows, dash on Right Ctrl or Enter
    Pad,            ///< a game pad: left stick, dash on the east button, join on the south one
  };

  Kind kind = Kind::None;
  std::int32_t pad = -1;  ///< the pad's instance id; -1 for the keyboard halves and None

  static constexpr InputDevice KeyboardLeft() { return {Kind::KeyboardLeft, -1}; }
  static constexpr InputDevice KeyboardRight() { return {Kind::KeyboardRight, -1}; }
  static constexpr InputDevice Pad(std::int32_t instance) { return {Kind::Pad, instance}; }

  bool IsNone() const { return kind == Kind::None; }
  bool IsPad() const { return kind == Kind::Pad; }
  friend bool operator==(const InputDevice&, const InputDevice&) = default;
};

}  // namespace tumble
