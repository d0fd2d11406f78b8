/*
 * Checks the drawn interface pictures texel by texel, with no window or graphics device. A table
 * holds each picture's size and a few texels of known colour, and the tests read it to check
 * shapes, clear corners and soft rims. Further tests cover what the pictures are used for:
 * stretching by nine slices, tinting, and lookup by name with a warning when that fails. The
 * fixture's art is shared by its tests, so those that need an unregistered or partly filled render
 * system build their own.
 */
#include "content/ui/UiArt.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "render/NullRenderBackend.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumble {
namespace {

using Rgba = std::array<int, 4>;

struct Texel {
  int x = 0;
  int y = 0;
};

// Texels are stored row by row, four bytes each, with row 0 at the top. In a picture 128 wide,
// texel (5, 64) starts at byte (64 * 128 + 5) * 4 = 32788. The texel must lie inside the picture
// and the format must be Rgba8.
Rgba At(const Texture& texture, Texel at) {
  const std::size_t i = (static_cast<std::size_t>(at.y) * static_cast<std::size_t>(texture.Width()) +
                         static_cast<std::size_t>(at.x)) * 4;
  // Comes before the pixels are read, so that a picture drawn on demand has its texels by then.
  texture.Paint();
  const auto pixels = texture.Pixels();
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

int Alpha(const Texture& texture, Texel at) { return At(texture, at)[3]; }

// An engine with a render system on a null backend, the art registered once for the suite: drawing it
// is the slow part and nothing here changes it.
class UiArtTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    engine = std::make_unique<Engine>();
    rendering = std::make_unique<RenderSystem>(*engine, std::make_unique<NullRenderBackend>());
    RegisterUiArt(*rendering);
  }
  static void TearDownTestSuite() {
    // The render system was built on the engine, so it has to go first.
    rendering.reset();
    engine.reset();
  }

  const Texture& Get(std::string_view name) const {
    const Texture* texture = render.FindTexture(name);
    EXPECT_NE(texture, nullptr) << name;
    return texture != nullptr ? *texture : blank;
  }

  static inline std::unique_ptr<Engine> engine;
  static inline std::unique_ptr<RenderSystem> rendering;
  // Set anew for each test's fixture object. That works because SetUpTestSuite runs before the
  // first of them is constructed.
  RenderSystem& render = *rendering;
  Texture blank{1, 1, Texture::Format::Rgba8, {0, 0, 0, 0}};
};

struct Probe {
  Texel at;
  Rgba colour;  // alpha is expected opaque
};

// The first entry of `opaque` has a second use: EdgesAreSoft walks left from it. It must exist,
// and the row it is on must lead through a soft rim to a clear texel before the picture's left
// edge.
struct PictureCase {
  std::string_view name;
  int width = 128;
  int height = 128;
  std::vector<Probe> opaque;
  bool tintable = false;           // white wherever it is not clear
  std::optional<Texel> hole;       // a clear texel inside the picture
};

constexpr Rgba kWhite{255, 255, 255, 255};

