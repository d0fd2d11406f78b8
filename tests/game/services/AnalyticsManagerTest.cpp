/*
 * Checks which time stamps the analytics manager writes to the settings and how long its single
 * instance lives. The fixture fixes the clock, registers a template that carries the manager, and
 * loads a scene holding the save data. Init then stamps the current time through these. The order
 * matters: template, clock and scene have to be in place before Instance and Init are called.
 */
#include "game/services/AnalyticsManager.h"

#include "game/soccer/SaveTimestamp.h"
#include "game/soccer/SoccerModeSaveData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tumble {
namespace {

using namespace std::chrono_literals;

// 2020-01-01 00:00:00 UTC.
const UtcClock::TimePoint kNewYear2020 = UtcClock::TimePoint(std::chrono::seconds(1577836800));

class AnalyticsManagerTest : public ::testing::Test {
protected:
  AnalyticsManagerTest() {
    engine.Clock().Set(kNewYear2020);
    Template analytics;
    analytics.name = "AnalyticsManager";
    analytics.build = [](SceneObject& root) { root.AddComponent<AnalyticsManager>(); };
    engine.GetResources().Register(std::string(AnalyticsManager::kTemplateName), std::move(analytics));
    engine.RegisterScene("Match", [](Scene& scene) { scene.CreateObject("SaveData").AddComponent<SoccerModeSaveData>(); });
    engine.LoadSceneNow("Match");
  }

  // The fallback text cannot equal a formatted stamp, so a key that was not stored fails the
  // comparison instead of passing as empty.
  std::string Stored(const char* key) { return engine.Settings().GetString(key, "(none)"); }

  Engine engine;
};

TEST_F(AnalyticsManagerTest, TheFirstRunStoresBothStamps) {
  AnalyticsManager* analytics = AnalyticsManager::Instance(engine);
  ASSERT_NE(analytics, nullptr);
  analytics->Init();
  EXPECT_EQ(Stored("AppTimestamp"), FormatSaveTimestamp(kNewYear2020));
  EXPECT_EQ(Stored("DailyRewardTimestamp"), FormatSaveTimestamp(kNewYear2020));
}

TEST_F(AnalyticsManagerTest, ALaterRunRefreshesOnlyTheLastOpen) {
  AnalyticsManager::Instance(engine)->Init();
  // The next run, three days on.
  engine.Clock().Advance(72h);
  const UtcClock::TimePoint later = engine.Clock().Now();
  // Calling Init again stands for a new run. The reward stamp is already stored and must keep its
  // first value, while the last-open stamp moves on by 72 hours.
  AnalyticsManager::Instance(engine)->Init();
  EXPECT_EQ(Stored("AppTimestamp"), FormatSaveTimestamp(later));
  EXPECT_EQ(Stored("DailyRewardTimestamp"), FormatSaveTimestamp(kNewYear2020));
}

TEST_F(AnalyticsManagerTest, TheSingletonIsMadeOnceAndOutlivesSceneLoads) {
  AnalyticsManager* first = AnalyticsManager::Instance(engine);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Object().Name(), "AnalyticsManager");
  ASSERT_TRUE(engine.LoadScene("Match"));
  // The frames let the requested load take place before the instance is looked up again.
  engine.RunFrame(1.0f / 60.0f);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(AnalyticsManager::Instance(engine), first);
  std::vector<AnalyticsManager*> all;
  engine.GetScene().FindComponents(all, true);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(AnalyticsManagerTest, WithoutSaveDataNothingIsStoredAndTheLogSaysSo) {
  engine.RegisterScene("Empty", [](Scene&) {});
  // Replaces the fixture's scene, and with it the save data object that Init needs.
  engine.LoadSceneNow("Empty");
  LogCapture log;
  AnalyticsManager::Instance(engine)->Init();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no save data"));
  EXPECT_FALSE(engine.Settings().HasKey("AppTimestamp"));
}

}  // namespace
}  // namespace tumble
