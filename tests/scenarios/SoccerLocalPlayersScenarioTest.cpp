// Local players in the whole soccer scene, headless: they join and leave on the start page with their own
// devices (a pad's south button joins without starting the match), and the row shows them in their side's
// colour.

#include "app/GameSystems.h"

#include "content/Content.h"
#include "content/soccer/SoccerScene.h"
#include "content/soccer/SoccerStartPage.h"
#include "content/ui/JoinedPlayersView.h"
#include "game/characters/LocalPlayers.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "engine/Scene.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kPad = 60;

class FeedBackend : public InputBackend {
public:
  std::function<void(Input&)> next;
  void Poll(Input& input, double /*seconds*/) override {
    if (next) next(input);
    next = nullptr;
  }
};

class SoccerLocalPlayersScenario : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterContent(engine);
    engine.SetInputBackend(&feed);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kSoccerSceneName)));
    manager = engine.GetScene().FindComponent<LevelManagerSoccerMode>(true);
    page = engine.GetScene().FindComponent<SoccerStartPage>(true);
    row = engine.GetScene().FindComponent<JoinedPlayersView>(true);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(row, nullptr);
    Frame();
  }
  void Frame(std::function<void(Input&)> act = nullptr, int frames = 1) {
    feed.next = std::move(act);
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  /// A pad's south button as SDL reports it: the pad's own "Join" and the merged "Submit".
  void PadSouth(bool down) {
    Frame([down](Input& in) {
      in.SetPadButton(kPad, Input::kButtonJoin, down);
      down ? in.PressButton(Input::kButtonSubmit) : in.ReleaseButton(Input::kButtonSubmit);
    });
  }
  void Tap(Key key) {
    Frame([key](Input& in) { in.KeyPressed(key); });
    Frame([key](Input& in) { in.KeyReleased(key); });
  }
  std::string SlotName(std::size_t i) const { return std::string(row->Slots[i].name->Text()); }

  Engine engine;
  GameSystems systems{engine};
  FeedBackend feed;
  LevelManagerSoccerMode* manager = nullptr;
  SoccerStartPage* page = nullptr;
  JoinedPlayersView* row = nullptr;
};

TEST_F(SoccerLocalPlayersScenario, DashJoinsOnTheStartPageAndAgainLeaves) {
  Tap(Key::Space);
  Tap(Key::RightControl);
  ASSERT_EQ(systems.players.Count(), 2u);
  EXPECT_EQ(SlotName(0), "P1");
  EXPECT_EQ(SlotName(1), "P2");
  // P1 plays red and P2 blue, and their places say so.
  const glm::vec4 first = row->Slots[0].panel->colour;
  const glm::vec4 second = row->Slots[1].panel->colour;
  EXPECT_GT(first.r, first.b);
  EXPECT_GT(second.b, second.r);
  EXPECT_TRUE(row->Slots[0].device->Enabled()) << "the device's picture shows";
  EXPECT_FALSE(row->Slots[2].device->Enabled());

  Tap(Key::Space);
  ASSERT_EQ(systems.players.Count(), 1u);
  EXPECT_EQ(systems.players.Joined()[0].device, InputDevice::KeyboardRight());
  EXPECT_EQ(SlotName(1), "");
}

TEST_F(SoccerLocalPlayersScenario, APadJoinsWithItsSouthButtonWithoutStartingTheMatch) {
  Frame([](Input& in) { in.PadConnected(kPad); });
  PadSouth(true);
  PadSouth(false);
  Frame(nullptr, 5);
  ASSERT_EQ(systems.players.Count(), 1u);
  EXPECT_EQ(systems.players.Joined()[0].device, InputDevice::Pad(kPad));
  EXPECT_TRUE(page->Object().ActiveInHierarchy()) << "the south button joined; it did not press PLAY";
  EXPECT_EQ(manager->Timer(), 0.0f) << "no countdown";
  // The pad's start button (Enter alike) starts.
  Frame([](Input& in) { in.PressButton(Input::kButtonStart); });
  Frame([](Input& in) { in.ReleaseButton(Input::kButtonStart); });
  EXPECT_FALSE(page->Object().ActiveInHierarchy());
}

}  // namespace
}  // namespace tumble::test
