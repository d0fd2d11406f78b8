/*
 * Checks how one line of text with colour tags is split into runs, each with its text and colour.
 * The parser writes into arrays the caller owns and returns the number of runs. The stack of open
 * colours and its depth are passed in and updated, which lets a tag carry over from one line to
 * the next. Malformed or unmatched tags are expected to come out as plain text.
 */
#include "widgets/RichText.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
// The named green is half intensity, unlike #00FF00 in the nested case, which gives a full 1.0.
constexpr glm::vec4 kGreen{0.0f, 128.0f / 255.0f, 0.0f, 1.0f};

struct Expected {
  std::string text;
  glm::vec4 colour;
};

// Copies the runs into owned strings, since the run array is local. It has room for eight runs, so
// a longer test line would be cut short.
std::vector<Expected> Parse(std::string_view line, std::array<glm::vec4, 4>& open, std::size_t& openCount) {
  std::array<TextRun, 8> runs{};
  const std::size_t count = ParseRichTextLine(line, kWhite, runs, open, openCount);
  std::vector<Expected> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back({std::string(runs[i].text), runs[i].colour});
  return out;
}

TEST(RichTextTest, SplitsALineIntoColouredRuns) {
  struct Case {
    const char* name;
    std::string_view line;
    std::vector<Expected> runs;
  };
  // A rejected opening tag opens nothing, so its closing tag is text too, and the whole line stays
  // one white run.
  const std::vector<Case> cases{
      {"plain", "Sol", {{"Sol", kWhite}}},
      {"a name tag", "<color=green>Me</color>", {{"Me", kGreen}}},
      {"text around a tag", "a <color=red>b</color> c", {{"a ", kWhite}, {"b", kRed}, {" c", kWhite}}},
      {"nested tags", "<color=red>x<color=#00FF00>y</color>z</color>",
       {{"x", kRed}, {"y", {0.0f, 1.0f, 0.0f, 1.0f}}, {"z", kRed}}},
      {"hex with alpha", "<color=#FF000080>h</color>", {{"h", {1.0f, 0.0f, 0.0f, 128.0f / 255.0f}}}},
      {"names ignore case", "<color=RED>r</color>", {{"r", kRed}}},
      {"an unknown colour is text", "<color=nope>n</color>", {{"<color=nope>n</color>", kWhite}}},
      {"a close with nothing open is text", "a</color>", {{"a</color>", kWhite}}},
      {"an unclosed tag runs to the end", "<color=red>open", {{"open", kRed}}},
      {"a tag without its end is text", "<color=red", {{"<color=red", kWhite}}},
      {"bad hex is text", "<color=#GG0000>g", {{"<color=#GG0000>g", kWhite}}},
      {"empty", "", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Starts each case with an empty stack, because the unclosed tag case leaves a colour open.
    std::array<glm::vec4, 4> open{};
    std::size_t openCount = 0;
    const std::vector<Expected> runs = Parse(test.line, open, openCount);
    // Fatal, as the loop below indexes both lists by the same count.
    ASSERT_EQ(runs.size(), test.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, test.runs[i].text);
      EXPECT_EQ(runs[i].colour, test.runs[i].colour);
    }
  }
}

TEST(RichTextTest, ATagOpenAtTheEndOfALineColoursTheNext) {
  std::array<glm::vec4, 4> open{};
  std::size_t openCount = 0;
  Parse("<color=red>first", open, openCount);
  EXPECT_EQ(openCount, 1u);
  // Reuses the same stack, so this line starts in red at depth 1, and its closing tag returns to
  // the white base colour.
  const std::vector<Expected> second = Parse("second</color> done", open, openCount);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].colour, kRed);
  EXPECT_EQ(second[1].colour, kWhite);
  EXPECT_EQ(openCount, 0u);
}

// The line needs three runs but the array holds two. The returned count is the number written, not
// the number needed, so "c" is lost.
TEST(RichTextTest, TooManyRunsDropTheRestOfTheLine) {
  std::array<TextRun, 2> runs{};
  std::array<glm::vec4, 4> open{};
  std::size_t openCount = 0;
  const std::size_t count = ParseRichTextLine("a<color=red>b</color>c", kWhite, runs, open, openCount);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[1].text, "b");
}

}  // namespace
}  // namespace tumble
