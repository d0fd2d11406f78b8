// Two local players in a whole chick match, headless: they join on the start page with their own devices,
// each steers only their own character, and a pad pulled out mid-match stands its character still until a
// pad is plugged in again.

#include "app/GameSystems.h"

#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/ContollerContoller.h"
#include "game/characters/LocalPlayers.h"
#include "game/match/LevelManager.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "engine/Scene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kPad = 50;
constexpr std::int32_t kPadAgain = 51;  // SDL numbers a pad plugged in again anew

class FeedBackend : public InputBackend {
public:
  std::function<void(Input&)> next;
  void Poll(Input& input, double /*seconds*/) override {
    if (next) next(input);
    next = nullptr;
  }
};

class LocalPlayersScenario : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterContent(engine);
    engine.SetInputBackend(&feed);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
    manager = engine.GetScene().FindComponent<LevelManager>(true);
    ASSERT_NE(manager, nullptr);
  }
  void Frame(std::function<void(Input&)> act = nullptr, int frames = 1) {
    feed.next = std::move(act);
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  /// The left half and a pad join, Enter starts, and the countdown runs out.
  void JoinAndPlay() {
    Frame([](Input& in) { in.PadConnected(kPad); });
    Frame([](Input& in) {
      in.KeyPressed(Key::Space);
      in.SetPadButton(kPad, Input::kButtonJoin, true);
    });
    Frame([](Input& in) {
      in.KeyReleased(Key::Space);
      in.SetPadButton(kPad, Input::kButtonJoin, false);
    });
    Frame([](Input& in) { in.KeyPressed(Key::Enter); });
    Frame([](Input& in) { in.KeyReleased(Key::Enter); }, 200);
    ASSERT_EQ(manager->LocalPlayerControls().size(), 2u);
    // Play links the sources to their characters.
    ASSERT_NE(Control(0).LinkedCharacter(), nullptr);
    ASSERT_NE(Control(1).LinkedCharacter(), nullptr);
  }
  const ContollerContoller& Control(std::size_t i) const { return *manager->LocalPlayerControls()[i]; }
  glm::vec3 Where(std::size_t i) const { return Control(i).LinkedCharacter()->Object().Position(); }

  Engine engine;
  GameSystems systems{engine};
  FeedBackend feed;
  LevelManager* manager = nullptr;
};

TEST_F(LocalPlayersScenario, JoinedPlayersTakeTheFirstCharactersWithTheirNames) {
  JoinAndPlay();
  const auto& roster = manager->AllCharactersAndControllers();
  EXPECT_EQ(roster[0].first->DisplayName, "P1");
  EXPECT_EQ(roster[1].first->DisplayName, "P2");
  EXPECT_TRUE(roster[0].first->IsPlayer);
  EXPECT_TRUE(roster[1].first->IsPlayer);
  EXPECT_FALSE(roster[2].first->IsPlayer);
  EXPECT_EQ(Control(0).Device, InputDevice::KeyboardLeft());
  EXPECT_EQ(Control(1).Device, InputDevice::Pad(kPad));
}

TEST_F(LocalPlayersScenario, EachDeviceSteersItsOwnCharacterOnly) {
  JoinAndPlay();
  Frame([](Input& in) { in.KeyPressed(Key::D); });
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_GT(Control(0).state.move.x, 0.9f);
    EXPECT_EQ(Control(1).state.move, glm::vec3(0.0f));
  }
  Frame([](Input& in) {
    in.KeyReleased(Key::D);
    in.SetPadAxis(kPad, Input::kAxisVertical, 1.0f);
  });
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_EQ(Control(0).state.move, glm::vec3(0.0f));
    EXPECT_GT(Control(1).state.move.z, 0.9f);
  }
}

TEST_F(LocalPlayersScenario, APadPulledOutStandsItsCharacterAndAPadPluggedInResumes) {
  JoinAndPlay();
  Frame([](Input& in) { in.SetPadAxis(kPad, Input::kAxisHorizontal, -1.0f); }, 30);
  ASSERT_LT(Control(1).state.move.x, -0.9f);

  Frame([](Input& in) { in.PadDisconnected(kPad); });
  const glm::vec3 before = Where(1);
  for (int i = 0; i < 60; ++i) {
    Frame();
    ASSERT_EQ(Control(1).state.move, glm::vec3(0.0f)) << "frame " << i;
  }
  EXPECT_TRUE(systems.players.Joined()[1].padLost);
  // Standing still: only the deceleration of the first frames, far short of a second's run at full speed.
  EXPECT_LT(glm::length(glm::vec2(Where(1).x - before.x, Where(1).z - before.z)), 1.0f);

  Frame([](Input& in) {
    in.PadConnected(kPadAgain);
    in.SetPadAxis(kPadAgain, Input::kAxisHorizontal, 1.0f);
  });
  Frame(nullptr, 2);
  EXPECT_EQ(Control(1).Device, InputDevice::Pad(kPadAgain));
  EXPECT_GT(Control(1).state.move.x, 0.9f);
  EXPECT_EQ(Control(0).state.move, glm::vec3(0.0f));
}

TEST_F(LocalPlayersScenario, PressingDashAgainOnTheStartPageLeaves) {
  Frame([](Input& in) { in.KeyPressed(Key::RightControl); });
  Frame([](Input& in) { in.KeyReleased(Key::RightControl); });
  EXPECT_EQ(systems.players.Count(), 1u);
  Frame([](Input& in) { in.KeyPressed(Key::RightControl); });
  Frame([](Input& in) { in.KeyReleased(Key::RightControl); });
  EXPECT_EQ(systems.players.Count(), 0u);
}

}  // namespace
}  // namespace tumble::test
