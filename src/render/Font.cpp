/*
 * Bakes a TrueType file into one alpha atlas at several pixel sizes, then measures and places
 * UTF-8 text from the stored glyph metrics. Load does all the file and packing work and returns a
 * font only when at least one size was baked, which the later lookups depend on. Measuring and
 * layout share the same path: choose a baked size, split the text at newlines, decode code points,
 * and scale each glyph's baked numbers to the requested size.
 */
#include "render/Font.h"

#include "engine/Log.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace tumble {

namespace {

constexpr int kFirstAscii = 32;
constexpr int kAsciiCount = 95;     // ' ' to '~'
constexpr int kFirstLatin1 = 160;
constexpr int kLatin1Count = 96;    // no-break space to 'ÿ'
constexpr char32_t kFallback = '?';
constexpr char32_t kInvalid = 0xFFFD;

// The next code point of `text` from `at`, which moves past it. Malformed bytes read as kInvalid, one at a
// time, so decoding always makes progress.
char32_t NextCodepoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t value = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return kInvalid;
  }
  for (int i = 0; i < extra; ++i) {
    // The byte that breaks a sequence is not consumed, so the next call reads it as a new lead and
    // a normal character after a cut-off sequence is kept.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return kInvalid;
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& path, std::span<const float> bakedSizes) {
  const std::vector<unsigned char> bytes = ReadFile(path);
  // An empty file ends here too, as ReadFile returns no bytes for it or for one that cannot be
  // opened.
  if (bytes.empty()) {
    Log::Error("Font: cannot read '{}'", path);
    return nullptr;
  }
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || stbtt_InitFont(&info, bytes.data(), offset) == 0) {
    Log::Error("Font: '{}' is not a TrueType font", path);
    return nullptr;
  }

  std::vector<float> wanted;
  for (float size : bakedSizes) {
    if (std::isfinite(size) && size >= 4.0f && size <= 256.0f) {
      wanted.push_back(size);
    } else {
      Log::Warning("Font '{}': ignoring baked size {}", path, size);
    }
  }
  // Ascending order is what lets BakedFor stop at the first size that is large enough; it also
  // puts duplicates side by side, as std::unique needs.
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  // The 2 is the padding in texels between glyphs, which keeps filtered sampling from picking up a
  // neighbour.
  if (stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr) == 0) {
    Log::Error("Font '{}': cannot start packing the atlas", path);
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<Font> font(new Font());
  for (float size : wanted) {
    // Small sizes are oversampled so that they stay crisp when drawn at fractional positions.
    const unsigned int oversample = size < 40.0f ? 2 : 1;
    stbtt_PackSetOversampling(&pack, oversample, oversample);
    stbtt_packedchar ascii[kAsciiCount];
    stbtt_packedchar latin1[kLatin1Count];
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = size;
    ranges[0].first_unicode_codepoint_in_range = kFirstAscii;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = ascii;
    ranges[1].font_size = size;
    ranges[1].first_unicode_codepoint_in_range = kFirstLatin1;
    ranges[1].num_chars = kLatin1Count;
    ranges[1].chardata_for_range = latin1;
    // The sizes share one packing context, so each takes room from those after it. A size that
    // fails leaves no Baked entry, and the remaining sizes are still tried.
    if (stbtt_PackFontRanges(&pack, bytes.data(), offset, ranges, 2) == 0) {
      Log::Warning("Font '{}': size {} does not fit the {}x{} atlas; left out", path, size, kAtlasSize, kAtlasSize);
      continue;
    }
    Baked& entry = font->baked.emplace_back();
    entry.pixelSize = size;
    // Copies one packed glyph into the table at its character code. Texel corners become 0..1
    // atlas coordinates: texel 512 of 2048 gives 0.25. The codes stored run up to 255, so they fit
    // the 256 entries.
    const auto store = [&entry, &info](int code, const stbtt_packedchar& packed) {
      constexpr float kTexel = 1.0f / static_cast<float>(kAtlasSize);
      Glyph& glyph = entry.glyphs[static_cast<std::size_t>(code)];
      glyph.offsetMin = {packed.xoff, packed.yoff};
      glyph.offsetMax = {packed.xoff2, packed.yoff2};
      glyph.uvMin = glm::vec2(packed.x0, packed.y0) * kTexel;
      glyph.uvMax = glm::vec2(packed.x1, packed.y1) * kTexel;
      glyph.advance = packed.xadvance;
      // Oversampling pads even blank glyphs to a sliver of atlas; those draw nothing.
      glyph.visible = stbtt_IsGlyphEmpty(&info, stbtt_FindGlyphIndex(&info, code)) == 0;
      entry.present[static_cast<std::size_t>(code)] = true;
    };
    for (int i = 0; i < kAsciiCount; ++i) store(kFirstAscii + i, ascii[i]);
    for (int i = 0; i < kLatin1Count; ++i) store(kFirstLatin1 + i, latin1[i]);
    font->sizes.push_back(size);
  }
  // Ends packing before the check below, so the context's memory is released whether or not a size
  // was baked.
  stbtt_PackEnd(&pack);
  if (font->baked.empty()) {
    Log::Error("Font '{}': no size could be baked", path);
    return nullptr;
  }

  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  // stb_truetype's pixel height spans ascent to descent.
  const float perPixel = stbtt_ScaleForPixelHeight(&info, 1.0f);
  font->ascent = static_cast<float>(ascent) * perPixel;
  font->descent = static_cast<float>(-descent) * perPixel;
  font->lineHeight = static_cast<float>(ascent - descent + lineGap) * perPixel;
  font->atlas = std::make_unique<Texture>(kAtlasSize, kAtlasSize, Texture::Format::Alpha8, std::move(pixels));
  return font;
}

