/*
 * Checks that ShowPage leaves just the chosen one of three dots current, that an index out of
 * range keeps the earlier choice, and that a destroyed page does not stop the others from
 * switching. SetUp hangs the dots under the pagination's object, and Current() turns their image
 * flags into one array to compare.
 */
#include "game/ui/UIPagination.h"

#include "game/ui/UIPage.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "widgets/Image.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tumble {
namespace {

/// Three page dots, each with its two pictures.
class UIPaginationTest : public ::testing::Test {
protected:
  void SetUp() override {
    Scene& scene = engine.GetScene();
    SceneObject& row = scene.CreateObject("Pagination");
    pagination = &row.AddComponent<UIPagination>();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      SceneObject& dot = scene.CreateObject("Page" + std::to_string(i), &row);
      UIPage& page = dot.AddComponent<UIPage>();
      page.onImage = &scene.CreateObject("On", &dot).AddComponent<Image>();
      page.offImage = &scene.CreateObject("Off", &dot).AddComponent<Image>();
      pages[i] = &page;
      // Added in the order of the fixture's own array, so index i means the same dot in both.
      pagination->pages.emplace_back(page);
    }
  }

  /// Which pages show their current-page picture (and not the other one).
  std::array<bool, 3> Current() const {
    std::array<bool, 3> current{};
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const bool on = pages[i]->onImage->Enabled();
      EXPECT_NE(on, pages[i]->offImage->Enabled()) << "page " << i << " shows both or neither";
      current[i] = on;
    }
    return current;
  }

  Engine engine;
  UIPagination* pagination = nullptr;
  std::array<UIPage*, 3> pages{};
};

TEST_F(UIPaginationTest, ShowsTheChosenPageAsCurrentAndTheOthersAsNot) {
  pagination->ShowPage(1);
  EXPECT_EQ(Current(), (std::array<bool, 3>{false, true, false}));
  pagination->ShowPage(2);
  EXPECT_EQ(Current(), (std::array<bool, 3>{false, false, true}));
  pagination->ShowPage(0);
  EXPECT_EQ(Current(), (std::array<bool, 3>{true, false, false}));
}

TEST_F(UIPaginationTest, AnIndexOutsideThePagesIsRefusedAndChangesNothing) {
  // Gives the refused calls a choice to keep; 3 is one past the last index and -1 one before the
  // first.
  pagination->ShowPage(2);
  LogCapture log;
  for (const int index : {3, -1}) {
    SCOPED_TRACE(index);
    pagination->ShowPage(index);
    EXPECT_EQ(Current(), (std::array<bool, 3>{false, false, true}));
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(UIPaginationTest, APageThatWentIsSkipped) {
  pages[0]->Object().Destroy();
  engine.RunFrame(1.0f / 60.0f);
  pagination->ShowPage(1);
  // Reads the two remaining pages directly, because Current() would also go through pages[0], a
  // raw pointer to a page that has been destroyed.
  EXPECT_TRUE(pages[1]->onImage->Enabled());
  EXPECT_FALSE(pages[2]->onImage->Enabled());
}

}  // namespace
}  // namespace tumble
