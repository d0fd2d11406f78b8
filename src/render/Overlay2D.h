#pragma once

#include "render/Font.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tumble {

class Texture;

/// A rectangle on the screen by its bottom-left corner and size, in pixels (origin bottom-left).
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

/// Part of an image as fractions of its width and height: u to the right, v down from the top row.
struct UvRect {
  glm::vec2 min{0.0f, 0.0f};
  glm::vec2 max{1.0f, 1.0f};
};

/// How text is set apart from what is behind it.
enum class TextEffect : std::uint8_t {
  None,
  Shadow,   ///< one copy `effectSize` pixels down and to the right
  Outline,  ///< copies all round at `effectSize` pixels
};

/// Alignment and legibility of one text.
struct TextStyle {
  TextAlign align = TextAlign::Left;
  TextEffect effect = TextEffect::None;
  glm::vec4 effectColour{0.0f, 0.0f, 0.0f, 0.85f};
  /// Pixels; 0 picks pixelSize / 16 (at least 1).
  float effectSize = 0.0f;
};

/// One queued 2-D command.
struct OverlayCommand {
  enum class Kind : std::uint8_t { Rect, Image, Text } kind = Kind::Rect;
  ScreenRect rect;                ///< Rect, Image
  glm::vec4 colour{1.0f};         ///< fill, tint or text colour
  UvRect uv;                      ///< Image
  const Texture* texture = nullptr;  ///< Image
  float rotation = 0.0f;             ///< Image: degrees anticlockwise about the rectangle's centre
  const Font* font = nullptr;        ///< Text
  std::uint32_t textOffset = 0;      ///< Text: bytes into the overlay's text store
  std::uint32_t textLength = 0;
  glm::vec2 position{0.0f};       ///< Text: the first baseline's anchor point
  float pixelSize = 0.0f;         ///< Text
  TextStyle style;                ///< Text
};

/// The 2-D layer drawn over the 3-D scene, in pixels with the origin at the bottom-left. Commands queue
/// during the frame and are drawn in order (later ones on top) by the render system, which then clears
/// the queue. Colours are RGBA 0..1 as they appear on the screen (sRGB, not linear), alpha blended.
/// Textures and fonts must stay alive until the frame is drawn. Nothing allocates once the queue has
/// grown to the frame's size.
class Overlay2D {
public:
  /// A filled rectangle.
  void DrawRect(const ScreenRect& rect, const glm::vec4& colour);
  /// An image stretched over `rect`, upright (its top row at the rectangle's top), multiplied by `tint`,
  /// then turned `rotation` degrees anticlockwise about the rectangle's centre.
  void DrawImage(const Texture& texture, const ScreenRect& rect, const glm::vec4& tint = glm::vec4(1.0f),
                 const UvRect& uv = {}, float rotation = 0.0f);
  /// UTF-8 `text` at `pixelSize` with its first baseline through `position`, aligned by `style.align`.
  void DrawText(const Font& font, std::string_view text, glm::vec2 position, float pixelSize,
                const glm::vec4& colour, const TextStyle& style = {});
  /// Width in pixels that DrawText gives `text` (its widest line).
  static float MeasureText(const Font& font, std::string_view text, float pixelSize) {
    return font.MeasureWidth(text, pixelSize);
  }

  /// This frame's commands, in drawing order.
  std::span<const OverlayCommand> Commands() const { return commands; }
  /// The text of a Text command of this frame.
  std::string_view Text(const OverlayCommand& command) const {
    return std::string_view(text.data() + command.textOffset, command.textLength);
  }
  /// Bytes of text queued this frame: an upper bound on the glyphs to draw.
  std::size_t TextBytes() const { return text.size(); }
  /// Drops every command (the render system does so after each frame).
  void Clear();

private:
  std::vector<OverlayCommand> commands;
  std::vector<char> text;  // every Text command's bytes, back to back
};

}  // namespace tumble
