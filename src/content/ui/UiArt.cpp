/*
 * Draws the interface's pictures in code and hands them out as sprites. A table ties a name to a
 * size, a nine-slice border and a draw function; registration gives the render system a texture
 * for each row that runs its draw function only when painted. Sprites are then looked up by name,
 * so registration has to come first, and a failed lookup gives an empty sprite with one warning
 * per name. Tinted copies are made from the painted pixels and kept in the render system under a
 * name that includes the colour.
 */
#include "content/ui/UiArt.h"

#include "content/ui/PictureCanvas.h"

#include "engine/Log.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tumble {

namespace {

using picture::Canvas;
using picture::Disc;
using picture::Ellipse;
using picture::Grow;
using picture::Intersect;
using picture::kIconCentre;
using picture::kInk;
using picture::kLine;
using picture::kMargin;
using picture::kOutline;
using picture::kWhite;
using picture::Mirror;
using picture::PaintLined;
using picture::Polygon;
using picture::RoundedBox;
using picture::Sdf;
using picture::Segment;
using picture::Shell;
using picture::Union;

void DrawCircle(Canvas& canvas) { canvas.Paint(Disc(kIconCentre, 64.0f - kMargin), kWhite); }

void DrawRing(Canvas& canvas) {
  constexpr float kHalfWidth = 5.0f;
  // The band's middle runs at radius 57.5, so it covers 52.5 to 62.5 and its outer edge keeps the
  // margin.
  canvas.Paint(Shell(Disc(kIconCentre, 64.0f - kMargin - kHalfWidth), kHalfWidth), kWhite);
}

void DrawRounded(Canvas& canvas) {
  // The box spans 1.5 to 62.5 and its corners end 21.5 texels in, inside the table's 24-texel
  // border, so nine-slice stretching touches only straight edges.
  canvas.Paint(RoundedBox({32.0f, 32.0f}, glm::vec2(32.0f - kMargin), 20.0f), kWhite);
}

void DrawPill(Canvas& canvas) {
  constexpr float kRadius = 32.0f - kMargin;
  // The cap centres at x = 32 and 96 are also where the table's side borders end; moving one means
  // moving the other, or the caps stretch.
  canvas.Paint(Segment({32.0f, 32.0f}, {96.0f, 32.0f}, kRadius), kWhite);
}

void DrawSoft(Canvas& canvas) {
  canvas.PaintCoverage(
      [](glm::vec2 p) {
        // Held at 1 because the squared falloff would rise again past the rim: a corner texel has
        // t of about 1.44, which would give more than full coverage instead of none.
        const float t = std::min(glm::length(p - kIconCentre) / (64.0f - kMargin), 1.0f);
        const float falloff = 1.0f - t * t;
        // Squaring flattens the slope at the rim, so no edge shows there. Halfway out, t = 0.5
        // gives 0.75 squared, about 0.56.
        return falloff * falloff;
      },
      kWhite);
}

// The chick faces right; its parts without the outline, and the outline's outer edge.
struct ChickShape {
  // Growing a sharp polygon rounds its corners, here by 3 texels.
  Sdf tail = Grow(Polygon({{12.0f, 58.0f}, {34.0f, 62.0f}, {28.0f, 84.0f}}), 3.0f);
  Sdf body = Ellipse({52.0f, 80.0f}, {40.0f, 32.0f});
  Sdf head = Disc({76.0f, 46.0f}, 26.0f);
  Sdf beak = Grow(Polygon({{96.0f, 37.0f}, {115.0f, 46.0f}, {96.0f, 55.0f}}), 2.0f);
  // Members initialise in declaration order, so the footprint must stay below the four parts it
  // copies.
  Sdf footprint = Grow(Union({tail, body, head, beak}), kOutline);
};

void DrawChick(Canvas& canvas) {
  constexpr glm::vec4 kFeather{0.98f, 0.80f, 0.12f, 1.0f};
  constexpr glm::vec4 kWing{0.93f, 0.62f, 0.06f, 1.0f};
  constexpr glm::vec4 kBeak{0.96f, 0.45f, 0.05f, 1.0f};
  constexpr glm::vec4 kBlush{1.0f, 0.45f, 0.35f, 0.45f};
  const ChickShape chick;
  // One ink shape lies under the whole figure. Tail, body and head share a colour and get no lines
  // of their own, so they merge into one silhouette.
  canvas.Paint(chick.footprint, kInk);
  canvas.Paint(chick.tail, kFeather);
  canvas.Paint(chick.body, kFeather);
  canvas.Paint(chick.head, kFeather);
  canvas.Paint(chick.beak, kBeak);
  // A thin ink line splits the beak into two halves.
  canvas.Paint(Segment({94.0f, 46.0f}, {110.0f, 46.0f}, 0.8f), kInk);
  // The negative angle turns the wing anticlockwise, lifting its front end.
  PaintLined(canvas, Ellipse({44.0f, 82.0f}, {21.0f, 12.0f}, -18.0f), kWing);
  // Partly transparent, so the feather colour shows through.
  canvas.Paint(Disc({86.0f, 57.0f}, 5.0f), kBlush);
  canvas.Paint(Disc({84.0f, 40.0f}, 5.5f), kInk);
  canvas.Paint(Disc({85.8f, 38.2f}, 1.8f), kWhite);
}

// Uses the same footprint as the chick's ink, so the two pictures line up when laid over each
// other.
void DrawChickOutline(Canvas& canvas) { canvas.Paint(ChickShape{}.footprint, kWhite); }

void DrawBull(Canvas& canvas) {
  constexpr float kWidth = 128.0f;
  constexpr glm::vec4 kHide{0.66f, 0.13f, 0.11f, 1.0f};
  constexpr glm::vec4 kEar{0.55f, 0.09f, 0.08f, 1.0f};
  constexpr glm::vec4 kMuzzle{0.88f, 0.55f, 0.48f, 1.0f};
  constexpr glm::vec4 kHorn{0.96f, 0.90f, 0.72f, 1.0f};
  // Only the left horn is described; two capsules of radius 8 and 5 sharing an end make it taper.
  // The mirrored copy supplies the right one.
  const Sdf horn = Union({Segment({42.0f, 42.0f}, {24.0f, 32.0f}, 8.0f), Segment({24.0f, 32.0f}, {16.0f, 14.0f}, 5.0f)});
  const Sdf ear = Ellipse({20.0f, 58.0f}, {14.0f, 7.0f}, 20.0f);
  const Sdf head = Union({Ellipse({64.0f, 58.0f}, {36.0f, 30.0f}), RoundedBox({64.0f, 84.0f}, {26.0f, 20.0f}, 16.0f)});
  const Sdf muzzle = Ellipse({64.0f, 96.0f}, {30.0f, 18.0f});
  const Sdf hornPair = Union({horn, Mirror(horn, kWidth)});
  const Sdf earPair = Union({ear, Mirror(ear, kWidth)});
  // The outline is taken round the union, so no ink separates horns, ears and head; the muzzle
  // gets its own line because it lies on the head.
  canvas.Paint(Grow(Union({hornPair, earPair, head, muzzle}), kOutline), kInk);
  canvas.Paint(hornPair, kHorn);
  canvas.Paint(earPair, kEar);
  canvas.Paint(head, kHide);
  PaintLined(canvas, muzzle, kMuzzle);
  for (const bool mirrored : {false, true}) {
    // Hands back the shape as it is on the first pass and its mirror image on the second: the eye
    // at x = 47 appears again at 128 - 47 = 81.
    const auto side = [&](Sdf shape) { return mirrored ? Mirror(std::move(shape), kWidth) : shape; };
    canvas.Paint(side(Ellipse({52.0f, 97.0f}, {4.5f, 6.5f}, -15.0f)), kInk);
    PaintLined(canvas, side(Disc({47.0f, 64.0f}, 7.0f)), kWhite, 1.5f);
    canvas.Paint(side(Disc({50.0f, 65.0f}, 4.0f)), kInk);
    // The brow comes last because it cuts across the top of the eye.
    canvas.Paint(side(Segment({34.0f, 49.0f}, {56.0f, 57.0f}, 4.0f)), kInk);
  }
}

void DrawPlayer(Canvas& canvas) {
  const Sdf head = Disc({64.0f, 44.0f}, 26.0f);
  // Rounded shoulders on a flat-bottomed chest.
  const Sdf chest = Union({RoundedBox({64.0f, 100.0f}, {46.0f, 20.0f}, 20.0f), RoundedBox({64.0f, 110.0f}, {46.0f, 10.0f}, 3.0f)});
  // The head ends at y = 70 and the chest starts at y = 80. Grown by 5 each, they meet at y = 75,
  // so the gap between them fills with ink.
  canvas.Paint(Grow(Union({head, chest}), kOutline), kInk);
  canvas.Paint(chest, kWhite);
  canvas.Paint(head, kWhite);
}

void DrawFinger(Canvas& canvas) {
  // The tip's edge is at y = 10 on the picture's centre line: the touching point.
  const Sdf index = Segment({64.0f, 20.0f}, {64.0f, 90.0f}, 10.0f);
  const Sdf middle = Segment({82.0f, 60.0f}, {82.0f, 86.0f}, 8.5f);
  const Sdf ring = Segment({98.5f, 66.0f}, {98.5f, 88.0f}, 8.0f);
  const Sdf little = Segment({113.0f, 74.0f}, {113.0f, 92.0f}, 7.0f);
  const Sdf palm = RoundedBox({82.0f, 98.0f}, {36.0f, 22.0f}, 16.0f);
  const Sdf thumb = Segment({54.0f, 106.0f}, {36.0f, 84.0f}, 8.5f);
  canvas.Paint(Grow(Union({index, middle, ring, little, palm, thumb}), kOutline), kInk);
  // Painted back to front, each part's line covering those before it: the palm hides the roots of
  // the three folded fingers, and the index finger lies over the palm. Pointers spare copying the
  // closures into the list.
  for (const Sdf* part : {&little, &ring, &middle, &palm, &thumb, &index}) PaintLined(canvas, *part, kWhite);
}

void DrawTouch(Canvas& canvas) {
  // Leaves 3 texels for the ink that is grown round the ring, so the ink's outer edge lands on
  // 62.5.
  constexpr float kOuter = 64.0f - kMargin - 3.0f;
  constexpr float kHalfWidth = 4.0f;
  const Sdf ring = Shell(Disc(kIconCentre, kOuter - kHalfWidth), kHalfWidth);
  // The fill reaches the middle of the ring's band, so its own soft rim is hidden under the white
  // ring.
  canvas.Paint(Disc(kIconCentre, kOuter - kHalfWidth), {1.0f, 1.0f, 1.0f, 0.5f});
  // Grown on both sides, the ink band runs from radius 48.5 to 62.5 and shows inside the ring as
  // well as outside.
  canvas.Paint(Grow(ring, 3.0f), {kInk.r, kInk.g, kInk.b, 0.6f});
  canvas.Paint(ring, kWhite);
}

void DrawCrown(Canvas& canvas) {
  constexpr glm::vec4 kGold{1.0f, 0.80f, 0.18f, 1.0f};
  constexpr glm::vec4 kBand{0.91f, 0.60f, 0.10f, 1.0f};
  constexpr glm::vec4 kRuby{0.86f, 0.12f, 0.20f, 1.0f};
  constexpr glm::vec4 kSapphire{0.20f, 0.50f, 0.95f, 1.0f};
  // Three tips with two notches between them, listed in order round the outline; the growth rounds
  // the tips.
  const Sdf points = Grow(Polygon({{16.0f, 48.0f},
                                   {40.0f, 74.0f},
                                   {64.0f, 36.0f},
                                   {88.0f, 74.0f},
                                   {112.0f, 48.0f},
                                   {104.0f, 108.0f},
                                   {24.0f, 108.0f}}),
                          3.0f);
  const Sdf balls = Union({Disc({16.0f, 46.0f}, 7.0f), Disc({64.0f, 32.0f}, 7.0f), Disc({112.0f, 46.0f}, 7.0f)});
  const Sdf band = RoundedBox({64.0f, 100.0f}, {41.0f, 9.0f}, 3.0f);
  canvas.Paint(Grow(Union({points, balls}), kOutline), kInk);
  canvas.Paint(points, kGold);
  // Lined rather than plainly painted, since the balls have the same gold as the points and would
  // otherwise melt into them.
  PaintLined(canvas, balls, kGold);
  PaintLined(canvas, band, kBand);
  // The jewels are small, so they take a thinner line than the default.
  PaintLined(canvas, Disc({64.0f, 100.0f}, 5.5f), kRuby, 1.5f);
  for (const float x : {40.0f, 88.0f}) PaintLined(canvas, Disc({x, 100.0f}, 4.0f), kSapphire, 1.5f);
}

// The selected item's mark: a bold tick on a green disc.
void DrawCheck(Canvas& canvas) {
  constexpr glm::vec4 kGreen{0.26f, 0.74f, 0.32f, 1.0f};
  // Smaller by the outline's width, so the grown ink disc still ends at the margin.
  const Sdf disc = Disc(kIconCentre, 64.0f - kMargin - kOutline);
  canvas.Paint(Grow(disc, kOutline), kInk);
  canvas.Paint(disc, kGreen);
  // The two strokes share the end at (56, 86), where their round caps form a smooth elbow.
  const Sdf tick = Union({Segment({36.0f, 66.0f}, {56.0f, 86.0f}, 9.0f), Segment({56.0f, 86.0f}, {94.0f, 44.0f}, 9.0f)});
  PaintLined(canvas, tick, kWhite);
}

// A locked item's mark: a padlock with its shackle closed.
void DrawLock(Canvas& canvas) {
  constexpr glm::vec4 kSteel{0.86f, 0.88f, 0.92f, 1.0f};
  constexpr glm::vec4 kGold{1.0f, 0.78f, 0.18f, 1.0f};
  const Sdf shackle = Shell(RoundedBox({64.0f, 50.0f}, {24.0f, 30.0f}, 24.0f), 6.0f);
  // The shell is a closed loop; the mask drops what lies below y = 68. The body starts at y = 54,
  // so the cut ends are hidden behind it.
  const Sdf shackleTop = Intersect(shackle, RoundedBox({64.0f, 38.0f}, {40.0f, 30.0f}, 0.0f));
  const Sdf body = RoundedBox({64.0f, 84.0f}, {38.0f, 30.0f}, 8.0f);
  canvas.Paint(Grow(Union({shackleTop, body}), kOutline), kInk);
  canvas.Paint(shackleTop, kSteel);
  // Must follow the shackle, whose legs it covers.
  PaintLined(canvas, body, kGold);
  canvas.Paint(Union({Disc({64.0f, 78.0f}, 7.0f), Segment({64.0f, 80.0f}, {64.0f, 96.0f}, 3.5f)}), kInk);
}

// The ball's edge marker: a pentagon in the middle and five patches cut by the rim.
void DrawBall(Canvas& canvas) {
  constexpr float kRadius = 64.0f - kMargin - kOutline;
  const Sdf ball = Disc(kIconCentre, kRadius);
  canvas.Paint(Grow(ball, kOutline), kInk);
  canvas.Paint(ball, kWhite);
  const auto corner = [](float radius, int i) {
    // The picture's y runs down: -90 degrees is straight up.
    const float angle = glm::radians(-90.0f + 72.0f * static_cast<float>(i));
    return kIconCentre + radius * glm::vec2(std::cos(angle), std::sin(angle));
  };
  std::vector<glm::vec2> pentagon;
  // The first corner is straight up at (64, 47), the others follow in 72-degree steps.
  for (int i = 0; i < 5; ++i) pentagon.push_back(corner(17.0f, i));
  canvas.Paint(Polygon(pentagon), kInk);
  // A patch centred 50 texels out with radius 14 reaches 64, past the ball's rim at 57.5, so it is
  // trimmed to the ball to keep off the outline.
  for (int i = 0; i < 5; ++i) canvas.Paint(Intersect(Disc(corner(50.0f, i), 14.0f), ball), kInk);
}

// The tip at x = 121, the base 23 texels behind it; the outline stays inside the picture. Half a texel off
// the grid, so that the straight base's rim falls inside texels and comes out soft.
void DrawArrow(Canvas& canvas) {
  const Sdf head = Polygon({{121.5f, 64.0f}, {98.5f, 46.0f}, {98.5f, 82.0f}});
  // The tip at 121.5 grows to 126.5, which leaves exactly the 1.5-texel margin.
  canvas.Paint(Grow(head, kOutline), kInk);
  canvas.Paint(head, kWhite);
}

// Four keycaps, one over three, as a half of the keyboard lies under a hand.
Sdf KeyCluster(float top) {
  // `top` is the middle of the upper cap, not its edge. Caps are 30 wide and stand 35 apart across
  // and 36 down, so the 5-texel outlines fill the gaps with ink.
  const glm::vec2 half{15.0f, 15.0f};
  // Half a texel off the grid, so that the rims fall inside texels and come out soft.
  return Union({RoundedBox({64.5f, top}, half, 6.0f), RoundedBox({29.5f, top + 36.0f}, half, 6.0f),
                RoundedBox({64.5f, top + 36.0f}, half, 6.0f), RoundedBox({99.5f, top + 36.0f}, half, 6.0f)});
}

void DrawKeysLeft(Canvas& canvas) {
  // The lower row ends at y = 73 and the long bar below starts at y = 93, so their outlines stay
  // apart.
  const Sdf keys = Union({KeyCluster(22.0f), RoundedBox({64.5f, 104.0f}, {50.0f, 11.0f}, 6.0f)});
  canvas.Paint(Grow(keys, kOutline), kInk);
  canvas.Paint(keys, kWhite);
}

void DrawKeysRight(Canvas& canvas) {
  // Puts the rows' middles at y = 40 and y = 76, the heights the arrows below are drawn at.
  const Sdf keys = KeyCluster(40.0f);
  canvas.Paint(Grow(keys, kOutline), kInk);
  canvas.Paint(keys, kWhite);
  // An arrow on each cap, pointing its way.
  canvas.Paint(Polygon({{64.0f, 31.0f}, {73.0f, 45.0f}, {55.0f, 45.0f}}), kInk);
  // These corners are fixed numbers centred on the caps; a change to the cluster's spacing or to
  // its top does not move them.
  canvas.Paint(Polygon({{20.0f, 76.0f}, {34.0f, 67.0f}, {34.0f, 85.0f}}), kInk);
  canvas.Paint(Polygon({{64.0f, 85.0f}, {55.0f, 71.0f}, {73.0f, 71.0f}}), kInk);
  canvas.Paint(Polygon({{108.0f, 76.0f}, {94.0f, 67.0f}, {94.0f, 85.0f}}), kInk);
}

// A pad's body: a wide bar with a grip under each end.
Sdf PadBody() {
  return Union({RoundedBox({64.0f, 58.0f}, {52.0f, 22.0f}, 18.0f), Disc({28.0f, 78.0f}, 20.0f), Disc({100.0f, 78.0f}, 20.0f)});
}

void DrawPad(Canvas& canvas) {
  const Sdf body = PadBody();
  canvas.Paint(Grow(body, kOutline), kInk);
  canvas.Paint(body, kWhite);
  // Two crossed bars make the direction pad.
  canvas.Paint(Union({RoundedBox({34.0f, 58.0f}, {12.0f, 4.0f}, 1.5f), RoundedBox({34.0f, 58.0f}, {4.0f, 12.0f}, 1.5f)}), kInk);
  // The four buttons sit 10 texels from their common middle at (94, 58).
  for (const glm::vec2 at : {glm::vec2{94.0f, 48.0f}, glm::vec2{94.0f, 68.0f}, glm::vec2{84.0f, 58.0f}, glm::vec2{104.0f, 58.0f}}) {
    canvas.Paint(Disc(at, 5.0f), kInk);
  }
}

void DrawPadSony(Canvas& canvas) {
  const Sdf body = PadBody();
  canvas.Paint(Grow(body, kOutline), kInk);
  canvas.Paint(body, kWhite);
  // The sticks side by side low in the middle, the face buttons as rings.
  canvas.Paint(Disc({50.0f, 72.0f}, 8.0f), kInk);
  canvas.Paint(Disc({78.0f, 72.0f}, 8.0f), kInk);
  canvas.Paint(Union({RoundedBox({28.0f, 54.0f}, {10.0f, 3.5f}, 1.5f), RoundedBox({28.0f, 54.0f}, {3.5f, 10.0f}, 1.5f)}), kInk);
  for (const glm::vec2 at : {glm::vec2{100.0f, 45.0f}, glm::vec2{100.0f, 63.0f}, glm::vec2{91.0f, 54.0f}, glm::vec2{109.0f, 54.0f}}) {
    // Each ring covers radius 3 to 6. Neighbours are about 12.7 apart, so they do not touch.
    canvas.Paint(Shell(Disc(at, 4.5f), 1.5f), kInk);
  }
}

struct Picture {
  std::string_view name;
  int width = 128;
  int height = 128;
  glm::vec4 border{0.0f};  // texels: left, bottom, right, top
  // A plain function pointer, enough because the draw functions carry no state.
  void (*draw)(Canvas&) = nullptr;
};

// The array's length comes from the name list: a row too many fails to compile, while a row too
// few compiles and leaves an entry with an empty name and no draw function.
const std::array<Picture, kUiArtNames.size()> kPictures{{
    {kArtCircle, 128, 128, glm::vec4(0.0f), DrawCircle},
    {kArtRing, 128, 128, glm::vec4(0.0f), DrawRing},
    {kArtRounded, 64, 64, glm::vec4(24.0f), DrawRounded},
    // Round caps that keep their shape when stretched sideways; scaled up or down as a whole.
    {kArtPill, 128, 64, {32.0f, 0.0f, 32.0f, 0.0f}, DrawPill},
    {kArtSoft, 128, 128, glm::vec4(0.0f), DrawSoft},
    {kArtChick, 128, 128, glm::vec4(0.0f), DrawChick},
    {kArtBull, 128, 128, glm::vec4(0.0f), DrawBull},
    {kArtPlayer, 128, 128, glm::vec4(0.0f), DrawPlayer},
    {kArtFinger, 128, 128, glm::vec4(0.0f), DrawFinger},
    {kArtTouch, 128, 128, glm::vec4(0.0f), DrawTouch},
    {kArtCrown, 128, 128, glm::vec4(0.0f), DrawCrown},
    {kArtChickOutline, 128, 128, glm::vec4(0.0f), DrawChickOutline},
    {kArtKeysLeft, 128, 128, glm::vec4(0.0f), DrawKeysLeft},
    {kArtKeysRight, 128, 128, glm::vec4(0.0f), DrawKeysRight},
    {kArtPad, 128, 128, glm::vec4(0.0f), DrawPad},
    {kArtPadSony, 128, 128, glm::vec4(0.0f), DrawPadSony},
    {kArtCheck, 128, 128, glm::vec4(0.0f), DrawCheck},
    {kArtLock, 128, 128, glm::vec4(0.0f), DrawLock},
    {kArtBall, 128, 128, glm::vec4(0.0f), DrawBall},
    {kArtArrow, 128, 128, glm::vec4(0.0f), DrawArrow},
}};

const Picture* FindPicture(std::string_view name) {
  const auto found = std::find_if(kPictures.begin(), kPictures.end(), [name](const Picture& p) { return p.name == name; });
  // The pointer stays valid for good, as the table is constant and never moves.
  return found != kPictures.end() ? &*found : nullptr;
}

// True the first time `name` is seen in the process.
bool FirstWarningFor(std::string_view name) {
  static std::mutex mutex;
  // The transparent comparison lets a view be looked up without building a string; one is built
  // only when a new name is stored.
  static std::set<std::string, std::less<>> warned;
  // The lock spans lookup and insertion, so two threads cannot both be first with a name.
  const std::lock_guard lock(mutex);
  if (warned.find(name) != warned.end()) return false;
  warned.emplace(name);
  return true;
}

}  // namespace

