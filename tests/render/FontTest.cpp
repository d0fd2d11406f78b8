/*
 * Checks a font's baked atlas, its measuring and its layout, then how fonts and textures deal with
 * bad input. One font is loaded for the whole suite and shared by its tests, which only read it.
 * The position given to Layout lies on the baseline and y grows upward, so later lines have
 * smaller y. Tolerances of a few pixels leave room for rounding and for the space around a glyph.
 */
#include "render/Font.h"
#include "render/Texture.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tumble {
namespace {

class FontTest : public ::testing::Test {
protected:
  // The static pointer owns the font until TearDownTestSuite deletes it. If loading fails it is
  // null, and SetUp then fails each test before its body runs.
  static void SetUpTestSuite() { font = Font::Load(std::string(Font::kDefaultPath)).release(); }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  void SetUp() override { ASSERT_NE(font, nullptr) << "the interface font must load"; }

  std::vector<GlyphQuad> Lay(std::string_view text, glm::vec2 at, float size, TextAlign align = TextAlign::Left) {
    // A character takes at least one byte, so the byte count is room enough for the quads, and the
    // extra one keeps the buffer from being empty. Layout returns how many it wrote, and the rest
    // is cut off.
    std::vector<GlyphQuad> quads(text.size() + 1);
    quads.resize(font->Layout(text, at, size, align, quads));
    return quads;
  }

