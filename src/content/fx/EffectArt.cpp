#include "content/fx/EffectArt.h"

#include "content/ui/PictureCanvas.h"

#include "render/RenderSystem.h"
#include "render/Texture.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tumble {

namespace {

using picture::Canvas;
using picture::Disc;
using picture::Ellipse;
using picture::Grow;
using picture::Polygon;
using picture::RoundedBox;
using picture::Sdf;
using picture::Segment;
using picture::Shell;
using picture::Union;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.13f, 0.08f, 0.08f, 1.0f};
constexpr float kOutline = 6.0f;
constexpr glm::vec2 kCentre{64.0f, 64.0f};

// Both shapes at once.
Sdf Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

// Everything below the line y = `y` (the picture's y runs down).
Sdf Below(float y) {
  return [y](glm::vec2 p) { return y - p.y; };
}
Sdf Above(float y) {
  return [y](glm::vec2 p) { return p.y - y; };
}

// A star of `points` points between the two radii, its first point straight up.
std::vector<glm::vec2> StarPoints(glm::vec2 centre, int points, float outer, float inner) {
  std::vector<glm::vec2> corners;
  for (int i = 0; i < 2 * points; ++i) {
    const float angle = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    corners.push_back(centre + r * glm::vec2(std::sin(angle), -std::cos(angle)));
  }
  return corners;
}

void DrawStar(Canvas& canvas) {
  const Sdf star = Grow(Polygon(StarPoints(kCentre + glm::vec2(0.0f, 4.0f), 5, 50.0f, 22.0f)), 4.0f);
  canvas.Paint(Grow(star, kOutline), kInk);
  canvas.Paint(star, {1.0f, 0.80f, 0.10f, 1.0f});
  // A paler inner star and a glint give it the shine of a toy.
  canvas.Paint(Grow(Polygon(StarPoints(kCentre + glm::vec2(0.0f, 4.0f), 5, 30.0f, 13.0f)), 3.0f),
               {1.0f, 0.93f, 0.45f, 1.0f});
  canvas.Paint(Ellipse({52.0f, 40.0f}, {7.0f, 4.5f}, -35.0f), {1.0f, 1.0f, 0.92f, 0.95f});
}

// A round face with its outline and a soft shade at the bottom.
void PaintFace(Canvas& canvas, const glm::vec4& colour, const glm::vec4& shade) {
  const Sdf face = Disc(kCentre, 54.0f);
  canvas.Paint(Grow(face, kOutline), kInk);
  // The face in its shade, then its colour on all but a crescent at the chin.
  canvas.Paint(face, shade);
  canvas.Paint(Intersect(Disc(kCentre + glm::vec2(0.0f, -7.0f), 50.0f), face), colour);
  canvas.Paint(Ellipse({42.0f, 30.0f}, {13.0f, 7.0f}, -30.0f), {1.0f, 1.0f, 1.0f, 0.55f});
}

void DrawEmojiHappy(Canvas& canvas) {
  PaintFace(canvas, {1.0f, 0.82f, 0.16f, 1.0f}, {0.95f, 0.62f, 0.08f, 1.0f});
  // Eyes shut with laughing: two arches.
  for (const float x : {44.0f, 84.0f}) {
    canvas.Paint(Intersect(Shell(Disc({x, 56.0f}, 10.0f), 3.5f), Above(56.0f)), kInk);
  }
  // A wide open smile: the lower half of a disc, a tongue inside.
  const Sdf mouth = Intersect(Disc({64.0f, 72.0f}, 32.0f), Below(72.0f));
  canvas.Paint(Grow(mouth, 3.0f), kInk);
  canvas.Paint(mouth, {0.45f, 0.08f, 0.10f, 1.0f});
  canvas.Paint(Intersect(Disc({64.0f, 112.0f}, 20.0f), mouth), {0.95f, 0.40f, 0.45f, 1.0f});
  canvas.Paint(Intersect(RoundedBox({64.0f, 77.0f}, {26.0f, 5.0f}, 2.0f), mouth), kWhite);
  // Rosy cheeks.
  for (const float x : {30.0f, 98.0f}) canvas.Paint(Ellipse({x, 76.0f}, {9.0f, 6.0f}), {1.0f, 0.45f, 0.35f, 0.6f});
}

