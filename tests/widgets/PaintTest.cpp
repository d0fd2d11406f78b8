/*
 * Paints the widgets into a 2D overlay and inspects the commands it recorded: their number, order,
 * rectangles, texture coordinates, colours and text. A test builds rectangles with images or
 * labels under the fixture's canvas and calls Paint, which lays them out for the current screen
 * size and returns the commands in drawing order, the last one on top. Screen rectangles start at
 * the bottom-left with y going up, while texture v goes down. The text tests add one font shared
 * by the whole suite.
 */
#include "widgets/Image.h"
#include "widgets/TextLabel.h"

#include "WidgetFixture.h"

#include "render/Font.h"
#include "render/Overlay2D.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tumble {
namespace {

// Compares to a thousandth of a pixel, which leaves room for the rounding of scaled positions.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class PaintTest : public ::testing::Test, public test::WidgetFixture {
protected:
  std::vector<OverlayCommand> Paint(const Font* font = nullptr) {
    // Commands of an earlier pass would otherwise stay in front of the new ones and upset the
    // counts and indices.
    overlay.Clear();
    widgets.Paint(overlay, font);
    // Returned as a copy, so a test may paint again and still hold the earlier result.
    return {overlay.Commands().begin(), overlay.Commands().end()};
  }

  Overlay2D overlay;
  // The size of 8 texels a side matters for the sliced image: a border of 2 texels is a quarter of
  // the texture.
  Texture texture{8, 8, Texture::Format::Rgba8, std::vector<std::uint8_t>(8 * 8 * 4, 255)};
};

