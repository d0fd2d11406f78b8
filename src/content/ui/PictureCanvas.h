#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tumble {

class Texture;

/// Pictures drawn in code: shapes as signed distance functions and a canvas that paints them with an
/// anti-aliased rim. Shared by the interface's art and the effects' art. Pictures are drawn in texels with
/// y running down, as the texture's rows do; a texel's centre is at +0.5.
namespace picture {

/// Signed distance in texels to a shape's edge: negative inside.
using Sdf = std::function<float(glm::vec2)>;

Sdf Disc(glm::vec2 centre, float radius);
/// A segment with rounded ends: a capsule.
Sdf Segment(glm::vec2 a, glm::vec2 b, float radius);
Sdf RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius);
/// Turned `degrees` clockwise on the picture. The distance is a first-order estimate, close to exact near
/// the edge, which is all coverage and outlines need.
Sdf Ellipse(glm::vec2 centre, glm::vec2 radii, float degrees = 0.0f);
/// Any simple polygon, either winding.
Sdf Polygon(std::vector<glm::vec2> points);
Sdf Union(std::initializer_list<Sdf> shapes);
/// The part of `shape` inside `mask`.
Sdf Intersect(Sdf shape, Sdf mask);
/// `by` texels bigger all round (smaller for a negative `by`); corners come out rounded.
Sdf Grow(Sdf shape, float by);
/// A band `halfWidth` either side of the shape's edge.
Sdf Shell(Sdf shape, float halfWidth);
/// The shape seen in a vertical mirror through the middle of a picture `width` texels wide.
Sdf Mirror(Sdf shape, float width);

/// Straight-alpha RGBA in [0, 1], all clear to start with.
class Canvas {
public:
  Canvas(int width, int height);

  /// `colour` laid "over" the canvas, its alpha scaled by `coverage` (0 to 1) at each texel centre.
  void PaintCoverage(const std::function<float(glm::vec2)>& coverage, const glm::vec4& colour);
  /// Coverage falls from 1 to 0 across the texel at the edge: the anti-aliased rim.
  void Paint(const Sdf& shape, const glm::vec4& colour);
  std::unique_ptr<Texture> ToTexture() const;
  /// Straight-alpha RGBA8, rows from the top.
  std::vector<std::uint8_t> Bytes() const;

private:
  int width = 0;
  int height = 0;
  std::vector<glm::vec4> pixels;
};

/// A picture of `width` × `height` texels that `draw` paints on a clear canvas when the texture is painted
/// (by a window before its first frame, a backend before an upload, or a copy tinted from it), not before.
std::unique_ptr<Texture> PaintedOnUse(int width, int height, std::function<void(Canvas&)> draw);

/// The interface icons' look: white figures with an ink line round them.
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.13f, 0.08f, 0.08f, 1.0f};
/// Icons: the outline round the whole figure, and the thinner line round a part drawn on top of another.
inline constexpr float kOutline = 5.0f;
inline constexpr float kLine = 2.5f;
/// Shape edges sit this far inside the picture: the half-covered rim texel and one clear texel beyond it
/// keep filtering and nine-slice stretching from smearing the edge.
inline constexpr float kMargin = 1.5f;
/// The middle of a 128² icon.
inline constexpr glm::vec2 kIconCentre{64.0f, 64.0f};

/// `part` in `colour` with an ink line `line` texels wide round it.
void PaintLined(Canvas& canvas, const Sdf& part, const glm::vec4& colour, float line = kLine);

}  // namespace picture
}  // namespace tumble