void RegisterUiArt(RenderSystem& render) {
  for (const Picture& picture : kPictures) {
    // A name already present is left alone, so calling this again adds no duplicates.
    if (render.FindTexture(picture.name) != nullptr) continue;
    // Nothing is drawn here. The unqualified call finds PaintedOnUse through the Canvas in the
    // draw function's type.
    if (render.AddTexture(std::string(picture.name), PaintedOnUse(picture.width, picture.height, picture.draw)) ==
        nullptr) {
      Log::Error("UiArt: the render system did not keep '{}'", picture.name);
    }
  }
}

Sprite UiSprite(RenderSystem* render, std::string_view name) {
  const Texture* texture = render != nullptr ? render->FindTexture(name) : nullptr;
  if (texture == nullptr) {
    // Sprites may be asked for repeatedly, so only the first miss of a name is logged, with
    // whichever cause applied then.
    if (FirstWarningFor(name)) {
      if (render == nullptr) {
        Log::Warning("UiArt: no render system for the picture '{}'; drawing a plain rectangle", name);
      } else if (FindPicture(name) != nullptr) {
        Log::Warning("UiArt: '{}' is not made yet (RegisterUiArt first); drawing a plain rectangle", name);
      } else {
        Log::Warning("UiArt: no picture called '{}'; drawing a plain rectangle", name);
      }
    }
    return {};
  }
  Sprite sprite;
  sprite.texture = texture;
  // A texture that is not from the table keeps the sprite's default border.
  if (const Picture* picture = FindPicture(name)) sprite.border = picture->border;
  return sprite;
}

