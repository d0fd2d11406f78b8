// The way between the two matches: each start page has a button that loads the other match.

#include "../ContentWorld.h"

#include "content/chickmatch/GamePlayScene.h"
#include "content/soccer/SoccerScene.h"
#include "content/ui/SceneSwitchButton.h"

#include "widgets/Button.h"

#include <ostream>
#include <string>
#include <string_view>

namespace tumble::test {
namespace {

struct SwitchCase {
  std::string_view from;
  std::string_view to;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.from << " to " << c.to; }

class SceneSwitchButtonTest : public ContentWorld, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SceneSwitchButtonTest, TheStartPageButtonLoadsTheOtherMatch) {
  ASSERT_TRUE(engine.LoadSceneNow(std::string(GetParam().from)));
  Step();
  SceneSwitchButton* button = GetScene().FindComponent<SceneSwitchButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->SceneName, GetParam().to);
  // On the start page, clickable by a tap but not by Enter or a pad's confirm, which start the match.
  ASSERT_NE(button->Control.Get(), nullptr);
  EXPECT_FALSE(button->Control->clickOnSubmit);
  button->Control->Click();
  Step();
  EXPECT_EQ(GetScene().Name(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Matches, SceneSwitchButtonTest,
                         ::testing::Values(SwitchCase{kGamePlaySceneName, kSoccerSceneName},
                                           SwitchCase{kSoccerSceneName, kGamePlaySceneName}));

}  // namespace
}  // namespace tumble::test
