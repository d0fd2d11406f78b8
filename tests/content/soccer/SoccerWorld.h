#pragma once

#include "../ContentWorld.h"

#include "content/soccer/SoccerScene.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include <gtest/gtest.h>

#include <string>

namespace tumble::test {

/// The game's content with the soccer match loaded.
class SoccerWorld : public ContentWorld {
public:
  void SetUp() override {
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kSoccerSceneName)));
    manager = engine.GetScene().FindComponent<LevelManagerSoccerMode>(true);
    ASSERT_NE(manager, nullptr);
    Step();  // first activations: the chosen character is made, the goals wired
  }

  /// Starts the match and steps through the countdown into play.
  void KickOff() {
    manager->PlayGame();
    for (int i = 0; i < 240 && manager->CurrentGameplayState() != LevelManagerSoccerMode::GameplayState::Playing; ++i) {
      Step();
    }
    ASSERT_EQ(manager->CurrentGameplayState(), LevelManagerSoccerMode::GameplayState::Playing);
  }

  LevelManagerSoccerMode* manager = nullptr;
};

}  // namespace tumble::test
