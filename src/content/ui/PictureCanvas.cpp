/*
 * Turns shapes into pixels: a shape is a closure giving the signed distance from a point to its
 * edge, and the combinators wrap such closures in new ones that own their parts. Painting samples
 * a closure at the texel centres, turns distance into coverage and blends a colour over what is
 * already there, so later paints lie on top. The float pixels become bytes only when a texture
 * needs them.
 */
#include "content/ui/PictureCanvas.h"

#include "render/Texture.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tumble::picture {

Sdf Disc(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Sdf Segment(glm::vec2 a, glm::vec2 b, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 ab = b - a;
    // The nearest point along the segment, held between its ends. The ends must differ, since the
    // squared length is the divisor.
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - t * ab) - radius;
  };
}

Sdf RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
  return [=](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - centre) - halfSize + cornerRadius;
    // The first term measures outside a corner or side, the second inside; one of them is always
    // zero.
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
  };
}

Sdf Ellipse(glm::vec2 centre, glm::vec2 radii, float degrees) {
  const float c = std::cos(glm::radians(degrees));
  const float s = std::sin(glm::radians(degrees));
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    const glm::vec2 local{c * d.x + s * d.y, -s * d.x + c * d.y};
    const float k0 = glm::length(local / radii);
    const float k1 = glm::length(local / (radii * radii));
    // At the centre both lengths vanish and the estimate would be 0 / 0, so the depth there is the
    // shorter radius.
    if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
  };
}

Sdf Polygon(std::vector<glm::vec2> points) {
  return [points = std::move(points)](glm::vec2 p) {
    float nearest = glm::dot(p - points[0], p - points[0]);
    float sign = 1.0f;
    // j trails i and starts at the last point, which closes the outline. The list must not be
    // empty.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const glm::vec2 edge = points[j] - points[i];
      const glm::vec2 w = p - points[i];
      const glm::vec2 b = w - edge * glm::clamp(glm::dot(w, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
      nearest = std::min(nearest, glm::dot(b, b));
      const bool above = p.y >= points[i].y;
      const bool below = p.y < points[j].y;
      const bool left = edge.x * w.y > edge.y * w.x;
      // Each edge that a sideways ray from p crosses flips the sign. The half-open height test
      // counts a shared corner once.
      if ((above && below && left) || (!above && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(nearest);
  };
}

Sdf Union(std::initializer_list<Sdf> shapes) {
  // The list's array dies with the caller's expression, so the shapes are copied. At least one is
  // needed.
  return [parts = std::vector<Sdf>(shapes)](glm::vec2 p) {
    float d = parts.front()(p);
    for (std::size_t i = 1; i < parts.size(); ++i) d = std::min(d, parts[i](p));
    return d;
  };
}

Sdf Intersect(Sdf shape, Sdf mask) {
  return [shape = std::move(shape), mask = std::move(mask)](glm::vec2 p) { return std::max(shape(p), mask(p)); };
}

Sdf Grow(Sdf shape, float by) {
  return [shape = std::move(shape), by](glm::vec2 p) { return shape(p) - by; };
}

Sdf Shell(Sdf shape, float halfWidth) {
  return [shape = std::move(shape), halfWidth](glm::vec2 p) { return std::abs(shape(p)) - halfWidth; };
}

Sdf Mirror(Sdf shape, float width) {
  return [shape = std::move(shape), width](glm::vec2 p) { return shape({width - p.x, p.y}); };
}

Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

void Canvas::PaintCoverage(const std::function<float(glm::vec2)>& coverage, const glm::vec4& colour) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float a = colour.a * coverage({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      // Skipping clear texels also keeps alpha above zero for the division below.
      if (a <= 0.0f) continue;
      glm::vec4& under = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)];
      const float kept = under.a * (1.0f - a);
      const float alpha = a + kept;
      // Dividing by alpha returns to straight colour: half-covered white over opaque ink red 0.13
      // gives 0.565, but over a clear texel stays 1 with alpha 0.5.
      under = glm::vec4((glm::vec3(colour) * a + glm::vec3(under) * kept) / alpha, alpha);
    }
  }
}

void Canvas::Paint(const Sdf& shape, const glm::vec4& colour) {
  // Distance -0.5 gives 1, the edge itself 0.5, and +0.5 gives 0.
  PaintCoverage([&shape](glm::vec2 p) { return glm::clamp(0.5f - shape(p), 0.0f, 1.0f); }, colour);
}

std::vector<std::uint8_t> Canvas::Bytes() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels.size() * 4);
  for (const glm::vec4& pixel : pixels) {
    for (int channel = 0; channel < 4; ++channel) {
      bytes.push_back(static_cast<std::uint8_t>(std::lround(glm::clamp(pixel[channel], 0.0f, 1.0f) * 255.0f)));
    }
  }
  return bytes;
}

std::unique_ptr<Texture> Canvas::ToTexture() const {
  return std::make_unique<Texture>(width, height, Texture::Format::Rgba8, Bytes());
}

std::unique_ptr<Texture> PaintedOnUse(int width, int height, std::function<void(Canvas&)> draw) {
  // The closure outlives this call, so it owns the sizes and `draw`; whatever `draw` refers to
  // must live as long.
  return std::make_unique<Texture>(width, height, Texture::Format::Rgba8, [width, height, draw = std::move(draw)] {
    Canvas canvas(width, height);
    draw(canvas);
    return canvas.Bytes();
  });
}

void PaintLined(Canvas& canvas, const Sdf& part, const glm::vec4& colour, float line) {
  // The grown shape goes first; the part then covers all of it but the rim.
  canvas.Paint(Grow(part, line), kInk);
  canvas.Paint(part, colour);
}

}  // namespace tumble::picture
