// Local players in the whole soccer scene, headless: they join and leave on the start page with their own
// devices (a pad's south button joins without starting the match), the row shows them in their side's
// colour, and in the match each device steers only its own character, across a kick-off reset too, under a
// name tag of its own.

#include "app/AutoplayInput.h"
#include "app/AutoplayPlayers.h"
#include "app/GameSystems.h"

#include "content/Content.h"
#include "content/soccer/SoccerScene.h"
#include "content/soccer/SoccerStartPage.h"
#include "content/ui/JoinedPlayersView.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/ContollerContoller.h"
#include "game/characters/LocalPlayers.h"
#include "game/match/DispatchEventOnObjectHit.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerMatchRecorder.h"
#include "game/ui/POI.h"
#include "game/ui/POITracker.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "engine/Scene.h"
#include "widgets/TextLabel.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kPad = 60;
using State = LevelManagerSoccerMode::GameplayState;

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
  /// The left half and a pad join, Enter starts, and play runs until the first kick-off.
  void JoinAndPlay() {
    Frame([](Input& in) { in.PadConnected(kPad); });
    Tap(Key::Space);
    PadSouth(true);
    PadSouth(false);
    Tap(Key::Enter);
    for (int i = 0; i < 400 && manager->CurrentGameplayState() != State::Playing; ++i) Frame();
    ASSERT_EQ(manager->CurrentGameplayState(), State::Playing);
    ASSERT_EQ(manager->LocalPlayerControls().size(), 2u);
  }
  const ContollerContoller& Control(std::size_t i) const { return *manager->LocalPlayerControls()[i]; }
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

TEST_F(SoccerLocalPlayersScenario, EachDeviceSteersItsOwnCharacterOnlyAcrossAKickOff) {
  JoinAndPlay();
  EXPECT_EQ(Control(0).LinkedCharacter(), manager->redTeam[0].Get());
  EXPECT_EQ(Control(1).LinkedCharacter(), manager->blueTeam[0].Get());
  const auto routed = [this] {
    Frame([](Input& in) { in.KeyPressed(Key::D); });
    for (int i = 0; i < 20; ++i) {
      Frame();
      ASSERT_GT(Control(0).state.move.x, 0.9f);
      ASSERT_EQ(Control(1).state.move, glm::vec3(0.0f));
    }
    Frame([](Input& in) {
      in.KeyReleased(Key::D);
      in.SetPadAxis(kPad, Input::kAxisVertical, 1.0f);
    });
    for (int i = 0; i < 20; ++i) {
      Frame();
      ASSERT_EQ(Control(0).state.move, glm::vec3(0.0f));
      ASSERT_GT(glm::length(Control(1).state.move), 0.9f);
    }
    Frame([](Input& in) { in.SetPadAxis(kPad, Input::kAxisVertical, 0.0f); });
  };
  routed();
  manager->theirSideGoal->GetComponent<DispatchEventOnObjectHit>()->TargetObjectHit();
  ASSERT_EQ(manager->CurrentGameplayState(), State::Ceremony);
  for (int i = 0; i < 400 && manager->CurrentGameplayState() != State::Playing; ++i) Frame();
  ASSERT_EQ(manager->CurrentGameplayState(), State::Playing);
  EXPECT_EQ(manager->redTeam[0]->userControl(), &Control(0));
  EXPECT_EQ(manager->blueTeam[0]->userControl(), &Control(1));
  routed();
}

TEST_F(SoccerLocalPlayersScenario, EachJoinedPlayerHasANameTagOverTheirCharacter) {
  const POITracker* tags = engine.GetScene().FindComponent<POITracker>(true);
  ASSERT_NE(tags, nullptr);
  JoinAndPlay();
  ASSERT_EQ(tags->Markers().size(), 2u);
  EXPECT_NE(tags->Markers()[0]->nameField->Text().find("P1"), std::string::npos);
  EXPECT_NE(tags->Markers()[1]->nameField->Text().find("P2"), std::string::npos);
}

// --players 2 with --autoplay: two bots on the keyboard's halves join, start the match through the page and
// play it out, each for its own side.
TEST(SoccerAutoplayPlayersScenario, TwoBotsOnTheirOwnDevicesPlayAWholeMatchEachForItsSide) {
  Engine engine(EngineOptions{.seed = 2});
  GameSystems systems(engine);
  RegisterContent(engine);
  AutoplayInput menus(engine);
  AutoplayPlayers bots(engine, menus, 2);
  engine.SetInputBackend(&bots);
  ASSERT_TRUE(engine.LoadSceneNow(std::string(kSoccerSceneName)));
  auto* manager = engine.GetScene().FindComponent<LevelManagerSoccerMode>(true);
  ASSERT_NE(manager, nullptr);
  SceneObject& host = engine.GetScene().CreateObject("MatchReport");
  auto& recorder = dynamic_cast<SoccerMatchRecorder&>(manager->AddMatchReport(host));
  // The menu bot tours the pages first (some 10 s), then the match takes its 60 s and its end.
  for (int frame = 0; frame < 60 * 90 && !recorder.MatchOver(); ++frame) engine.RunFrame(kFrame);
  ASSERT_TRUE(recorder.MatchOver()) << "the bots started the match and it ran to its end";

  const nlohmann::json report = recorder.Report();
  int humans = 0;
  for (const auto& character : report["characters"]) {
    if (!character["is_player"].get<bool>()) continue;
    ++humans;
    const std::string name = character["name"];
    EXPECT_EQ(character["team"], name == "P1" ? "red" : "blue") << name;
    EXPECT_GT(character["distance_m"].get<double>(), 20.0) << name;
    EXPECT_GT(character["ball_touches"].get<int>(), 0) << name;
  }
  EXPECT_EQ(humans, 2);
}

}  // namespace
}  // namespace tumble::test
