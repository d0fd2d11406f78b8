/*
 * Reports full progress once the settings hold the item's key, whatever its value; a LinkedID of
 * "12" looks for "12AdWatched".
 */
#include "game/soccer/UnlockConditionWatchAd.h"

#include "engine/Engine.h"
#include "engine/SettingsStore.h"

#include <string>

namespace tumble {

float UnlockConditionWatchAd::GetProgress() const {
  std::string key = LinkedID;
  key += "AdWatched";
  return GetEngine().Settings().HasKey(key) ? 1.0f : 0.0f;
}

}  // namespace tumble
