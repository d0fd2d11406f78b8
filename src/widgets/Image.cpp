/*
 * Draws a picture or flat rectangle into the overlay by one of three routes. Without a texture, a
 * plain rectangle is cut by the fill; a bordered sprite with no fill method goes out as up to nine
 * quads; anything else is one quad whose screen rectangle and texture coordinates are trimmed
 * together. Aspect fitting comes before both picture routes, so borders and fills work on the
 * fitted rectangle. Screen y grows upward while texture v grows downward, hence the crossed
 * vertical indices.
 */
#include "widgets/Image.h"

#include "render/Texture.h"

#include <algorithm>

namespace tumble {

namespace {

// `rect` and `uv` cut down to the part a fill shows.
void ApplyFill(Image::FillMethod method, float amount, bool fromEnd, ScreenRect& rect, UvRect& uv) {
  // Screen and texture lose the same fraction, so the picture is cropped and not squeezed. A
  // horizontal amount of 0.25 on a width of 200 cuts 150: 50 pixels remain, showing a quarter of
  // the u span.
  if (method == Image::FillMethod::None) return;
  const float kept = std::clamp(amount, 0.0f, 1.0f);
  if (method == Image::FillMethod::Horizontal) {
    const float cut = rect.width * (1.0f - kept);
    const float uvCut = (uv.max.x - uv.min.x) * (1.0f - kept);
    rect.width -= cut;
    if (fromEnd) {
      rect.x += cut;
      uv.min.x += uvCut;
    } else {
      uv.max.x -= uvCut;
    }
    return;
  }
  // Vertical: v runs down from the top row, so the bottom of the image is uv.max.y.
  const float cut = rect.height * (1.0f - kept);
  const float uvCut = (uv.max.y - uv.min.y) * (1.0f - kept);
  rect.height -= cut;
  if (fromEnd) {
    // Keeping the top raises the screen edge but lowers the largest v, because the cut rows are
    // the bottom ones.
    rect.y += cut;
    uv.max.y -= uvCut;
  } else {
    uv.min.y += uvCut;
  }
}

// The biggest rectangle of the sprite's proportions centred in `rect`.
ScreenRect FitAspect(const ScreenRect& rect, const Sprite& sprite) {
  // The size in texels comes from the sprite's part of the texture, not the whole of it. A 64 by
  // 32 part in a 100 by 100 rectangle gets scale 1.5625, so it draws 100 by 50, raised by 25.
  const float spriteWidth = (sprite.uv.max.x - sprite.uv.min.x) * static_cast<float>(sprite.texture->Width());
  const float spriteHeight = (sprite.uv.max.y - sprite.uv.min.y) * static_cast<float>(sprite.texture->Height());
  if (spriteWidth <= 0.0f || spriteHeight <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
  const float scale = std::min(rect.width / spriteWidth, rect.height / spriteHeight);
  const float width = spriteWidth * scale;
  const float height = spriteHeight * scale;
  return {rect.x + 0.5f * (rect.width - width), rect.y + 0.5f * (rect.height - height), width, height};
}

// Nine slices: the corners keep their size, the edges stretch one way, the middle both.
void PaintSliced(Overlay2D& overlay, const Sprite& sprite, const ScreenRect& rect, glm::vec2 pixelsPerTexel,
                 const glm::vec4& colour) {
  const glm::vec2 texels(static_cast<float>(sprite.texture->Width()), static_cast<float>(sprite.texture->Height()));
  // Screen borders, shrunk together when the rectangle is smaller than both borders.
  float left = sprite.border.x * pixelsPerTexel.x;
  float right = sprite.border.z * pixelsPerTexel.x;
  float bottom = sprite.border.y * pixelsPerTexel.y;
  float top = sprite.border.w * pixelsPerTexel.y;
  // Borders of 30 and 10 in a width of 20 are halved to 15 and 5: they keep their ratio, meet
  // exactly and leave the middle column empty. The test for a positive sum keeps the division away
  // from zero.
  if (left + right > rect.width && left + right > 0.0f) {
    const float shrink = rect.width / (left + right);
    left *= shrink;
    right *= shrink;
  }
  if (bottom + top > rect.height && bottom + top > 0.0f) {
    const float shrink = rect.height / (bottom + top);
    bottom *= shrink;
    top *= shrink;
  }
  const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
  // Texture cuts use the full border in texels even when the screen borders were shrunk, so a
  // small rectangle shows whole corners at a smaller size.
  const float us[4] = {sprite.uv.min.x, sprite.uv.min.x + sprite.border.x / texels.x,
                       sprite.uv.max.x - sprite.border.z / texels.x, sprite.uv.max.x};
  // v grows downward: the bottom row of slices takes the largest v.
  const float vs[4] = {sprite.uv.max.y, sprite.uv.max.y - sprite.border.y / texels.y,
                       sprite.uv.min.y + sprite.border.w / texels.y, sprite.uv.min.y};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const ScreenRect part{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      if (part.width <= 0.0f || part.height <= 0.0f) continue;
      // Row 0 is the bottom row and `vs` falls as the row rises, so the next row's entry is the
      // smaller v.
      const UvRect uv{{us[column], vs[row + 1]}, {us[column + 1], vs[row]}};
      overlay.DrawImage(*sprite.texture, part, colour, uv);
    }
  }
}

}  // namespace

void Image::Paint(PaintContext& context, const ScreenRect& pixels, glm::vec2 scale) const {
  if (colour.a <= 0.0f) return;
  ScreenRect rect = pixels;
  if (sprite.Empty()) {
    UvRect ignored;
    // The fill trims a plain rectangle too; the texture coordinates it also changes have no use
    // here.
    ApplyFill(fillMethod, fillAmount, fillFromEnd, rect, ignored);
    if (rect.width > 0.0f && rect.height > 0.0f) context.overlay.DrawRect(rect, colour);
    return;
  }
  if (preserveAspect) rect = FitAspect(rect, sprite);
  const bool sliced = sprite.border != glm::vec4(0.0f) && fillMethod == FillMethod::None;
  if (sliced) {
    // With a scale of 2 and a `borderScale` of 0.5, a border of 10 texels covers 10 pixels.
    PaintSliced(context.overlay, sprite, rect, scale * borderScale, colour);
    return;
  }
  UvRect uv = sprite.uv;
  ApplyFill(fillMethod, fillAmount, fillFromEnd, rect, uv);
  const float turn = fillMethod == FillMethod::None ? rotation : 0.0f;
  if (rect.width > 0.0f && rect.height > 0.0f) context.overlay.DrawImage(*sprite.texture, rect, colour, uv, turn);
}

}  // namespace tumble
