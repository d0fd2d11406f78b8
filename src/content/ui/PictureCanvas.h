#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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

private:
  int width = 0;
  int height = 0;
  std::vector<glm::vec4> pixels;
};

}  // namespace picture
}  // namespace tumble