TEST_F(PaintTest, AnImageCoversItsRectangleAtTwoWindowSizes) {
  // Anchored at the top-right corner, pivot on its own top-right, 20 units in from both edges.
  RectTransform& rect = MakeRect("Clock", {-20.0f, -20.0f}, {200.0f, 100.0f});
  // With anchor and pivot at the top-right, the left edge at the reference screen is 1280 - 20 -
  // 200 = 1060 and the bottom edge is 720 - 20 - 100 = 600.
  rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
  auto& image = rect.Object().AddComponent<Image>();
  image.colour = {0.1f, 0.2f, 0.3f, 0.5f};

  struct Case {
    const char* name;
    glm::ivec2 screen;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"reference screen, one pixel a unit", {1280, 720}, {1060.0f, 600.0f, 200.0f, 100.0f}},
      {"twice the size, two pixels a unit", {2560, 1440}, {2120.0f, 1200.0f, 400.0f, 200.0f}},
      // 1000x1000 blends 1000/1280 and 1000/720 in log space: sqrt of their product.
      {"square screen", {1000, 1000}, {0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetScreen(test.screen);
    ScreenRect expected = test.expected;
    // The table holds zeros for this screen because its numbers come from the scale. That is about
    // 1.0417, so the far edges lie 220 and 120 units from the corner, margin plus size, giving x
    // near 770.8 and y near 875.
    if (test.screen.x == 1000) {
      const float scale = std::sqrt((1000.0f / 1280.0f) * (1000.0f / 720.0f));
      expected = {1000.0f - 220.0f * scale, 1000.0f - 120.0f * scale, 200.0f * scale, 100.0f * scale};
    }
    const auto commands = Paint();
    ASSERT_EQ(commands.size(), 1u);
    // An image without a texture is drawn as a plain coloured rectangle.
    EXPECT_EQ(commands[0].kind, OverlayCommand::Kind::Rect);
    EXPECT_EQ(commands[0].colour, image.colour);
    ExpectRect(commands[0].rect, expected);
    // The rectangle reported for hit tests and layout must be the one that is drawn.
    ExpectRect(rect.PixelRect(), expected);
  }
}

TEST_F(PaintTest, LocalScaleGrowsARectangleAndItsChildrenAboutItsPivot) {
  RectTransform& panel = MakeRect("Panel", {400.0f, 300.0f}, {100.0f, 50.0f});
  panel.pivot = {0.0f, 0.0f};  // scales away from its bottom-left corner
  panel.Object().SetLocalScale({2.0f, 2.0f, 1.0f});
  RectTransform& child = MakeRect("Child", {10.0f, 10.0f}, {20.0f, 20.0f}, &panel.Object());
  child.pivot = {0.0f, 0.0f};
  ExpectRect(panel.PixelRect(), {400.0f, 300.0f, 200.0f, 100.0f});
  // The parent's scale applies to the child's offset and to its size: 400 + 2 * 10 = 420, 300 + 2
  // * 10 = 320, and 20 units become 40 pixels.
  ExpectRect(child.PixelRect(), {420.0f, 320.0f, 40.0f, 40.0f});

  // Moving the child's pivot to a screen point and reading it back.
  child.SetScreenPosition({500.0f, 350.0f});
  EXPECT_NEAR(child.PixelRect().x, 500.0f, 1e-3f);
  EXPECT_NEAR(child.PixelRect().y, 350.0f, 1e-3f);
  // The parent's scale is taken out again: 100 pixels from the panel's corner are 50 of its units.
  EXPECT_NEAR(child.anchoredPosition.x, 50.0f, 1e-3f);
}

TEST_F(PaintTest, DrawsInChildOrderAndSkipsWhatIsHidden) {
  auto make = [&](const char* name, glm::vec2 at) -> Image& {
    return MakeRect(name, at, {10.0f, 10.0f}).Object().AddComponent<Image>();
  };
  Image& back = make("Back", {100.0f, 100.0f});
  Image& hidden = make("Hidden", {200.0f, 100.0f});
  Image& disabled = make("Disabled", {300.0f, 100.0f});
  Image& clear = make("Clear", {400.0f, 100.0f});
  Image& front = make("Front", {500.0f, 100.0f});
  // Three different ways for an image to draw nothing: its object inactive, the component
  // disabled, or no opacity left.
  hidden.Object().SetActive(false);
  disabled.SetEnabled(false);
  clear.SetAlpha(0.0f);
  // A disabled graphic still lets its children draw; a hidden object hides its whole subtree.
  auto& underDisabled = MakeRect("UnderDisabled", {0.0f, 0.0f}, {1.0f, 1.0f}, &disabled.Object()).Object().AddComponent<Image>();
  MakeRect("UnderHidden", {0.0f, 0.0f}, {1.0f, 1.0f}, &hidden.Object()).Object().AddComponent<Image>();
  (void)back;
  (void)front;
  (void)underDisabled;

  const auto commands = Paint();
  // Seven images exist, and three of them may leave a command.
  ASSERT_EQ(commands.size(), 3u);
  // The pivot is in the middle, so a width of 10 centred at 100 starts at 95.
  EXPECT_NEAR(commands[0].rect.x, 95.0f, 1e-3f);   // Back
  EXPECT_NEAR(commands[1].rect.x, 294.5f, 1e-3f);  // UnderDisabled, centred on its parent's corner (295)
  // A child is drawn right after its parent's place in the order, before the parent's next
  // sibling.
  EXPECT_NEAR(commands[2].rect.x, 495.0f, 1e-3f);  // Front, on top
}

TEST_F(PaintTest, CanvasesDrawInSortingOrder) {
  SceneObject& overObject = engine.GetScene().CreateObject("Over");
  auto& over = overObject.AddComponent<Canvas>();
  over.sortingOrder = 5;
  // This image is made before the one on the base canvas, so creation order alone would put it
  // underneath.
  MakeRect("OnOver", {0.0f, 0.0f}, {10.0f, 10.0f}, &overObject).Object().AddComponent<Image>().colour = {1, 0, 0, 1};
  MakeRect("OnBase", {0.0f, 0.0f}, {10.0f, 10.0f}).Object().AddComponent<Image>().colour = {0, 0, 1, 1};
  auto commands = Paint();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].colour, glm::vec4(1, 0, 0, 1));

  // Below the order of the base canvas, the same image has to come first.
  over.sortingOrder = -1;
  commands = Paint();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].colour, glm::vec4(1, 0, 0, 1));

  // A disabled canvas takes its images with it and leaves only the one on the base canvas.
  over.SetEnabled(false);
  EXPECT_EQ(Paint().size(), 1u);

  // A canvas inside another draws once, in its own order, not again with its parent's children.
  over.SetEnabled(true);
  over.sortingOrder = 5;
  // Drawing it both as a canvas and as a child of the other one would give three commands.
  overObject.SetParent(&canvasObject);
  commands = Paint();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].colour, glm::vec4(1, 0, 0, 1));
}