Sprite UiTintedSprite(RenderSystem* render, std::string_view name, const glm::vec4& colour) {
  Sprite sprite = UiSprite(render, name);
  // A null `render` ends here as well, which is why it is used below without a check.
  if (sprite.Empty()) return sprite;
  const auto channel = [](float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  // Rounded to bytes before the name is made, so colours that round alike share one texture.
  const std::uint8_t tint[4] = {channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a)};
  char suffix[16];
  // For example (1, 0.8, 0.18, 1) becomes "@FFCC2EFF". That is nine characters and the terminator,
  // within the buffer.
  std::snprintf(suffix, sizeof suffix, "@%02X%02X%02X%02X", tint[0], tint[1], tint[2], tint[3]);
  const std::string tintedName = std::string(name) + suffix;
  // The border set by UiSprite still fits, since a tinted copy has the source's size.
  if (const Texture* made = render->FindTexture(tintedName)) {
    sprite.texture = made;
    return sprite;
  }
  const Texture& source = *sprite.texture;
  // Registered pictures are painted on use, so painting has to come before their pixels are read.
  source.Paint();
  std::vector<std::uint8_t> pixels(source.Pixels().begin(), source.Pixels().end());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Multiplies channel by channel, alpha included, and adding 127 rounds to the nearest value:
    // 128 under a tint of 204 gives 26239 / 255 = 102, and a tint of 255 changes nothing. The
    // index relies on four bytes per texel.
    pixels[i] = static_cast<std::uint8_t>((pixels[i] * tint[i % 4] + 127) / 255);
  }
  sprite.texture = render->AddTexture(
      tintedName, std::make_unique<Texture>(source.Width(), source.Height(), Texture::Format::Rgba8, std::move(pixels)));
  return sprite;
}

}  // namespace tumble
