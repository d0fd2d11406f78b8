/*
 * Draws a label in two passes over the same text. The first counts lines and finds the widest,
 * which settles the font size and the height of the block; the second places each line and draws
 * its runs from left to right. Both read the text through a forward reader that keeps open colour
 * tags from line to line, so each pass needs a fresh one. Screen y grows upward, so lines step
 * down by subtraction.
 */
#include "widgets/TextLabel.h"

#include "widgets/RichText.h"

#include <algorithm>
#include <array>

namespace tumble {

namespace {

constexpr std::size_t kMaxRuns = 32;     // colour changes drawn per line
constexpr std::size_t kMaxNesting = 8;   // colour tags open at once

// Lines of a label as runs of one colour each; tags may span lines.
class RunReader {
public:
  RunReader(std::string_view text, bool rich, glm::vec4 base) : rest(text), richText(rich), baseColour(base) {}

  /// The next line's runs, or false after the last line.
  bool Next(std::span<const TextRun>& runs) {
    if (done) return false;
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // No further '\n' marks the last line. A text ending in '\n' therefore yields one more, empty
    // line, which has no runs but still counts toward the height.
    done = end == std::string_view::npos;
    if (!done) rest.remove_prefix(end + 1);
    std::size_t count = 0;
    if (richText) {
      count = ParseRichTextLine(line, baseColour, buffer, open, openCount);
    } else if (!line.empty()) {
      buffer[0] = {line, baseColour};
      count = 1;
    }
    runs = std::span<const TextRun>(buffer.data(), count);
    return true;
  }

private:
  std::string_view rest;
  bool richText = true;
  glm::vec4 baseColour{1.0f};
  bool done = false;
  std::array<TextRun, kMaxRuns> buffer{};
  std::array<glm::vec4, kMaxNesting> open{};
  std::size_t openCount = 0;
};

float RunsWidth(const Font& font, std::span<const TextRun> runs, float pixelSize) {
  float width = 0.0f;
  for (const TextRun& run : runs) width += Overlay2D::MeasureText(font, run.text, pixelSize);
  return width;
}

}  // namespace

void TextLabel::Paint(PaintContext& context, const ScreenRect& pixels, glm::vec2 scale) const {
  const Font* typeface = font != nullptr ? font : context.font;
  if (typeface == nullptr || text.empty() || colour.a <= 0.0f) return;
  float size = fontSize * scale.y;
  // Written as a negation so that a NaN size is turned away too.
  if (!(size > 0.0f)) return;

  // The label's alpha is kept out of the runs and multiplied in once when drawing; otherwise
  // untagged text would fade twice.
  const glm::vec4 opaque(colour.r, colour.g, colour.b, 1.0f);
  // First pass: how many lines, and how wide the widest is.
  int lines = 0;
  float widest = 0.0f;
  {
    RunReader reader(text, richText, opaque);
    std::span<const TextRun> runs;
    while (reader.Next(runs)) {
      ++lines;
      widest = std::max(widest, RunsWidth(*typeface, runs, size));
    }
  }
  // The widest line sets one size for the whole label: 400 pixels of text in a width of 300 turns
  // size 32 into 24. The font metrics are read after this so that they match the final size.
  if (shrinkToFit && widest > pixels.width && pixels.width > 0.0f) size *= pixels.width / widest;

  const float ascent = typeface->Ascent(size);
  const float descent = typeface->Descent(size);
  const float lineHeight = typeface->LineHeight(size);
  // With ascent 24, descent 8 and line height 40, three lines make a block of 24 + 8 + 80 = 112.
  // Centred in a height of 200 from y 0, the first baseline is 156 - 24 = 132, leaving 44 above
  // and below.
  const float block = ascent + descent + lineHeight * static_cast<float>(lines - 1);
  const float top = pixels.y + pixels.height;
  float baseline = top - ascent;
  if (verticalAlignment == VerticalAlign::Middle) baseline = pixels.y + 0.5f * (pixels.height + block) - ascent;
  if (verticalAlignment == VerticalAlign::Bottom) baseline = pixels.y + block - ascent;

  TextStyle style;
  style.align = TextAlign::Left;  // runs are placed one after another from the line's left end
  style.effect = effect;
  style.effectColour = effectColour;
  style.effectColour.a *= colour.a;
  style.effectSize = effectSize * scale.y;
  RunReader reader(text, richText, opaque);
  std::span<const TextRun> runs;
  while (reader.Next(runs)) {
    // Measured again because the size may have shrunk since the first pass.
    const float width = RunsWidth(*typeface, runs, size);
    float x = pixels.x;
    if (alignment == TextAlign::Center) x = pixels.x + 0.5f * (pixels.width - width);
    if (alignment == TextAlign::Right) x = pixels.x + pixels.width - width;
    for (const TextRun& run : runs) {
      glm::vec4 tint = run.colour;
      tint.a *= colour.a;  // fading the label fades its coloured parts too
      context.overlay.DrawText(*typeface, run.text, {x, baseline}, size, tint, style);
      x += Overlay2D::MeasureText(*typeface, run.text, size);
    }
    baseline -= lineHeight;
  }
}

}  // namespace tumble
