#include "app/RunReport.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tumble {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// A run that moves on through scenes without a match reports the scene it ends in, and every scene it
// loaded on the way, a scene loaded again (a restart) counted each time.
TEST(RunReportTest, ListsTheScenesLoadedAndSumsUpTheSceneTheRunEndsIn) {
  const fs::path target = fs::temp_directory_path() / ("tumble-run-report-" + std::to_string(getpid()) + ".json");
  Engine engine;
  for (const char* name : {"Intro", "Menu"}) engine.RegisterScene(name, [](Scene&) {});
  {
    RunReport report(engine, 42, target.string());
    ASSERT_TRUE(engine.LoadSceneNow("Intro"));
    ASSERT_TRUE(engine.LoadScene("Menu"));
    engine.RunFrame(kFrame);
    ASSERT_TRUE(engine.LoadScene("Menu"));
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_FALSE(report.WriteWhenOver());  // no match: nothing ends before the run does
    ASSERT_TRUE(report.Finish());
    EXPECT_EQ(report.Scenes(), (std::vector<std::string>{"Intro", "Menu", "Menu"}));
  }
  std::ifstream file(target);
  const nlohmann::json written = nlohmann::json::parse(file);
  EXPECT_EQ(written["scenes"], nlohmann::json::array({"Intro", "Menu", "Menu"}));
  EXPECT_EQ(written["scene"], "Menu");
  EXPECT_EQ(written["seed"], 42);
  EXPECT_EQ(written["frames"], 3);
  EXPECT_EQ(written["state"], "none");
  fs::remove(target);
}

}  // namespace
}  // namespace tumble