// Built on the first call and kept, so the returned reference stays valid. A new picture needs a
// row here, since the number of rows is compared with the number of names in kUiArtNames.
const std::vector<PictureCase>& Pictures() {
  static const std::vector<PictureCase> cases{
      {kArtCircle, 128, 128, {{{64, 64}, kWhite}}, true, std::nullopt},
      {kArtRing, 128, 128, {{{5, 64}, kWhite}, {{122, 64}, kWhite}}, true, Texel{64, 64}},
      {kArtRounded, 64, 64, {{{32, 32}, kWhite}, {{3, 32}, kWhite}}, true, std::nullopt},
      {kArtPill, 128, 64, {{{64, 32}, kWhite}, {{3, 32}, kWhite}}, true, std::nullopt},
      {kArtSoft, 128, 128, {{{64, 64}, kWhite}}, true, std::nullopt},
      {kArtChick, 128, 128, {{{60, 102}, {250, 204, 31, 255}}, {{112, 46}, {245, 115, 13, 255}}}, false,
       std::nullopt},
      {kArtBull, 128, 128, {{{16, 14}, {245, 230, 184, 255}}, {{112, 14}, {245, 230, 184, 255}}, {{64, 40}, {168, 33, 28, 255}}},
       false, std::nullopt},
      {kArtPlayer, 128, 128, {{{64, 44}, kWhite}, {{64, 104}, kWhite}}, false, Texel{10, 40}},
      {kArtFinger, 128, 128, {{{64, 14}, kWhite}, {{80, 100}, kWhite}}, false, Texel{20, 30}},
      {kArtTouch, 128, 128, {{{8, 64}, kWhite}}, false, std::nullopt},
      {kArtCrown, 128, 128, {{{64, 60}, {255, 204, 46, 255}}, {{64, 100}, {219, 31, 51, 255}}}, false, Texel{40, 50}},
      {kArtChickOutline, 128, 128, {{{60, 102}, kWhite}, {{112, 46}, kWhite}}, true, std::nullopt},
      {kArtKeysLeft, 128, 128, {{{64, 22}, kWhite}, {{29, 58}, kWhite}, {{64, 104}, kWhite}}, false, Texel{15, 15}},
      {kArtKeysRight, 128, 128, {{{64, 52}, kWhite}, {{40, 88}, kWhite}, {{64, 35}, {33, 20, 20, 255}}}, false,
       Texel{15, 15}},
      {kArtPad, 128, 128, {{{64, 45}, kWhite}, {{28, 90}, kWhite}, {{34, 58}, {33, 20, 20, 255}}}, false,
       Texel{64, 110}},
      {kArtPadSony, 128, 128, {{{64, 45}, kWhite}, {{28, 90}, kWhite}, {{50, 72}, {33, 20, 20, 255}}}, false,
       Texel{64, 110}},
      {kArtCheck, 128, 128, {{{64, 24}, {66, 189, 82, 255}}, {{46, 76}, kWhite}}, false, std::nullopt},
      {kArtLock, 128, 128, {{{64, 20}, {219, 224, 235, 255}}, {{36, 100}, {255, 199, 46, 255}}}, false, Texel{64, 40}},
      {kArtBall, 128, 128, {{{64, 64}, {33, 20, 20, 255}}, {{64, 38}, kWhite}, {{64, 16}, {33, 20, 20, 255}}}, false,
       std::nullopt},
      {kArtArrow, 128, 128, {{{106, 64}, kWhite}, {{124, 64}, {33, 20, 20, 255}}}, false, Texel{64, 64}},
  };
  return cases;
}

TEST_F(UiArtTest, EveryPictureIsDrawnWhereItsShapeIsAndClearAroundIt) {
  ASSERT_EQ(Pictures().size(), kUiArtNames.size());
  for (const PictureCase& picture : Pictures()) {
    SCOPED_TRACE(std::string(picture.name));
    const Texture& texture = Get(picture.name);
    ASSERT_EQ(texture.PixelFormat(), Texture::Format::Rgba8);
    ASSERT_EQ(texture.Width(), picture.width);
    ASSERT_EQ(texture.Height(), picture.height);
    const int right = picture.width - 1;
    const int bottom = picture.height - 1;
    // Holds for the sliced shapes as well: their corners are rounded, so even a shape that nearly
    // fills its picture leaves these four texels clear.
    for (const Texel corner : {Texel{0, 0}, Texel{right, 0}, Texel{0, bottom}, Texel{right, bottom}}) {
      EXPECT_EQ(Alpha(texture, corner), 0) << corner.x << "," << corner.y;
    }
    if (picture.hole) {
      EXPECT_EQ(Alpha(texture, *picture.hole), 0);
    }
    for (const Probe& probe : picture.opaque) {
      SCOPED_TRACE(testing::Message() << "at " << probe.at.x << "," << probe.at.y);
      const Rgba seen = At(texture, probe.at);
      EXPECT_EQ(seen[3], 255);
      // Opacity must be exact, but each colour channel may be off by 12: a red of 250 passes from
      // 238 upwards.
      for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(seen[channel], probe.colour[channel], 12);
    }
    if (picture.tintable) {
      // Counted first and checked once, so a wrong colour gives one failure and not up to 16384 of
      // them for a 128 by 128 picture. Clear texels are left out, as their colour does not show.
      int tinted = 0;
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          const Rgba seen = At(texture, {x, y});
          if (seen[3] > 0 && (seen[0] != 255 || seen[1] != 255 || seen[2] != 255)) ++tinted;
        }
      }
      EXPECT_EQ(tinted, 0) << "texels that are not white";
    }
  }
}

// Walking from inside the shape out to the picture's left edge, the last texel before it turns clear is
// part-covered: the rim is anti-aliased, not cut.
TEST_F(UiArtTest, EdgesAreSoft) {
  for (const PictureCase& picture : Pictures()) {
    SCOPED_TRACE(std::string(picture.name));
    const Texture& texture = Get(picture.name);
    const Texel start = picture.opaque.front().at;
    int x = start.x;
    while (x > 0 && Alpha(texture, {x, start.y}) > 0) --x;
    // The walk also ends at x = 0. This check tells the two endings apart: a shape that runs into
    // the picture's edge is still covered there and fails, and only past a clear texel is x + 1
    // the rim.
    ASSERT_EQ(Alpha(texture, {x, start.y}), 0);
    const int rim = Alpha(texture, {x + 1, start.y});
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 255);
  }
}

