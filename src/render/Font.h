#pragma once

#include "render/Texture.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tumble {

/// Where a line of text sits relative to the position it is drawn at.
enum class TextAlign : std::uint8_t { Left, Center, Right };

/// One glyph placed on the screen: a rectangle in pixels (origin bottom-left) and its part of the atlas
/// (u to the right, v down from the atlas's top row).
struct GlyphQuad {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

/// A TrueType font baked into one alpha atlas at a few pixel sizes, for the overlay. Covers printable
/// ASCII and Latin-1; other characters draw as '?'. Text is UTF-8; '\n' starts a new line below. A size
/// is drawn from the smallest baked size at least as large, scaled down (or the largest, scaled up).
class Font {
public:
  /// The interface font.
  static constexpr std::string_view kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// Pixel sizes baked by default: small text and titles.
  static constexpr std::array<float, 3> kDefaultBakedSizes{24.0f, 64.0f, 144.0f};
  /// Width and height of the atlas in pixels.
  static constexpr int kAtlasSize = 2048;

  /// Reads and bakes a font; nullptr, with an error in the log, when the file cannot be read or is not a
  /// font. Sizes that do not fit the atlas are logged and left out (at least one must fit).
  static std::unique_ptr<Font> Load(const std::string& path, std::span<const float> bakedSizes = kDefaultBakedSizes);

  /// Pixels from the baseline up to the top of the tallest glyphs, at `pixelSize`.
  float Ascent(float pixelSize) const { return ascent * pixelSize; }
  /// Pixels from the baseline down to the bottom of the lowest glyphs (positive).
  float Descent(float pixelSize) const { return descent * pixelSize; }
  /// Pixels from one baseline to the next.
  float LineHeight(float pixelSize) const { return lineHeight * pixelSize; }
  /// Width in pixels of the widest line of `text` at `pixelSize`: the sum of its glyphs' advances.
  float MeasureWidth(std::string_view text, float pixelSize) const;
  /// Places `text` with its first baseline through `position` (pixels, origin bottom-left), each line
  /// aligned on position.x. Writes at most out.size() quads (spaces make none) and returns how many; one
  /// quad per byte of text is always enough.
  std::size_t Layout(std::string_view text, glm::vec2 position, float pixelSize, TextAlign align,
                     std::span<GlyphQuad> out) const;

  /// The baked glyphs (Alpha8, kAtlasSize square).
  const Texture& Atlas() const { return *atlas; }
  /// Pixel sizes that were baked, smallest first.
  std::span<const float> BakedSizes() const { return sizes; }

private:
  struct Glyph {
    glm::vec2 offsetMin{0.0f};  // from the pen, in baked pixels, y down
    glm::vec2 offsetMax{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;  // baked pixels
    bool visible = false;  // has an outline (a space has none)
  };
  // Glyphs of one baked size, by character code (0..255); characters without one are '?'.
  struct Baked {
    float pixelSize = 0.0f;
    std::array<Glyph, 256> glyphs{};
    std::array<bool, 256> present{};
  };

  Font() = default;
  const Baked& BakedFor(float pixelSize) const;
  const Glyph& GlyphFor(const Baked& baked, char32_t codepoint) const;
  float LineWidth(const Baked& baked, std::string_view line) const;

  std::unique_ptr<Texture> atlas;
  std::vector<Baked> baked;   // smallest first
  std::vector<float> sizes;   // baked[i].pixelSize
  float ascent = 0.0f;        // per pixel of size
  float descent = 0.0f;
  float lineHeight = 0.0f;
};

}  // namespace tumble
