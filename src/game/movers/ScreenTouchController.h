#pragma once

#include "engine/Ref.h"
#include "game/movers/Controller.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace tumble {

class PhysicsWorld;

/// While the primary pointer is held, sends its mover to the point of the board under it (at height 0).
class ScreenTouchController : public Controller {
public:
  ScreenTouchController();

  void SetMovement(Movement* movement) override;
  /// The latest point picked on the board (the mover's position when it was set).
  glm::vec3 LastTouchedPoint() const { return lastTouchedWorld; }

protected:
  void OnEnable() override;
  void OnFrameTick() override;

private:
  static constexpr float kPickDistance = 250.0f;

  const std::uint32_t layerMask;
  glm::vec3 lastTouchedWorld{0.0f};
  Ref<PhysicsWorld> world;  // found at enable
};

}  // namespace tumble
