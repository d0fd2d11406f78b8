#include "game/soccer/UnlockConditionWatchAd.h"

#include "engine/Engine.h"
#include "engine/SettingsStore.h"

namespace tumble {

float UnlockConditionWatchAd::GetProgress() const {
  return GetEngine().Settings().HasKey(LinkedID + "AdWatched") ? 1.0f : 0.0f;
}

}  // namespace tumble