  static Font* font;
};

Font* FontTest::font = nullptr;

TEST_F(FontTest, BakesEverySizeIntoTheAtlas) {
  ASSERT_EQ(font->BakedSizes().size(), Font::kDefaultBakedSizes.size());
  const Texture& atlas = font->Atlas();
  EXPECT_EQ(atlas.Width(), Font::kAtlasSize);
  EXPECT_EQ(atlas.PixelFormat(), Texture::Format::Alpha8);
  // Counts pixels more than about half covered, which shows that glyphs were drawn and not just an
  // atlas set aside.
  const auto covered = std::count_if(atlas.Pixels().begin(), atlas.Pixels().end(), [](auto v) { return v > 128; });
  EXPECT_GT(covered, 10000);
  EXPECT_GT(font->Ascent(32.0f), 0.0f);
  // The descent is a positive distance below the baseline, so it adds to the ascent in the line
  // height check.
  EXPECT_GT(font->Descent(32.0f), 0.0f);
  EXPECT_GE(font->LineHeight(32.0f), font->Ascent(32.0f) + font->Descent(32.0f) - 1e-3f);
}

TEST_F(FontTest, WidthGrowsWithSizeAndTakesTheWidestLine) {
  const float small = font->MeasureWidth("Score 12", 12.0f);
  EXPECT_GT(small, 0.0f);
  // Within one baked size the advances scale exactly; across baked sizes about so.
  EXPECT_FLOAT_EQ(font->MeasureWidth("Score 12", 24.0f), 2.0f * small);
  EXPECT_NEAR(font->MeasureWidth("Score 12", 48.0f), 4.0f * small, 0.03f * 4.0f * small);
  EXPECT_EQ(font->MeasureWidth("", 24.0f), 0.0f);
  // The widest line stands in the middle, so neither the first, the last nor the sum of all lines
  // would pass.
  EXPECT_FLOAT_EQ(font->MeasureWidth("ab\nabcd\nabc", 24.0f), font->MeasureWidth("abcd", 24.0f));
}

TEST_F(FontTest, AlignmentPlacesTheLineAroundThePosition) {
  const float width = font->MeasureWidth("Tumble", 32.0f);
  struct Case {
    TextAlign align;
    float startsAt;  // the line's left end
  };
  const Case cases[] = {{TextAlign::Left, 300.0f}, {TextAlign::Center, 300.0f - 0.5f * width},
                        {TextAlign::Right, 300.0f - width}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    const std::vector<GlyphQuad> quads = Lay("Tumble", {300.0f, 100.0f}, 32.0f, c.align);
    ASSERT_EQ(quads.size(), 6u);
    float left = 1e9f;
    float right = -1e9f;
    for (const GlyphQuad& quad : quads) {
      left = std::min(left, quad.min.x);
      right = std::max(right, quad.max.x);
    }
    // Glyph boxes sit inside their advances, give or take side bearings and rounding.
    EXPECT_NEAR(left, c.startsAt, 4.0f);
    EXPECT_NEAR(right, c.startsAt + width, 4.0f);
  }
}

TEST_F(FontTest, GlyphsSitOnTheBaselineAndLinesGoDown) {
  const std::vector<GlyphQuad> capital = Lay("H", {50.0f, 200.0f}, 64.0f);
  ASSERT_EQ(capital.size(), 1u);
  EXPECT_NEAR(capital[0].min.y, 200.0f, 2.0f);  // no descender
  EXPECT_GT(capital[0].max.y, 240.0f);
  EXPECT_LT(capital[0].max.y, 200.0f + font->Ascent(64.0f) + 2.0f);
  const std::vector<GlyphQuad> descender = Lay("g", {50.0f, 200.0f}, 64.0f);
  ASSERT_EQ(descender.size(), 1u);
  EXPECT_LT(descender[0].min.y, 190.0f);

  const std::vector<GlyphQuad> twoLines = Lay("H\nH", {50.0f, 200.0f}, 64.0f);
  ASSERT_EQ(twoLines.size(), 2u);
  // Both lines hold the same glyph, so its own offset from the baseline cancels and only the line
  // step remains.
  EXPECT_NEAR(twoLines[0].min.y - twoLines[1].min.y, font->LineHeight(64.0f), 1.0f);
  EXPECT_FLOAT_EQ(twoLines[0].min.x, twoLines[1].min.x);
}

TEST_F(FontTest, UnknownAndMalformedCharactersDrawAsQuestionMarks) {
  const GlyphQuad question = Lay("?", {0, 0}, 24.0f).at(0);
  // The cut sequence has two bytes but must give one mark, not two; the last is well formed but
  // has no baked glyph.
  const std::string cases[] = {"\xff", "\xe2\x82", "\xe4\xb8\x96"};  // a stray byte, a cut sequence, U+4E16
  for (const std::string& text : cases) {
    const std::vector<GlyphQuad> quads = Lay(text, {0, 0}, 24.0f);
    ASSERT_EQ(quads.size(), 1u) << text.size();
    // The same corner in the atlas means the same glyph.
    EXPECT_EQ(quads[0].uvMin, question.uvMin);
  }
  // Latin-1 is baked: é has a glyph of its own.
  const std::vector<GlyphQuad> accented = Lay("\xc3\xa9", {0, 0}, 24.0f);
  ASSERT_EQ(accented.size(), 1u);
  EXPECT_NE(accented[0].uvMin, question.uvMin);
  // Spaces produce no quads at all.
  EXPECT_TRUE(Lay("   ", {0, 0}, 24.0f).empty());
}

TEST(FontLoadTest, MissingOrBrokenFilesAreRefused) {
  const std::string junk = ::testing::TempDir() + "not-a-font.ttf";
  {
    // The inner scope closes the file, so its text is written out before Font::Load reads it.
    std::ofstream file(junk, std::ios::binary);
    file << "this is not a font at all, only some text of the wrong kind";
  }
  for (const std::string& path : {std::string("/nonexistent/font.ttf"), junk}) {
    // A fresh capture for each path, so one failure's message cannot stand in for the other's.
    LogCapture log;
    EXPECT_EQ(Font::Load(path), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path)) << path;
  }
  std::remove(junk.c_str());
  LogCapture log;
  // The file has just been removed, so this is the missing file case for textures.
  EXPECT_EQ(Texture::Load(junk), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, junk));
}

TEST(TextureTest, PixelsThatDoNotMatchTheSizeGiveAWhitePixel) {
  LogCapture log;
  // Ten bytes are given where 4 * 4 pixels of four bytes need 64.
  const Texture texture(4, 4, Texture::Format::Rgba8, std::vector<std::uint8_t>(10, 0));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(texture.Width(), 1);
  EXPECT_EQ(texture.Height(), 1);
  EXPECT_EQ(std::vector<std::uint8_t>(texture.Pixels().begin(), texture.Pixels().end()),
            (std::vector<std::uint8_t>{255, 255, 255, 255}));
  const Texture other(1, 1, Texture::Format::Alpha8, {7});
  EXPECT_NE(other.Serial(), texture.Serial());
}

}  // namespace
}  // namespace tumble
