/*
 * Records 2-D drawing calls as a flat list of commands for later replay in the same order.
 * Textures and fonts are held by pointer, while text bytes are copied into one shared buffer, so a
 * caller's string may go away once DrawText returns.
 */
#include "render/Overlay2D.h"

namespace tumble {

void Overlay2D::DrawRect(const ScreenRect& rect, const glm::vec4& colour) {
  OverlayCommand& command = commands.emplace_back();
  command.kind = OverlayCommand::Kind::Rect;
  command.rect = rect;
  command.colour = colour;
}

void Overlay2D::DrawImage(const Texture& texture, const ScreenRect& rect, const glm::vec4& tint, const UvRect& uv,
                          float rotation) {
  OverlayCommand& command = commands.emplace_back();
  command.kind = OverlayCommand::Kind::Image;
  command.rect = rect;
  command.colour = tint;
  command.uv = uv;
  command.texture = &texture;
  command.rotation = rotation;
}

void Overlay2D::DrawText(const Font& font, std::string_view value, glm::vec2 position, float pixelSize,
                         const glm::vec4& colour, const TextStyle& style) {
  // Written as a negated comparison so that a NaN size is dropped too.
  if (value.empty() || !(pixelSize > 0.0f)) return;
  OverlayCommand& command = commands.emplace_back();
  command.kind = OverlayCommand::Kind::Text;
  command.colour = colour;
  command.font = &font;
  // An offset, not a pointer, because the buffer may move as it grows. It must be read before the
  // insert below: after a first text of 3 bytes, the second starts at 3.
  command.textOffset = static_cast<std::uint32_t>(text.size());
  command.textLength = static_cast<std::uint32_t>(value.size());
  command.position = position;
  command.pixelSize = pixelSize;
  command.style = style;
  text.insert(text.end(), value.begin(), value.end());
}

void Overlay2D::Clear() {
  commands.clear();
  text.clear();
}

}  // namespace tumble
