/*
 * Turns keys into names and names back into keys through one table indexed by the enum value.
 * Going to a name is a bounds-checked lookup; going back is a linear scan that ignores ASCII case.
 * Both directions agree only as long as the table follows the enum's order.
 */
#include "engine/Key.h"

#include <array>

namespace tumble {

namespace {

// In enum order; the check below catches a missing entry, the tests catch a shifted one.
constexpr std::array<std::string_view, kKeyCount> kKeyNames{
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "enter", "escape", "tab", "backspace",
    "left shift", "right shift", "left control", "right control", "left alt", "right alt",
    "up", "down", "left", "right",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};

// Entries left off the end of the table become empty views, which this finds at compile time.
constexpr bool EveryKeyNamed() {
  for (const std::string_view name : kKeyNames) {
    if (name.empty()) return false;
  }
  return true;
}
static_assert(EveryKeyNamed(), "every key needs a name, in enum order");

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds only `text`, so `lowerCase` must hold no capitals: "F11" matches "f11".
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ToLowerAscii(text[i]) != lowerCase[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view KeyName(Key key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kKeyCount ? kKeyNames[index] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (EqualsIgnoringCase(name, kKeyNames[i])) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace tumble
