/*
 * Paints the interface's pictures of the soccer characters and balls from their designs.
 * Registration walks both design lists and gives the render system a texture source for each name
 * it doesn't have yet, with a drawing function that holds its own copy of the design. Those
 * functions layer signed distance shapes from back to front, so the order of the paint calls
 * decides what covers what. Coordinates are in pixels of a square picture, with y growing
 * downward.
 */
#include "content/soccer/SoccerArt.h"

#include "content/soccer/SoccerBalls.h"
#include "content/soccer/SoccerCharacters.h"
#include "content/ui/PictureCanvas.h"

#include "engine/Log.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <vector>

namespace tumble {

namespace {

using namespace picture;

// The shapes below are written in fixed pixels for this size, so changing it alone would not scale
// them.
constexpr int kSize = 128;

// The designs' colours are linear, as the renderer takes them; the interface shows texels as they are.
glm::vec4 Shown(const glm::vec3& linear, float shade = 1.0f) {
  // Clamped before the power, so a shade can't push a channel out of range. A linear 0.5 comes out
  // at about 0.73.
  return {glm::pow(glm::clamp(linear * shade, 0.0f, 1.0f), glm::vec3(1.0f / 2.2f)), 1.0f};
}

// Mixes a fifth of white into the linear colour, which sets the head off from shoulders of the
// same colour.
glm::vec4 Lighter(const glm::vec3& linear) { return Shown(glm::mix(linear, glm::vec3(1.0f), 0.2f)); }

// The bust: shoulders at the bottom, the head above them; the accessory drawn over it.
struct Bust {
  // The head spans y 26 to 86. Of the two shoulder boxes the first rounds the top, and the second,
  // with its small corner radius, fills the bottom corners out to the picture's edge.
  Sdf head = Disc({64.0f, 56.0f}, 30.0f);
  Sdf shoulders = Union({RoundedBox({64.0f, 110.0f}, {44.0f, 18.0f}, 18.0f), RoundedBox({64.0f, 120.0f}, {44.0f, 8.0f}, 2.0f)});
};

// Glasses bring their own lenses at the same two places, so the eyes are left out under them.
void DrawEyes(Canvas& d, bool covered) {
  for (const float x : {52.0f, 76.0f}) {
    if (!covered) {
      d.Paint(Disc({x, 60.0f}, 7.0f), kWhite);
      d.Paint(Disc({x, 61.0f}, 3.5f), kInk);
    }
  }
}

void DrawAccessory(Canvas& d, HumanoidAccessory accessory, const glm::vec4& main) {
  const glm::vec4 dark{main.r * 0.75f, main.g * 0.75f, main.b * 0.75f, 1.0f};
  switch (accessory) {
    case HumanoidAccessory::Cap: {
      // The box cuts the disc off below y 46, leaving a dome. The peak is painted first so that
      // the dome covers its inner end.
      const Sdf dome = Intersect(Disc({64.0f, 48.0f}, 31.0f), RoundedBox({64.0f, 26.0f}, {40.0f, 20.0f}, 1.0f));
      PaintLined(d, Segment({58.0f, 42.0f}, {100.0f, 46.0f}, 5.0f), dark);
      PaintLined(d, dome, main);
      d.Paint(Disc({64.0f, 17.0f}, 4.0f), kWhite);
      break;
    }
    case HumanoidAccessory::TopHat:
      PaintLined(d, RoundedBox({64.0f, 32.0f}, {40.0f, 4.0f}, 3.0f), main);
      PaintLined(d, RoundedBox({64.0f, 15.0f}, {22.0f, 15.0f}, 2.0f), main);
      d.Paint(RoundedBox({64.0f, 25.0f}, {22.0f, 4.0f}, 0.0f), {0.85f, 0.15f, 0.18f, 1.0f});
      break;
    case HumanoidAccessory::Crown: {
      const Sdf crown = Grow(Polygon({{38.0f, 36.0f}, {38.0f, 12.0f}, {50.0f, 24.0f}, {64.0f, 6.0f}, {78.0f, 24.0f},
                                      {90.0f, 12.0f}, {90.0f, 36.0f}}),
                             1.5f);
      PaintLined(d, crown, main);
      PaintLined(d, Disc({64.0f, 29.0f}, 4.5f), {0.20f, 0.50f, 0.95f, 1.0f}, 1.5f);
      break;
    }
    case HumanoidAccessory::Headband:
      // Cut with a disc slightly larger than the head, 31.5 against 30, so the band follows the
      // head's curve and stands out a little.
      PaintLined(d, Intersect(RoundedBox({64.0f, 42.0f}, {40.0f, 6.0f}, 0.0f), Disc({64.0f, 56.0f}, 31.5f)), main);
      PaintLined(d, Segment({88.0f, 40.0f}, {102.0f, 50.0f}, 3.5f), main);
      break;
    case HumanoidAccessory::Glasses:
      for (const float x : {52.0f, 76.0f}) PaintLined(d, Disc({x, 60.0f}, 9.0f), main, 2.0f);
      d.Paint(Segment({60.0f, 58.0f}, {68.0f, 58.0f}, 2.0f), main);
      d.Paint(Disc({49.0f, 57.0f}, 2.5f), {1.0f, 1.0f, 1.0f, 0.7f});
      d.Paint(Disc({73.0f, 57.0f}, 2.5f), {1.0f, 1.0f, 1.0f, 0.7f});
      break;
    case HumanoidAccessory::Backpack:
      for (const float x : {44.0f, 84.0f}) PaintLined(d, RoundedBox({x, 108.0f}, {5.0f, 20.0f}, 3.0f), main);
      break;
    case HumanoidAccessory::None:
      break;
  }
}

void DrawCharacter(Canvas& d, const SoccerCharacterDesign& design) {
  const HumanoidLook& look = design.look;
  const Bust bust;
  const glm::vec4 accessory = Shown(look.accessoryColour);
  // The pack shows past both shoulders, behind the bust.
  const Sdf pack = RoundedBox({64.0f, 104.0f}, {54.0f, 20.0f}, 10.0f);
  const bool packed = look.accessory == HumanoidAccessory::Backpack;
  // One grown silhouette in ink lies under everything, giving a single outline around the whole
  // figure, pack included.
  d.Paint(Grow(packed ? Union({bust.head, bust.shoulders, pack}) : Union({bust.head, bust.shoulders}), kOutline), kInk);
  if (packed) d.Paint(pack, Shown(look.accessoryColour, 0.8f));
  PaintLined(d, bust.shoulders, Shown(look.colour));
  PaintLined(d, bust.head, Lighter(look.colour));
  DrawEyes(d, look.accessory == HumanoidAccessory::Glasses);
  DrawAccessory(d, look.accessory, accessory);
}

// Paints the outline, the ball, its pattern and the highlight, in that order. The drawn radius
// follows the design's: 0.25 gives 36 pixels and 0.5 gives 51, while 0.7 would give 63 and is held
// at 58.
void DrawBall(Canvas& d, const SoccerBallDesign& design) {
  // A bigger ball, a bigger picture: the beach ball fills the slot, the rubber ball sits small in it.
  const float radius = glm::clamp(36.0f + 60.0f * (design.radius - 0.25f), 34.0f, 58.0f);
  const Sdf ball = Disc(kIconCentre, radius);
  const glm::vec4 colour = Shown(design.colour);
  const glm::vec4 accent = Shown(design.accent);
  d.Paint(Grow(ball, kOutline), kInk);
  d.Paint(ball, colour);
  // Clips a shape to the ball, so patterns can reach past the rim without painting over the
  // outline.
  const auto inside = [&ball](Sdf shape) { return Intersect(std::move(shape), ball); };
  switch (design.pattern) {
    case SoccerBallDesign::Pattern::Patches: {
      // With y growing downward, sine and negative cosine make a turn of zero point up, and angles
      // run clockwise.
      const auto pentagon = [](glm::vec2 at, float size, float turn) {
        std::vector<glm::vec2> points;
        for (int i = 0; i < 5; ++i) {
          const float a = turn + glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
          points.push_back(at + size * glm::vec2(std::sin(a), -std::cos(a)));
        }
        return Polygon(std::move(points));
      };
      d.Paint(pentagon(kIconCentre, 0.32f * radius, 0.0f), accent);
      for (int i = 0; i < 5; ++i) {
        // The half step puts the outer patches between the corners of the middle one. Half a turn
        // more points a corner of each at the centre, reaching in to 0.62 of the radius, where the
        // seam that ends at 0.7 meets it.
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / 5.0f;
        const glm::vec2 at = kIconCentre + 0.92f * radius * glm::vec2(std::sin(a), -std::cos(a));
        d.Paint(inside(pentagon(at, 0.3f * radius, a + glm::pi<float>())), accent);
        d.Paint(inside(Segment(kIconCentre + 0.3f * radius * glm::vec2(std::sin(a), -std::cos(a)),
                               kIconCentre + 0.7f * radius * glm::vec2(std::sin(a), -std::cos(a)), 1.2f)),
                accent);
      }
      break;
    }
    case SoccerBallDesign::Pattern::Segments: {
      const glm::vec4 segments[] = {accent, {0.96f, 0.38f, 0.38f, 1.0f}, {0.35f, 0.66f, 0.98f, 1.0f}};
      for (int i = 0; i < 3; ++i) {
        // Seen from the side: each band a lens from pole to pole, narrower toward the rim.
        const float x = kIconCentre.x + radius * (-0.62f + 0.62f * static_cast<float>(i));
        const float width = i == 1 ? 0.34f * radius : 0.2f * radius;
        d.Paint(inside(Ellipse({x, kIconCentre.y}, {width, radius * 1.05f})), segments[i]);
      }
      d.Paint(Disc({kIconCentre.x, kIconCentre.y - 0.82f * radius}, 0.2f * radius), colour);
      break;
    }
    case SoccerBallDesign::Pattern::Band:
      d.Paint(inside(Ellipse(kIconCentre, {radius * 1.1f, 0.3f * radius})), accent);
      break;
    case SoccerBallDesign::Pattern::Seams:
      // Drawn over the full height of the picture and clipped, so it reaches both edges of a ball
      // of any size.
      d.Paint(inside(Segment({kIconCentre.x, 0.0f}, {kIconCentre.x, 128.0f}, 2.5f)), accent);
      d.Paint(inside(Shell(Ellipse(kIconCentre, {radius * 1.05f, 0.35f * radius}), 2.5f)), accent);
      break;
  }
  // A highlight up and to the left: round, not a flat disc.
  d.Paint(Ellipse(kIconCentre + radius * glm::vec2(-0.42f, -0.48f), {0.22f * radius, 0.13f * radius}, -35.0f),
          {1.0f, 1.0f, 1.0f, 0.55f});
}

// A refusal is logged and the remaining pictures are still registered.
void Add(RenderSystem& render, const std::string& name, std::function<void(Canvas&)> draw) {
  if (render.AddTexture(name, PaintedOnUse(kSize, kSize, std::move(draw))) == nullptr) {
    Log::Error("SoccerArt: the render system did not keep '{}'", name);
  }
}

}  // namespace

std::string SoccerCharacterArtName(std::string_view name) { return "soccer/character/" + std::string(name); }

std::string SoccerBallArtName(std::string_view name) { return "soccer/ball/" + std::string(name); }

void RegisterSoccerArt(RenderSystem& render) {
  for (const SoccerCharacterDesign& design : SoccerCharacterDesigns()) {
    const std::string name = SoccerCharacterArtName(design.name);
    // Names already known are skipped, so registering again neither replaces nor repeats a
    // picture.
    if (render.FindTexture(name) != nullptr) continue;
    Add(render, name, [design](Canvas& drawing) { DrawCharacter(drawing, design); });
  }
  for (const SoccerBallDesign& design : SoccerBallDesigns()) {
    const std::string name = SoccerBallArtName(design.name);
    if (render.FindTexture(name) != nullptr) continue;
    Add(render, name, [design](Canvas& drawing) { DrawBall(drawing, design); });
  }
}

}  // namespace tumble
