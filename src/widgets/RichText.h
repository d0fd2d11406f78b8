#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <span>
#include <string_view>

namespace tumble {

/// A stretch of one line of text in one colour.
struct TextRun {
  std::string_view text;  ///< into the parsed string
  glm::vec4 colour{1.0f};
};

/// Splits one line of rich text (no '\n') into runs in order, starting in `baseColour`. `<color=...>`
/// takes a colour name or #RRGGBB / #RRGGBBAA; `</color>` returns to the colour before it; tags that
/// cannot be read, and a `</color>` with nothing open, are text. `openColours` carries the colours opened
/// by earlier lines (innermost last) and is updated, so that tags span lines. Writes at most out.size()
/// runs (the rest of the line is dropped) and returns how many.
std::size_t ParseRichTextLine(std::string_view line, glm::vec4 baseColour, std::span<TextRun> out,
                              std::span<glm::vec4> openColours, std::size_t& openCount);

/// The colour a tag names: "red", "green", "#RRGGBB", "#RRGGBBAA" (case-insensitive), or none.
std::optional<glm::vec4> ParseTagColour(std::string_view name);

}  // namespace tumble
