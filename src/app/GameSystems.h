#pragma once

#include "animation/AnimationSystem.h"
#include "game/characters/LocalPlayers.h"
#include "audio/AudioSystem.h"
#include "physics/PhysicsWorld.h"
#include "render/RenderBackend.h"
#include "render/RenderSystem.h"
#include "sdk/AdService.h"
#include "sdk/Haptics.h"
#include "sdk/SocialSdk.h"
#include "tween/TweenSystem.h"
#include "widgets/WidgetSystem.h"

#include <memory>

namespace tumble {

class Engine;

/// Every system the game runs on, added to one engine in the order the frame needs: animators in physics
/// mode pose before the physics step, tweens advance after the animators, and the interface draws into
/// the renderer's overlay. Members go in reverse, before the engine. Poses are posed only while the
/// renderer's backend draws (animators that cull their transforms skip them headless).
struct GameSystems {
  /// A null `backend` draws nothing (headless); a window gives the renderer an OpenGL one.
  explicit GameSystems(Engine& engine, std::unique_ptr<RenderBackend> backend = nullptr);
  GameSystems(const GameSystems&) = delete;
  GameSystems& operator=(const GameSystems&) = delete;

  AnimationSystem animation;
  PhysicsWorld physics;
  TweenSystem tweens;
  RenderSystem rendering;
  WidgetSystem widgets;
  Haptics haptics;  // a window's first pad rumbles it; headless, the game asks and skips
  AdService ads;    // shows end at once until the run sets a policy (the window's puts cards up)
  SocialSdk social;  // activations are only counted until the run gives it a file
  LocalPlayers players;  // who plays on this machine, on which device; kept across scene loads
  AudioSystem audio;  // records plays until a window gives it a device
};

}  // namespace tumble
