/*
 * Runs an engine whose input comes through a gate fed by two scripted sources, a window and a bot,
 * and checks who hears them. With no card up both reach the game; while a card blocks the game,
 * the window's presses go to the card's own input and the bot's go nowhere. A test sets a script,
 * runs one frame, then reads the game's and the card's input.
 */
#include "app/AdInputGate.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Key.h"
#include "sdk/AdService.h"

#include <gtest/gtest.h>

#include <functional>

namespace tumble {
namespace {

/// A backend that does what the test says in its next poll.
struct Scripted : InputBackend {
  std::function<void(Input&)> next;
  int polls = 0;
  void Poll(Input& input, double /*seconds*/) override {
    ++polls;
    // The script is taken out before it runs, so it acts in one poll only and later frames stay
    // quiet unless a test sets a new one.
    if (next) std::exchange(next, nullptr)(input);
  }
};

class AdInputGateTest : public ::testing::Test {
protected:
  AdInputGateTest() {
    ads.SetPolicy(AdPolicy{.readySeconds = 0.0f,
                           .ending = AdPolicy::Ending::OnScreen,
                           .interstitialSeconds = 60.0f,
                           .skippableAfterSeconds = 0.0f});
    ads.Initialize("1234", false);
    // This frame runs before the gate is attached, so it polls neither script and the poll counts
    // start at 0.
    engine.RunFrame(1.0f / 60.0f);
    engine.SetInputBackend(&gate);
  }
  // The gate is declared last and so destroyed first, while the engine goes last. Detaching it
  // here keeps the engine from holding a pointer to a dead backend.
  ~AdInputGateTest() override { engine.SetInputBackend(nullptr); }

  void Frame() { engine.RunFrame(1.0f / 60.0f); }
  const Input& Game() { return engine.GetInput(); }

  Engine engine;
  AdService ads{engine};
  Scripted window;
  Scripted bot;
  AdInputGate gate{window, &bot, &ads};
};

TEST_F(AdInputGateTest, WithoutACardTheWindowAndTheBotBothPlayTheGame) {
  window.next = [](Input& input) { input.KeyPressed(Key::W); };
  bot.next = [](Input& input) { input.PointerPressed({10.0f, 20.0f}); };
  Frame();
  EXPECT_TRUE(Game().GetKeyDown(Key::W));
  EXPECT_TRUE(Game().PointerDown());
}

TEST_F(AdInputGateTest, ACardTakesTheWindowsInputAloneAndTheGameLetsGoOfWhatItHeld) {
  window.next = [](Input& input) { input.KeyPressed(Key::W); };
  bot.next = [](Input& input) { input.PointerPressed({10.0f, 20.0f}); };
  Frame();
  ASSERT_TRUE(Game().PointerHeld());

  ads.Show("video");
  ASSERT_TRUE(ads.BlocksGame());
  window.next = [](Input& input) { input.PointerPressed({300.0f, 400.0f}); };
  bot.next = [](Input& input) { input.KeyPressed(Key::Space); };
  Frame();
  EXPECT_TRUE(Game().PointerUp()) << "the finger left the game";
  EXPECT_FALSE(Game().PointerHeld());
  // The window script sent no release for W: the key goes up because the card took over.
  EXPECT_TRUE(Game().GetKeyUp(Key::W));
  EXPECT_FALSE(Game().PointerDown());
  EXPECT_TRUE(ads.CardInput().PointerDown());
  EXPECT_EQ(ads.CardInput().PointerPosition(), glm::vec2(300.0f, 400.0f));
  EXPECT_FALSE(ads.CardInput().GetKey(Key::Space)) << "the bot plays no part in the card";
  EXPECT_FALSE(Game().GetKey(Key::Space));
  EXPECT_EQ(bot.polls, 2) << "but keeps its clock";

  // A resize while the card is up reaches the game too.
  window.next = [](Input& input) { input.SetScreenSize({800, 600}); };
  Frame();
  EXPECT_EQ(Game().ScreenSize(), glm::ivec2(800, 600));
  EXPECT_FALSE(Game().PointerUp()) << "one release, not one a frame";
}

TEST_F(AdInputGateTest, WhenTheCardGoesItLetsGoAndTheGameHearsTheWindowAgain) {
  ads.Show("video");
  window.next = [](Input& input) { input.PointerPressed({300.0f, 400.0f}); };
  Frame();
  ASSERT_TRUE(ads.CardInput().PointerHeld());
  ads.Close();
  ASSERT_FALSE(ads.BlocksGame());

  window.next = [](Input& input) { input.KeyPressed(Key::W); };
  Frame();
  EXPECT_FALSE(ads.CardInput().PointerHeld()) << "nothing stays held on the card for the next one";
  EXPECT_TRUE(Game().GetKeyDown(Key::W));
  EXPECT_FALSE(Game().PointerHeld()) << "the press on the card is not the game's";
}

}  // namespace
}  // namespace tumble