TEST_F(UiArtTest, SoftBlobFadesSteadilyToItsRim) {
  const Texture& soft = Get(kArtSoft);
  // One above the highest alpha, so the first texel passes whatever it is.
  int previous = 256;
  for (int x = 64; x < 128; ++x) {
    const int alpha = Alpha(soft, {x, 64});
    EXPECT_LE(alpha, previous) << x;
    previous = alpha;
  }
  // Texel 96 is halfway from the centre to the edge. A hard-edged disc would pass the loop above,
  // as its alpha never rises either, but it would be 255 or 0 here.
  const int halfway = Alpha(soft, {96, 64});
  EXPECT_GT(halfway, 64);
  EXPECT_LT(halfway, 192);
}

TEST_F(UiArtTest, TouchCentreIsHalfClearWhite) {
  const Rgba centre = At(Get(kArtTouch), {64, 64});
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 255);
  EXPECT_EQ(centre[2], 255);
  // Allows an alpha from 112 to 144. The table expects the same picture to be fully opaque at (8,
  // 64), so only the inside lets the background through.
  EXPECT_NEAR(centre[3], 128, 16);
}

// Finds the topmost row with any coverage, then takes the average x of that row weighted by alpha,
// so that part-covered texels count for less.
TEST_F(UiArtTest, FingerTouchesAtTheTopCentre) {
  const Texture& finger = Get(kArtFinger);
  int top = 0;
  auto rowCovered = [&](int y) {
    for (int x = 0; x < finger.Width(); ++x) {
      if (Alpha(finger, {x, y}) > 0) return true;
    }
    return false;
  };
  while (top < finger.Height() && !rowCovered(top)) ++top;
  // Also guards the division below: an entirely clear picture leaves `top` at the picture's height
  // and stops here, so `total` cannot be zero.
  ASSERT_LT(top, 10);
  double weighted = 0.0;
  double total = 0.0;
  for (int x = 0; x < finger.Width(); ++x) {
    const double alpha = Alpha(finger, {x, top});
    // The half moves from a texel's left edge to its middle. Two equally covered texels at 63 and
    // 64 give (63.5 + 64.5) / 2 = 64, the exact centre of a picture 128 wide.
    weighted += alpha * (x + 0.5);
    total += alpha;
  }
  EXPECT_NEAR(weighted / total, 64.0, 1.0);
}

// Empty gauge cells show the outline where full ones show the chick: both must cover the same texels.
TEST_F(UiArtTest, ChickOutlineCoversExactlyTheChick) {
  const Texture& chick = Get(kArtChick);
  const Texture& outline = Get(kArtChickOutline);
  int different = 0;
  for (int y = 0; y < chick.Height(); ++y) {
    for (int x = 0; x < chick.Width(); ++x) {
      // A difference of one step in alpha is let through as rounding.
      if (std::abs(Alpha(chick, {x, y}) - Alpha(outline, {x, y})) > 1) ++different;
    }
  }
  EXPECT_EQ(different, 0);
}