TEST_F(PaintTest, FillShowsPartOfTheImage) {
  RectTransform& rect = MakeRect("Gauge", {100.0f, 100.0f}, {200.0f, 40.0f});
  rect.pivot = {0.0f, 0.0f};
  auto& image = rect.Object().AddComponent<Image>();
  image.sprite.texture = &texture;
  struct Case {
    const char* name;
    Image::FillMethod method;
    bool fromEnd;
    float amount;
    ScreenRect rect;
    UvRect uv;
  };
  // The drawn rectangle and the part of the texture are cut together, so the picture is cropped
  // and not squeezed. The right quarter starts at 100 + 0.75 * 200 = 250 with u from 0.75. The
  // bottom half shows v from 0.5 to 1, since v grows downwards. Without a fill method the amount
  // is ignored.
  const Case cases[] = {
      {"whole", Image::FillMethod::None, false, 0.25f, {100, 100, 200, 40}, {{0, 0}, {1, 1}}},
      {"left quarter", Image::FillMethod::Horizontal, false, 0.25f, {100, 100, 50, 40}, {{0, 0}, {0.25f, 1}}},
      {"right quarter", Image::FillMethod::Horizontal, true, 0.25f, {250, 100, 50, 40}, {{0.75f, 0}, {1, 1}}},
      {"bottom half", Image::FillMethod::Vertical, false, 0.5f, {100, 100, 200, 20}, {{0, 0.5f}, {1, 1}}},
      {"top half", Image::FillMethod::Vertical, true, 0.5f, {100, 120, 200, 20}, {{0, 0}, {1, 0.5f}}},
      {"over full is full", Image::FillMethod::Horizontal, false, 3.0f, {100, 100, 200, 40}, {{0, 0}, {1, 1}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    image.fillMethod = test.method;
    image.fillFromEnd = test.fromEnd;
    image.fillAmount = test.amount;
    const auto commands = Paint();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, OverlayCommand::Kind::Image);
    ExpectRect(commands[0].rect, test.rect);
    EXPECT_NEAR(commands[0].uv.min.x, test.uv.min.x, 1e-5f);
    EXPECT_NEAR(commands[0].uv.min.y, test.uv.min.y, 1e-5f);
    EXPECT_NEAR(commands[0].uv.max.x, test.uv.max.x, 1e-5f);
    EXPECT_NEAR(commands[0].uv.max.y, test.uv.max.y, 1e-5f);
  }
  image.fillMethod = Image::FillMethod::Horizontal;
  image.fillAmount = 0.0f;
  // An empty fill records no command at all, not one of zero width.
  EXPECT_TRUE(Paint().empty());
}

TEST_F(PaintTest, OnlyAWholePictureTurnsItsRectangleStaysPut) {
  RectTransform& rect = MakeRect("Arrow", {100.0f, 100.0f}, {80.0f, 40.0f});
  rect.pivot = {0.0f, 0.0f};
  auto& image = rect.Object().AddComponent<Image>();
  image.sprite.texture = &texture;
  // Stays set through the whole test; what varies is whether the commands carry it.
  image.rotation = 135.0f;
  struct Case {
    const char* name;
    Image::FillMethod method;
    glm::vec4 border;
    float drawnTurn;
  };
  const Case cases[] = {
      {"whole picture", Image::FillMethod::None, glm::vec4(0.0f), 135.0f},
      {"filled", Image::FillMethod::Horizontal, glm::vec4(0.0f), 0.0f},
      {"nine slices", Image::FillMethod::None, glm::vec4(2.0f), 0.0f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    image.fillMethod = test.method;
    // Has an effect only in the case with a fill method.
    image.fillAmount = 0.5f;
    image.sprite.border = test.border;
    const auto commands = Paint();
    ASSERT_FALSE(commands.empty());
    // Nine slices make several commands, and none of them may turn, or the pieces would come
    // apart.
    for (const OverlayCommand& command : commands) EXPECT_EQ(command.rotation, test.drawnTurn);
  }
  image.sprite.border = glm::vec4(0.0f);
  image.fillMethod = Image::FillMethod::None;
  const auto commands = Paint();
  ASSERT_EQ(commands.size(), 1u);
  // The turn travels in the command's own field, and its rectangle stays the one from the layout.
  ExpectRect(commands[0].rect, {100, 100, 80, 40});
}

TEST_F(PaintTest, NineSlicesKeepTheCornersAtTheirSize) {
  RectTransform& rect = MakeRect("Row", {0.0f, 0.0f}, {100.0f, 40.0f});
  rect.pivot = {0.0f, 0.0f};
  auto& image = rect.Object().AddComponent<Image>();
  image.sprite = {.texture = &texture, .border = {2.0f, 2.0f, 2.0f, 2.0f}};  // a quarter of the 8 texels
  // Border texels times this scale give units: 2 * 5 = 10. The middle keeps what is left, 100 - 20
  // = 80 by 40 - 20 = 20.
  image.borderScale = 5.0f;  // 10 units a border
  const auto commands = Paint();
  // The pieces come row by row from the bottom-left, so index 4 is the middle and index 8 the
  // opposite corner.
  ASSERT_EQ(commands.size(), 9u);
  ExpectRect(commands[0].rect, {0, 0, 10, 10});    // bottom-left corner
  ExpectRect(commands[4].rect, {10, 10, 80, 20});  // middle
  ExpectRect(commands[8].rect, {90, 30, 10, 10});  // top-right corner
  // The bottom-left corner shows the texture's bottom-left quarter-border: u 0..0.25, v 1..0.75.
  EXPECT_NEAR(commands[0].uv.min.x, 0.0f, 1e-5f);
  EXPECT_NEAR(commands[0].uv.max.x, 0.25f, 1e-5f);
  EXPECT_NEAR(commands[0].uv.min.y, 0.75f, 1e-5f);
  EXPECT_NEAR(commands[0].uv.max.y, 1.0f, 1e-5f);

  // Too small for both borders: they shrink together and the middle goes.
  rect.sizeDelta = {10.0f, 40.0f};
  // Two borders of 10 units need 20 where only 10 are left, so at full size the right-hand pieces
  // would stick out past the edge.
  for (const OverlayCommand& command : Paint()) EXPECT_LE(command.rect.x + command.rect.width, 10.0f + 1e-3f);
}

class TextPaintTest : public PaintTest {
protected:
  // Loading once serves all tests of the suite. The pointer is released from its owner, so the
  // suite has to delete it when it is torn down; a failed load leaves it null.
  static void SetUpTestSuite() { font = Font::Load(std::string(Font::kDefaultPath)).release(); }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running, so the tests may use the font
  // without checking it.
  void SetUp() override { ASSERT_NE(font, nullptr) << "the interface font is missing"; }

  static Font* font;
};

Font* TextPaintTest::font = nullptr;

TEST_F(TextPaintTest, ColourTagsDrawAsRunsSideBySide) {
  RectTransform& rect = MakeRect("Tag", {640.0f, 360.0f}, {400.0f, 60.0f});
  auto& label = rect.Object().AddComponent<TextLabel>();
  label.fontSize = 30.0f;
  label.colour = {1.0f, 1.0f, 1.0f, 0.5f};
  // The tags split one line into two runs. The space after the closing tag belongs to the second
  // run, so its width counts in the centring.
  label.SetText("<color=green>Me</color> and Sol");
  const auto commands = Paint(font);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(overlay.Text(commands[0]), "Me");
  EXPECT_EQ(overlay.Text(commands[1]), " and Sol");
  // The tag's colour, faded with the label.
  EXPECT_EQ(commands[0].colour, glm::vec4(0.0f, 128.0f / 255.0f, 0.0f, 0.5f));
  EXPECT_EQ(commands[1].colour, label.colour);
  // Centred as one line: the second run starts where the first ends.
  const float first = font->MeasureWidth("Me", 30.0f);
  const float whole = first + font->MeasureWidth(" and Sol", 30.0f);
  // The rectangle is centred at x 640, so the line starts half its whole width to the left of
  // that.
  EXPECT_NEAR(commands[0].position.x, 640.0f - 0.5f * whole, 1e-3f);
  EXPECT_NEAR(commands[1].position.x, commands[0].position.x + first, 1e-3f);

  // With tags turned off, the markup is ordinary text in a single run.
  label.richText = false;
  const auto plain = Paint(font);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(overlay.Text(plain[0]), "<color=green>Me</color> and Sol");
}

TEST_F(TextPaintTest, AlignsLinesInTheRectangle) {
  RectTransform& rect = MakeRect("Label", {100.0f, 100.0f}, {300.0f, 200.0f});
  rect.pivot = {0.0f, 0.0f};
  auto& label = rect.Object().AddComponent<TextLabel>();
  label.fontSize = 40.0f;
  label.SetText("AB\nC");
  const float ascent = font->Ascent(40.0f);
  const float descent = font->Descent(40.0f);
  const float line = font->LineHeight(40.0f);
  struct Case {
    const char* name;
    TextAlign align;
    TextLabel::VerticalAlign vertical;
    float firstX;    // of "AB"
    float baseline;  // of "AB"
  };
  const float width = font->MeasureWidth("AB", 40.0f);
  // Height of both lines together: the ascent of the first, one step down to the second baseline,
  // and the descent below it.
  const float block = ascent + descent + line;
  // The rectangle spans x 100..400 and y 100..300. A baseline is the top of the text block minus
  // the ascent. The block's top is 300 when aligned to the top, 100 + block when aligned to the
  // bottom, and midway between the two, 100 + (200 + block) / 2, in the middle.
  const Case cases[] = {
      {"top left", TextAlign::Left, TextLabel::VerticalAlign::Top, 100.0f, 300.0f - ascent},
      {"middle centre", TextAlign::Center, TextLabel::VerticalAlign::Middle, 250.0f - 0.5f * width,
       100.0f + 0.5f * (200.0f + block) - ascent},
      {"bottom right", TextAlign::Right, TextLabel::VerticalAlign::Bottom, 400.0f - width, 100.0f + block - ascent},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    label.alignment = test.align;
    label.verticalAlignment = test.vertical;
    const auto commands = Paint(font);
    // One command for each line of text.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_NEAR(commands[0].position.x, test.firstX, 1e-3f);
    EXPECT_NEAR(commands[0].position.y, test.baseline, 1e-3f);
    EXPECT_NEAR(commands[1].position.y, test.baseline - line, 1e-3f);  // "C" one line below
  }
}

TEST_F(TextPaintTest, ShrinkToFitKeepsAWideLineInsideTheRectangle) {
  RectTransform& rect = MakeRect("Name", {100.0f, 100.0f}, {80.0f, 40.0f});
  auto& label = rect.Object().AddComponent<TextLabel>();
  label.fontSize = 40.0f;
  label.SetText("A much longer name");
  EXPECT_NEAR(Paint(font)[0].pixelSize, 40.0f, 1e-4f);  // left as it is: it runs out
  label.shrinkToFit = true;
  const auto commands = Paint(font);
  EXPECT_LT(commands[0].pixelSize, 40.0f);
  // The size is lowered just far enough for the line to fill the 80 units, to within half a unit,
  // and not simply made small.
  EXPECT_NEAR(font->MeasureWidth("A much longer name", commands[0].pixelSize), 80.0f, 0.5f);
  // Without a font there is nothing to draw text with.
  EXPECT_TRUE(Paint(nullptr).empty());
}

}  // namespace
}  // namespace tumble
