/*
 * Checks that a page swaps its two pictures through the images' own enabled flags: SetToCurrent
 * leaves onImage enabled and offImage disabled, and SetToOff the reverse. The fixture builds a new
 * engine, page and pair of child images for each test, so no test sees flags left by another.
 */
#include "game/ui/UIPage.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "widgets/Image.h"

#include <gtest/gtest.h>

namespace tumble {
namespace {

class UIPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    Scene& scene = engine.GetScene();
    SceneObject& object = scene.CreateObject("Page");
    page = &object.AddComponent<UIPage>();
    on = &scene.CreateObject("On", &object).AddComponent<Image>();
    off = &scene.CreateObject("Off", &object).AddComponent<Image>();
    page->onImage = on;
    page->offImage = off;
  }

  Engine engine;
  UIPage* page = nullptr;
  Image* on = nullptr;
  Image* off = nullptr;
};

TEST_F(UIPageTest, SwitchesTheImagesOwnFlagsAndLeavesTheirObjectsShown) {
  struct Step {
    bool current;  // SetToCurrent, else SetToOff
    bool onEnabled;
    bool offEnabled;
  };
  // The repeated first step checks that a second SetToCurrent in a row changes nothing; the last
  // checks the way back from off.
  const Step steps[] = {{true, true, false}, {true, true, false}, {false, false, true}, {true, true, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.current ? "to current" : "to off");
    if (step.current) {
      page->SetToCurrent();
    } else {
      page->SetToOff();
    }
    EXPECT_EQ(on->Enabled(), step.onEnabled);
    EXPECT_EQ(off->Enabled(), step.offEnabled);
    EXPECT_TRUE(on->Object().ActiveSelf());
    EXPECT_TRUE(off->Object().ActiveSelf());
  }
}

TEST_F(UIPageTest, AMissingImageIsReportedAndTheOtherStillSwitches) {
  LogCapture log;
  page->onImage.Reset();
  page->SetToCurrent();
  EXPECT_FALSE(off->Enabled());
  page->SetToOff();
  EXPECT_TRUE(off->Enabled());
  // One warning for each of the two calls, since both meet the unset onImage.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "current-page"));
}

}  // namespace
}  // namespace tumble
