/*
 * Records an app opening, and also a daily-reward claim when the save data holds none yet, so that
 * a first run starts with one.
 */
#include "game/services/AnalyticsManager.h"

#include "game/soccer/SoccerModeSaveData.h"

#include "engine/Log.h"

namespace tumble {

void AnalyticsManager::Init() {
  SoccerModeSaveData* save = SoccerModeSaveData::Instance();
  if (save == nullptr) {
    Log::Warning("AnalyticsManager.Init: there is no save data; the app open is not recorded");
    return;
  }
  save->RecordAppOpen();
  if (!save->DidDailyRewardClaimedBefore()) save->RecordDailyRewardClaimed();
}

}  // namespace tumble
