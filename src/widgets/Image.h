#pragma once

#include "widgets/Graphic.h"

#include "render/Overlay2D.h"

#include <glm/vec4.hpp>

namespace tumble {

class Texture;

/// A picture for an image: part of a texture, with optional borders that keep their size when the image
/// is stretched (nine slices). An empty sprite draws a plain rectangle.
struct Sprite {
  const Texture* texture = nullptr;
  UvRect uv;
  /// Texels of the texture kept unstretched at the left, bottom, right and top; zeros stretch it all.
  glm::vec4 border{0.0f};

  bool Empty() const { return texture == nullptr; }
};

/// A picture or a plain coloured rectangle filling its interface rectangle, multiplied by `colour`. A
/// fill method shows only part of it (gauges and timers).
class Image : public Graphic {
public:
  enum class FillMethod : std::uint8_t {
    None,        ///< the whole image
    Horizontal,  ///< the left part (or the right part with fillFromEnd)
    Vertical,    ///< the bottom part (or the top part with fillFromEnd)
  };

  Sprite sprite;
  FillMethod fillMethod = FillMethod::None;
  /// Fraction shown by the fill method, clamped to [0, 1] when drawn.
  float fillAmount = 1.0f;
  /// Fill from the right or top instead of the left or bottom.
  bool fillFromEnd = false;
  /// Keep the sprite's width-to-height ratio, centred in the rectangle.
  bool preserveAspect = false;
  /// Interface units a border texel of the sprite takes on the screen.
  float borderScale = 1.0f;
  /// Degrees the picture is turned anticlockwise about its rectangle's centre, as drawn; a whole picture
  /// only (nine-slice and filled images stay upright). The rectangle itself does not turn.
  float rotation = 0.0f;

  void Paint(PaintContext& context, const ScreenRect& pixels, glm::vec2 scale) const override;
};

}  // namespace tumble