const Font::Baked& Font::BakedFor(float pixelSize) const {
  // With 24, 64 and 144 baked, a request for 30 uses 64 and one for 200 falls through to 144. The
  // fallback needs a non-empty list, which Load ensures.
  for (const Baked& entry : baked) {
    if (entry.pixelSize >= pixelSize) return entry;
  }
  return baked.back();
}

const Font::Glyph& Font::GlyphFor(const Baked& entry, char32_t codepoint) const {
  // The size test comes first because code points can be far beyond the table; kInvalid is one of
  // them and so draws as '?'. That glyph is present in each baked size, being part of the ASCII
  // range.
  if (codepoint < entry.present.size() && entry.present[codepoint]) return entry.glyphs[codepoint];
  return entry.glyphs[kFallback];
}

float Font::LineWidth(const Baked& entry, std::string_view line) const {
  float width = 0.0f;
  for (std::size_t at = 0; at < line.size();) width += GlyphFor(entry, NextCodepoint(line, at)).advance;
  return width;
}

float Font::MeasureWidth(std::string_view text, float pixelSize) const {
  const Baked& entry = BakedFor(pixelSize);
  float widest = 0.0f;
  // The <= gives empty text, or text ending in a newline, a last empty line. Without a further
  // newline, end is clamped to text.size(), so start becomes size + 1 and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, LineWidth(entry, text.substr(start, end - start)));
    start = end + 1;
  }
  return widest * pixelSize / entry.pixelSize;
}

std::size_t Font::Layout(std::string_view text, glm::vec2 position, float pixelSize, TextAlign align,
                         std::span<GlyphQuad> out) const {
  const Baked& entry = BakedFor(pixelSize);
  const float scale = pixelSize / entry.pixelSize;
  std::size_t written = 0;
  float baseline = position.y;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    float penX = position.x;
    if (align != TextAlign::Left) {
      // The line is measured before any glyph is placed, since centring moves the pen back by half
      // its width and right alignment by all of it.
      const float width = LineWidth(entry, line) * scale;
      penX -= align == TextAlign::Center ? 0.5f * width : width;
    }
    // Whole pixels for the line's origin keep glyphs drawn at their baked size sharp.
    penX = std::round(penX);
    const float penY = std::round(baseline);
    for (std::size_t at = 0; at < line.size();) {
      const Glyph& glyph = GlyphFor(entry, NextCodepoint(line, at));
      // When out is full the walk goes on without writing, so the result never exceeds out.size().
      // Blank glyphs still advance the pen.
      if (glyph.visible && written < out.size()) {
        GlyphQuad& quad = out[written++];
        // Baked offsets run downwards and the screen upwards, so y is subtracted and min and max
        // swap: offsets -18..0 at penY 100 and scale 1 span 100 to 118. The atlas coordinates are
        // not swapped, so uvMin.y belongs to the top edge.
        quad.min = {penX + glyph.offsetMin.x * scale, penY - glyph.offsetMax.y * scale};
        quad.max = {penX + glyph.offsetMax.x * scale, penY - glyph.offsetMin.y * scale};
        quad.uvMin = glyph.uvMin;
        quad.uvMax = glyph.uvMax;
      }
      penX += glyph.advance * scale;
    }
    // The unrounded baseline is carried on and rounded afresh for each line, so rounding errors do
    // not add up down the text.
    baseline -= LineHeight(pixelSize);
    start = end + 1;
  }
  return written;
}

}  // namespace tumble
