/*
 * Cuts a line of tagged text into stretches of one colour in a single pass from left to right.
 * Opening tags push onto the caller's stack of colours and closing tags pop it, so the caller must
 * pass the same stack and count for successive lines and start the count at zero for a new text.
 * Runs are views into the line, not copies, so its characters must outlive them.
 */
#include "widgets/RichText.h"

#include <array>
#include <cctype>

namespace tumble {

namespace {

constexpr std::string_view kOpenTag = "<color=";
constexpr std::string_view kCloseTag = "</color>";

struct NamedColour {
  std::string_view name;
  glm::vec4 colour;
};

// The usual web colour names.
constexpr std::array<NamedColour, 13> kNamedColours{{
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"green", {0.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
    {"grey", {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}},
    {"gray", {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}},
    {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    {"orange", {1.0f, 165.0f / 255.0f, 0.0f, 1.0f}},
    {"purple", {128.0f / 255.0f, 0.0f, 128.0f / 255.0f, 1.0f}},
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower() is undefined for negative values other than EOF, which a signed
    // char can hold for non-ASCII bytes.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<glm::vec4> ParseTagColour(std::string_view name) {
  if (!name.empty() && name.front() == '#') {
    const std::string_view digits = name.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha starts at 1 and stays there with six digits; eight digits overwrite it. "#FF8000"
    // gives 1, 128/255, 0 and 1.
    glm::vec4 colour{1.0f};
    for (std::size_t channel = 0; channel * 2 < digits.size(); ++channel) {
      const int high = HexDigit(digits[channel * 2]);
      const int low = HexDigit(digits[channel * 2 + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      colour[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return colour;
  }
  for (const NamedColour& named : kNamedColours) {
    if (EqualsIgnoringCase(named.name, name)) return named.colour;
  }
  return std::nullopt;
}

std::size_t ParseRichTextLine(std::string_view line, glm::vec4 baseColour, std::span<TextRun> out,
                              std::span<glm::vec4> openColours, std::size_t& openCount) {
  std::size_t runs = 0;
  // The innermost open colour, or the base colour when the stack is empty.
  auto current = [&]() { return openCount > 0 ? openColours[openCount - 1] : baseColour; };
  std::size_t runStart = 0;
  auto closeRun = [&](std::size_t end) {
    // Empty stretches, as between two adjacent tags, take no slot in `out`.
    if (end > runStart && runs < out.size()) out[runs++] = {line.substr(runStart, end - runStart), current()};
  };
  std::size_t at = 0;
  while (at < line.size() && runs < out.size()) {
    if (line[at] != '<') {
      ++at;
      continue;
    }
    const std::string_view rest = line.substr(at);
    if (rest.starts_with(kCloseTag) && openCount > 0) {
      // The run must be closed before the count changes, since its colour is read from the top of
      // the stack at that moment.
      closeRun(at);
      --openCount;
      at += kCloseTag.size();
      runStart = at;
      continue;
    }
    if (rest.starts_with(kOpenTag)) {
      const std::size_t end = rest.find('>');
      // A tag without '>' on this line, or one that finds the stack full, falls through and stays
      // in the text.
      if (end != std::string_view::npos && openCount < openColours.size()) {
        if (const auto colour = ParseTagColour(rest.substr(kOpenTag.size(), end - kOpenTag.size()))) {
          closeRun(at);
          openColours[openCount++] = *colour;
          // `end` counts from the '<', so this steps just past the '>'. In
          // "a<color=red>b</color>c" the tag starts at 1 and `end` is 10, so the red run starts at
          // 12.
          at += end + 1;
          runStart = at;
          continue;
        }
      }
    }
    ++at;  // not a tag we read: drawn as text
  }
  // The last stretch has no tag to end it. When the loop stopped because `out` was full, this adds
  // nothing.
  closeRun(line.size());
  return runs;
}

}  // namespace tumble
