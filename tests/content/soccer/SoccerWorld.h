#pragma once

#include "content/Content.h"
#include "content/soccer/SoccerScene.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include "animation/AnimationSystem.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/PhysicsWorld.h"
#include "render/NullRenderBackend.h"
#include "render/RenderSystem.h"
#include "tween/TweenSystem.h"
#include "widgets/WidgetSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tumble::test {

/// An engine with the systems the soccer scene runs on (drawing into a null backend), the game's content
/// registered and the soccer match loaded.
class SoccerWorld : public ::testing::Test {
public:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    RegisterContent(engine);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kSoccerSceneName)));
    manager = engine.GetScene().FindComponent<LevelManagerSoccerMode>(true);
    ASSERT_NE(manager, nullptr);
    Step();  // first activations: the chosen character is made, the goals wired
  }

  Scene& GetScene() { return engine.GetScene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  /// Starts the match and steps through the countdown into play.
  void KickOff() {
    manager->PlayGame();
    for (int i = 0; i < 240 && manager->CurrentGameplayState() != LevelManagerSoccerMode::GameplayState::Playing; ++i) {
      Step();
    }
    ASSERT_EQ(manager->CurrentGameplayState(), LevelManagerSoccerMode::GameplayState::Playing);
  }

  Engine engine{EngineOptions{.seed = 3}};
  AnimationSystem animation{engine};
  PhysicsWorld physics{engine};
  TweenSystem tweens{engine};
  RenderSystem rendering{engine, std::make_unique<NullRenderBackend>()};
  WidgetSystem widgets{engine};
  LevelManagerSoccerMode* manager = nullptr;
};

}  // namespace tumble::test