// Nine slices stretch the middle band of a sliced picture: it must be the same all along, or stretching
// would smear the corners' curve into it.
TEST_F(UiArtTest, SlicedShapesComeWithBordersThatStretchCleanly) {
  struct Case {
    std::string_view name;
    glm::vec4 border;
  };
  const Case cases[] = {
      {kArtRounded, glm::vec4(24.0f)},
      {kArtPill, {32.0f, 0.0f, 32.0f, 0.0f}},
      {kArtCircle, glm::vec4(0.0f)},
      {kArtChick, glm::vec4(0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const Sprite sprite = UiSprite(&render, c.name);
    ASSERT_FALSE(sprite.Empty());
    EXPECT_EQ(sprite.texture, render.FindTexture(c.name));
    EXPECT_EQ(sprite.uv.min, glm::vec2(0.0f));
    EXPECT_EQ(sprite.uv.max, glm::vec2(1.0f));
    EXPECT_EQ(sprite.border, c.border);
    // A zero border means the picture is not sliced, so it has no middle band to compare.
    if (sprite.border == glm::vec4(0.0f)) continue;
    const Texture& texture = *sprite.texture;
    // The border holds left, bottom, right and top in x, y, z and w. For the pill that gives left
    // 32 and right 128 - 32 = 96, so columns 32 to 95 must all equal column 32. The rounded shape
    // gives 24 to 39 on both axes.
    const int left = static_cast<int>(c.border.x);
    const int right = texture.Width() - static_cast<int>(c.border.z);
    const int top = static_cast<int>(c.border.w);
    const int bottom = texture.Height() - static_cast<int>(c.border.y);
    int uneven = 0;
    if (left > 0 || right < texture.Width()) {
      for (int y = 0; y < texture.Height(); ++y) {
        for (int x = left; x < right; ++x) {
          if (At(texture, {x, y}) != At(texture, {left, y})) ++uneven;
        }
      }
    }
    // Each axis is checked only if it has a border. The pill has none at top or bottom, and its
    // round ends do change from row to row.
    if (top > 0 || bottom < texture.Height()) {
      for (int x = 0; x < texture.Width(); ++x) {
        for (int y = top; y < bottom; ++y) {
          if (At(texture, {x, y}) != At(texture, {x, top})) ++uneven;
        }
      }
    }
    EXPECT_EQ(uneven, 0);
  }
}

TEST_F(UiArtTest, RegisteringAgainKeepsEveryTexture) {
  std::map<std::string_view, const Texture*> first;
  // Sprites hold a pointer to their texture, so the very same objects must still be there after
  // the second registration, not equal copies.
  for (const std::string_view name : kUiArtNames) first[name] = render.FindTexture(name);
  LogCapture log;
  RegisterUiArt(render);
  for (const std::string_view name : kUiArtNames) EXPECT_EQ(render.FindTexture(name), first[name]) << name;
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UiArtTest, TintedCopiesMultiplyEveryTexelAndAreMadeOncePerColour) {
  const glm::vec4 orange{1.0f, 0.5f, 0.0f, 1.0f};
  const Sprite tinted = UiTintedSprite(&render, kArtCircle, orange);
  ASSERT_FALSE(tinted.Empty());
  EXPECT_NE(tinted.texture, render.FindTexture(kArtCircle));
  // The circle is white, so the tint shows unchanged: half of 255 is 127.5, which rounds to 128.
  EXPECT_EQ(At(*tinted.texture, {64, 64}), (Rgba{255, 128, 0, 255}));
  EXPECT_EQ(Alpha(*tinted.texture, {0, 0}), 0);  // clear stays clear
  EXPECT_EQ(At(Get(kArtCircle), {64, 64}), kWhite) << "the original is untouched";
  // Compares pointers: asking again for the same picture and colour must find the first copy, or
  // repeated requests would each add a texture.
  EXPECT_EQ(UiTintedSprite(&render, kArtCircle, orange).texture, tinted.texture);
  EXPECT_NE(UiTintedSprite(&render, kArtCircle, {0.0f, 0.0f, 1.0f, 1.0f}).texture, tinted.texture);
  // The border of a sliced shape comes along.
  EXPECT_EQ(UiTintedSprite(&render, kArtRounded, orange).border, UiSprite(&render, kArtRounded).border);
}

// Needs a render system of its own, because the name has to be taken before the art is registered.
// The last loop shows that one taken name does not keep the other pictures from being added.
TEST(UiArt, ANameAlreadyTakenIsLeftAlone) {
  Engine engine;
  RenderSystem render(engine, std::make_unique<NullRenderBackend>());
  const Texture* mine =
      render.AddTexture(std::string(kArtCircle), std::make_unique<Texture>(1, 1, Texture::Format::Rgba8,
                                                                           std::vector<std::uint8_t>{1, 2, 3, 4}));
  RegisterUiArt(render);
  EXPECT_EQ(render.FindTexture(kArtCircle), mine);
  for (const std::string_view name : kUiArtNames) EXPECT_NE(render.FindTexture(name), nullptr) << name;
}

// Warnings are once per name for the whole process, so each run of these asks about names of its own.
TEST(UiArt, MissingRenderOrPictureGivesAnEmptySpriteAndOneWarning) {
  // Counts the runs within one process, as when gtest repeats the tests, and makes the two
  // invented names differ each time.
  static int run = 0;
  ++run;
  Engine engine;
  RenderSystem bare(engine, std::make_unique<NullRenderBackend>());
  const std::string unknown = "ui/no-such-picture-" + std::to_string(run);
  const std::string unrendered = "ui/no-render-" + std::to_string(run);
  struct Case {
    std::string_view what;
    RenderSystem* render;
    std::string_view name;
    std::string_view says;
    int warnings;
  };
  // The crown is a real name and cannot be varied by run, so its warning is expected in the first
  // run only. No other test here asks for a crown sprite, which would use that warning up.
  const Case cases[] = {
      {"no render system", nullptr, unrendered, "no render system", 1},
      {"unknown name", &bare, unknown, "no picture called", 1},
      {"art not registered", &bare, kArtCrown, "RegisterUiArt", run == 1 ? 1 : 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    // New for each case, so the count below holds this case's warnings alone.
    LogCapture log;
    EXPECT_TRUE(UiSprite(c.render, c.name).Empty());
    // The second request must be just as empty but add no warning; the count that follows covers
    // both calls.
    EXPECT_TRUE(UiSprite(c.render, c.name).Empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    if (c.warnings > 0) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.says));
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.name));
    }
  }
}

}  // namespace
}  // namespace tumble
