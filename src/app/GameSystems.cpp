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
      audio(engine) {}

}  // namespace tumble
