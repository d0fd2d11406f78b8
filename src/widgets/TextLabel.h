#pragma once

#include "widgets/Graphic.h"

#include "render/Font.h"
#include "render/Overlay2D.h"

#include <string>
#include <string_view>

namespace tumble {

/// A text drawn in its interface rectangle in the interface font. With `richText`, colour tags recolour
/// parts of it: "<color=green>Me</color>", "<color=#FF8800>", "<color=#FF880080>"; tags nest, and a tag
/// that cannot be read is drawn as it stands. '\n' breaks lines. Text is not wrapped; with `shrinkToFit`
/// a line too wide for the rectangle draws smaller instead of running out of it.
class TextLabel : public Graphic {
public:
  enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

  /// Height of the font in interface units.
  float fontSize = 32.0f;
  TextAlign alignment = TextAlign::Center;
  VerticalAlign verticalAlignment = VerticalAlign::Middle;
  bool richText = true;
  bool shrinkToFit = false;
  /// Outline or shadow, in `effectColour`; its size scales with the text.
  TextEffect effect = TextEffect::None;
  glm::vec4 effectColour{0.0f, 0.0f, 0.0f, 0.85f};
  /// Interface units the outline or shadow reaches; 0 picks a sixteenth of the drawn size.
  float effectSize = 0.0f;
  /// Another font than the interface font; must outlive the label.
  const Font* font = nullptr;

  const std::string& Text() const { return text; }
  /// Keeps the buffer's storage, so setting texts of similar length allocates nothing.
  void SetText(std::string_view value) { text.assign(value); }

  void Paint(PaintContext& context, const ScreenRect& pixels, glm::vec2 scale) const override;

private:
  std::string text;
};

}  // namespace tumble
