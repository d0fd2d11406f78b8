#pragma once

#include "engine/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tumble {

class Font;
class Overlay2D;
struct ScreenRect;
struct TextRun;

/// What a graphic draws with, handed down by the widget system for one frame.
struct PaintContext {
  Overlay2D& overlay;
  /// The interface font, or nullptr when there is none (text is then skipped).
  const Font* font = nullptr;
};

/// Something drawn in an interface rectangle: an image or a text. Sits on an object that has a
/// RectTransform under a Canvas, and draws while its object is active and the component is enabled
/// (disabling it hides this graphic only, not the object's children). `colour` is RGBA 0..1 as it appears
/// on the screen; alpha 0 draws nothing.
class Graphic : public Component {
public:
  glm::vec4 colour{1.0f};

  float Alpha() const { return colour.a; }
  void SetAlpha(float alpha) { colour.a = alpha; }

  /// Queues this graphic into `context.overlay` over `pixels` (its rectangle on the screen); `scale` is
  /// screen pixels per interface unit along x and y, local scales included.
  virtual void Paint(PaintContext& context, const ScreenRect& pixels, glm::vec2 scale) const = 0;
};

}  // namespace tumble
