/*
 * Rewrites both fields every frame, so values set elsewhere do not last.
 */
#include "game/characters/UserControlIdle.h"

namespace tumble {

void UserControlIdle::OnFrameTick() {
  state.move = glm::vec3(0.0f);
  state.action = false;
}

}  // namespace tumble
