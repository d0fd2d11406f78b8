/*
 * Checks how a selector moves its index over a list of sprites, which index it reports through
 * SelectionChanged and which sprite it writes to the holder image. The fixture records the raised
 * values in order and marks the holder with a border no test picture has, so a missing write can
 * be told from a write of picture 0.
 */
#include "game/ui/UISelector.h"

#include "engine/Engine.h"
#include "widgets/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tumble {
namespace {

/// A picture told apart by its left border: picture i has border.x = i + 1.
Sprite Picture(int index) {
  Sprite sprite;
  sprite.border.x = static_cast<float>(index + 1);
  return sprite;
}

// Must differ from the borders Picture gives; the tests use at most three pictures, with borders 1
// to 3.
constexpr float kUntouched = 99.0f;  // the holder's picture before the selector writes one

struct Raised {
  std::vector<int> values;
  void On(int value) { values.push_back(value); }
};

class UISelectorTest : public ::testing::Test {
protected:
  void SetUp() override {
    Scene& scene = engine.GetScene();
    SceneObject& object = scene.CreateObject("Selector");
    selector = &object.AddComponent<UISelector>();
    holder = &scene.CreateObject("Selected", &object).AddComponent<Image>();
    holder->sprite.border.x = kUntouched;
    selector->selectedImageHolder = holder;
    selector->SelectionChanged.Subscribe<&Raised::On>(raised);
  }
  // The members are destroyed in reverse order, so raised goes before the engine that owns the
  // selector; the subscription has to end first.
  void TearDown() override { selector->SelectionChanged.Unsubscribe<&Raised::On>(raised); }

  /// The index of the picture the holder shows, or -1 when the selector never wrote one.
  int Shown() const {
    return holder->sprite.border.x == kUntouched ? -1 : static_cast<int>(holder->sprite.border.x) - 1;
  }

  Engine engine;
  UISelector* selector = nullptr;
  Image* holder = nullptr;
  Raised raised;
};

TEST_F(UISelectorTest, StepsStopAtTheEndsAndRaiseOnlyWhenTheyMove) {
  // Adding 1 to the largest value or taking 1 from the smallest overflows a signed integer, so the
  // end check must not rely on such a sum.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    const char* name;
    int pictures;
    std::int32_t start;
    const char* steps;  // 'L' and 'R'
    std::int32_t selection;
    std::vector<int> raised;
    int shown;  // -1: nothing written
  };
  // A step that would pass an end lands on it and raises nothing, even if the index changes, as
  // from 5 to 2. With no pictures the right end is 0 - 1 = -1. An index without a picture, such as
  // 4 of 3, is raised but leaves the holder unwritten.
  const Case cases[] = {
      {"right steps up", 3, 0, "RR", 2, {1, 2}, 2},
      {"right at the last keeps it", 3, 2, "R", 2, {}, 2},
      {"left steps down", 3, 2, "LL", 0, {1, 0}, 0},
      {"left at 0 keeps it", 3, 0, "L", 0, {}, 0},
      {"there and back", 3, 1, "RRLLL", 0, {2, 1, 0}, 0},
      {"right with no pictures", 0, 0, "R", -1, {}, -1},
      {"left with no pictures", 0, 0, "L", 0, {}, -1},
      {"a start past the end is kept", 3, 5, "", 5, {}, -1},
      {"right from past the end drops to the last", 3, 5, "R", 2, {}, 2},
      {"left from past the end steps once", 3, 5, "L", 4, {4}, -1},
      {"right from below 0 steps once", 3, -3, "R", -2, {-2}, -1},
      {"left from below 0 lands on 0", 3, -3, "L", 0, {}, 0},
      {"right from the largest index", 3, kMax, "R", 2, {}, 2},
      {"left from the smallest index", 3, kMin, "L", 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selector->sprites.clear();
    for (int i = 0; i < c.pictures; ++i) selector->AddSprite(Picture(i));
    // All cases share one selector, so the mark is put back before StartSelection, which may write
    // the holder itself.
    holder->sprite.border.x = kUntouched;
    raised.values.clear();

    selector->StartSelection(c.start);
    for (const char* step = c.steps; *step != '\0'; ++step) {
      if (*step == 'L') {
        selector->NavigateLeft();
      } else {
        selector->NavigateRight();
      }
    }
    EXPECT_EQ(selector->CurrentSelection(), c.selection);
    EXPECT_EQ(raised.values, c.raised);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(UISelectorTest, StartSelectionShowsWithoutRaisingAndAddSpriteShowsNothing) {
  selector->AddSprite(Picture(0));
  selector->AddSprite(Picture(1));
  EXPECT_EQ(Shown(), -1);
  EXPECT_EQ(selector->sprites.size(), 2u);
  selector->StartSelection(1);
  EXPECT_EQ(Shown(), 1);
  selector->AddSprite(Picture(2));
  EXPECT_EQ(Shown(), 1);
  selector->NavigateRight();
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(raised.values, std::vector<int>{2});
}

}  // namespace
}  // namespace tumble
