/*
 * Drops repeated pause reports and stores each change before raising it.
 */
#include "engine/AppPause.h"

namespace tumble {

void AppPause::Notify(bool nowPaused) {
  if (nowPaused == paused) return;
  paused = nowPaused;
  PauseChanged.Raise(paused);
}

}  // namespace tumble
