/*
 * Checks the social SDK's two jobs headless: initialisation, which completes and calls back on a
 * later frame, and app activations, which are appended to a log file as lines of JSON. The fixture
 * sets the engine's clock to a fixed instant so that the times written can be compared exactly,
 * and each test works in a temporary folder of its own, cleared before and after. The log's path
 * has to be set before the activations that it should hold.
 */
#include "sdk/SocialSdk.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tumble {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 2020-01-01 00:00:00 UTC.
const UtcClock::TimePoint kNewYear2020 = UtcClock::TimePoint(std::chrono::seconds(1577836800));

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong line
// count.
std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SocialSdkTest : public ::testing::Test {
protected:
  SocialSdkTest() {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folder.
    folder = fs::temp_directory_path() / ("tumble-social-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    engine.Clock().Set(kNewYear2020);
  }
  ~SocialSdkTest() override { fs::remove_all(folder); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60.0f);
  }

  fs::path folder;
  Engine engine;
  SocialSdk sdk{engine};
};

TEST_F(SocialSdkTest, InitialisingCompletesOnALaterFrameAndCallsEveryCallback) {
  std::vector<std::uint64_t> calledAt;
  sdk.Initialize([&] { calledAt.push_back(engine.FrameCount()); });
  Step();
  EXPECT_EQ(calledAt, (std::vector<std::uint64_t>{1}));
  EXPECT_TRUE(sdk.IsInitialized());

  // Started during a frame (as from a callback): not in that frame, in the next.
  sdk.Initialize([&] {
    calledAt.push_back(engine.FrameCount());
    // Asked for in frame 2, so it completes in frame 3; the third step, frame 4, adds nothing.
    sdk.Initialize([&] { calledAt.push_back(engine.FrameCount()); });
  });
  Step(3);
  EXPECT_EQ(calledAt, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(sdk.InitializeCount(), 3);
}

TEST_F(SocialSdkTest, NotInitialisedUntilTheFirstInitialisationCompletes) {
  EXPECT_FALSE(sdk.IsInitialized());
  Step(5);
  EXPECT_FALSE(sdk.IsInitialized()) << "frames alone initialise nothing";
  // An empty callback is allowed: the initialisation completes all the same.
  sdk.Initialize({});
  EXPECT_FALSE(sdk.IsInitialized());
  Step();
  EXPECT_TRUE(sdk.IsInitialized());
}

TEST_F(SocialSdkTest, EachActivationIsOneJsonLineWithTheUtcTime) {
  // Neither `folder` nor "data" exists yet, so logging has to create the folders on the way.
  const fs::path log = folder / "data" / SocialSdk::kEventLogName;
  sdk.SetEventLog(log);
  sdk.LogAppActivation();
  // 59 days after 1 January is 29 February in a leap year. The 900 ms are cut off: rounding up
  // would give 1 March.
  engine.Clock().Advance(std::chrono::hours(24 * 59 + 23) + 59min + 59s + 900ms);
  sdk.LogAppActivation();

  const std::vector<std::string> lines = ReadLines(log);
  ASSERT_EQ(lines.size(), 2u);
  const char* expected[] = {"2020-01-01T00:00:00Z", "2020-02-29T23:59:59Z"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json entry = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(entry.size(), 2u) << lines[i];
    EXPECT_EQ(entry.at("time"), expected[i]);
    EXPECT_EQ(entry.at("event"), "activate_app");
  }
  // Fixes the exact text, with its key order and spacing, which the parsed comparison cannot see.
  EXPECT_EQ(lines[0], R"({"time": "2020-01-01T00:00:00Z", "event": "activate_app"})");
  EXPECT_EQ(sdk.ActivationCount(), 2);

  // A later run appends.
  Engine nextRun;
  SocialSdk next(nextRun);
  next.SetEventLog(log);
  next.LogAppActivation();
  // Just the count is checked, as the second engine's clock was not set.
  EXPECT_EQ(ReadLines(log).size(), 3u);
}

TEST_F(SocialSdkTest, AnUnwritableLogIsWarnedAboutOnceAndActivationsStillCount) {
  fs::create_directories(folder);
  sdk.SetEventLog(folder);  // a folder cannot be appended to
  LogCapture log;
  sdk.LogAppActivation();
  sdk.LogAppActivation();
  // Two failed writes, one warning: the second is silent but still counted as an activation.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, folder.string()));
  EXPECT_EQ(sdk.ActivationCount(), 2);
}

}  // namespace
}  // namespace tumble
