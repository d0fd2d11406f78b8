#pragma once

#include "content/Content.h"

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

namespace tumble::test {

/// An engine with the systems the game's scenes run on (drawing into a null backend) and the game's content
/// registered; no scene loaded yet.
class ContentWorld : public ::testing::Test {
public:
  static constexpr float kFrame = 1.0f / 60.0f;

  ContentWorld() { RegisterContent(engine); }

  Scene& GetScene() { return engine.GetScene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }

  Engine engine{EngineOptions{.seed = 3}};
  AnimationSystem animation{engine};
  PhysicsWorld physics{engine};
  TweenSystem tweens{engine};
  RenderSystem rendering{engine, std::make_unique<NullRenderBackend>()};
  WidgetSystem widgets{engine};
};

}  // namespace tumble::test