void DrawEmojiAngry(Canvas& canvas) {
  PaintFace(canvas, {0.95f, 0.30f, 0.16f, 1.0f}, {0.75f, 0.12f, 0.08f, 1.0f});
  // Brows pulled down to the nose, eyes under them.
  canvas.Paint(Segment({30.0f, 40.0f}, {56.0f, 52.0f}, 6.0f), kInk);
  canvas.Paint(Segment({98.0f, 40.0f}, {72.0f, 52.0f}, 6.0f), kInk);
  for (const float x : {45.0f, 83.0f}) {
    canvas.Paint(Ellipse({x, 62.0f}, {8.0f, 9.0f}), kWhite);
    canvas.Paint(Disc({x + (x < 64.0f ? 2.0f : -2.0f), 64.0f}, 4.5f), kInk);
  }
  // A tight frown: the top of a ring.
  canvas.Paint(Intersect(Shell(Disc({64.0f, 106.0f}, 20.0f), 4.0f), Above(100.0f)), kInk);
  // The cross-shaped vein of a cartoon temper, top right.
  const Sdf vein = Union({Segment({96.0f, 14.0f}, {104.0f, 22.0f}, 3.0f), Segment({112.0f, 14.0f}, {104.0f, 22.0f}, 3.0f),
                          Segment({96.0f, 30.0f}, {104.0f, 22.0f}, 3.0f), Segment({112.0f, 30.0f}, {104.0f, 22.0f}, 3.0f)});
  canvas.Paint(Grow(vein, 2.5f), kInk);
  canvas.Paint(vein, {1.0f, 0.85f, 0.85f, 1.0f});
}

// Coverage that falls off softly from a shape's edge over `soft` texels inward.
void PaintSoft(Canvas& canvas, const Sdf& shape, float soft, const glm::vec4& colour) {
  canvas.PaintCoverage([&shape, soft](glm::vec2 p) { return glm::clamp(-shape(p) / soft, 0.0f, 1.0f); }, colour);
}

void DrawBurst(Canvas& canvas) {
  const Sdf rays = Grow(Polygon(StarPoints(kCentre, 8, 60.0f, 18.0f)), 2.0f);
  PaintSoft(canvas, rays, 14.0f, kWhite);
  PaintSoft(canvas, Disc(kCentre, 26.0f), 18.0f, kWhite);
}

void DrawRing(Canvas& canvas) { PaintSoft(canvas, Shell(Disc(kCentre, 50.0f), 9.0f), 6.0f, kWhite); }

void DrawPaper(Canvas& canvas) { canvas.Paint(RoundedBox({16.0f, 10.0f}, {14.5f, 8.5f}, 3.0f), kWhite); }

void DrawPuff(Canvas& canvas) {
  const Sdf cloud = Union({Disc({32.0f, 36.0f}, 18.0f), Disc({20.0f, 30.0f}, 12.0f), Disc({44.0f, 28.0f}, 13.0f),
                           Disc({30.0f, 20.0f}, 13.0f)});
  PaintSoft(canvas, cloud, 16.0f, kWhite);
}

// A dot that stays solid most of the way out: it keeps its colour when laid over a bright floor.
void DrawSpark(Canvas& canvas) { PaintSoft(canvas, Disc({16.0f, 16.0f}, 15.0f), 7.0f, kWhite); }

struct Picture {
  std::string_view name;
  int width = 128;
  int height = 128;
  void (*draw)(Canvas&) = nullptr;
};

const std::array<Picture, kFxArtNames.size()> kPictures{{
    {kFxStar, 128, 128, DrawStar},
    {kFxEmojiHappy, 128, 128, DrawEmojiHappy},
    {kFxEmojiAngry, 128, 128, DrawEmojiAngry},
    {kFxBurst, 128, 128, DrawBurst},
    {kFxRing, 128, 128, DrawRing},
    {kFxPaper, 32, 20, DrawPaper},
    {kFxPuff, 64, 64, DrawPuff},
    {kFxSpark, 32, 32, DrawSpark},
}};

}  // namespace

void RegisterEffectArt(RenderSystem& render) {
  for (const Picture& picture : kPictures) {
    if (render.FindTexture(picture.name) != nullptr) continue;
    render.AddTexture(std::string(picture.name), PaintedOnUse(picture.width, picture.height, picture.draw));
  }
}

const Texture* EffectPicture(RenderSystem* render, std::string_view name) {
  return render != nullptr ? render->FindTexture(name) : nullptr;
}

}  // namespace tumble
