#include "app/GameSystems.h"

namespace tumble {

GameSystems::GameSystems(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : animation(engine),
      physics(engine),
      tweens(engine),
      rendering(engine, std::move(backend)),
      widgets(engine),
      haptics(engine),
      ads(engine),
      social(engine),
      players(engine),
      audio(engine) {
  // Headless, or before a window gives the renderer a backend that draws, no one sees a pose.
  animation.SetPosesSeen([this] { return rendering.Backend().LooksAtFrames(); });
}

}  // namespace tumble
