#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tumble {

/// The keyboard keys a game reads. Values run densely from 0 up to `Count`, so a key indexes a fixed array.
enum class Key : std::uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Up, Down, Left, Right,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count,  ///< Not a key: the number of keys.
};

/// Number of real keys (every value below `Key::Count`).
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

/// The key's name, in lower case: letters and digits as themselves ("a", "7"), "f1".."f12", the arrows
/// "up", "down", "left", "right", the modifiers side first with one space ("left shift", "right control",
/// "left alt"), and "space", "enter", "escape", "tab", "backspace". Empty for `Key::Count` or any value
/// out of range.
std::string_view KeyName(Key key);

/// The key whose KeyName is `name`, compared ignoring ASCII case ("Left Shift", "F11", "SPACE"); none for
/// any other text (no trimming, no aliases).
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace tumble
