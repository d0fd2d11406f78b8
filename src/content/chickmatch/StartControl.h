#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec2.hpp>

namespace tumble {

class LevelManager;

/// The chick match's start control while the match is Idle: a tap (press and release) inside `area`
/// starts the match once. `area` is in fractions of the screen, origin bottom-left.
class StartControl : public Component {
public:
  /// The match to start; required.
  Ref<LevelManager> Manager;
  /// Bottom-left and top-right corners of the control, fractions of the screen.
  glm::vec2 areaMin{0.3f, 0.35f};
  glm::vec2 areaMax{0.7f, 0.65f};

  /// Screen pixels of the control's centre, for a player or a bot that wants to press it.
  glm::vec2 Centre() const;

protected:
  void OnFrameTick() override;

private:
  bool Inside(glm::vec2 pixels) const;

  bool pressedInside = false;
};

}  // namespace tumble
