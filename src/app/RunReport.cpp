#include "app/RunReport.h"

#include "app/OutputPath.h"

#include "game/match/LevelManager.h"
#include "game/match/MatchRecorder.h"
#include "game/match/MatchReport.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <utility>

namespace tumble {

namespace {

/// Writes `report` to `target` ("-": stdout); false with an error logged when it cannot.
bool WriteReport(const nlohmann::json& report, const std::string& target) {
  const std::string text = report.dump(2) + "\n";
  if (target == "-") {
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
  }
  // Checked again at the match's end: the path may have become a pipe, which would hold the run in open().
  if (const auto why = WhyUnusable(target, PathUse::Write)) {
    Log::Error("Cannot write the report to '{}': {}", target, *why);
    return false;
  }
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    Log::Error("Cannot write the report to '{}'", target);
    return false;
  }
  return true;
}

}  // namespace

RunReport::RunReport(Engine& owner, std::uint32_t runSeed, std::string reportTarget)
    : engine(owner), seed(runSeed), target(std::move(reportTarget)) {
  engine.AddSystem(*this);
}

RunReport::~RunReport() { engine.RemoveSystem(*this); }

void RunReport::SceneUnloading() {
  // A match that ended in the frame that loads the next scene is written before it goes.
  WriteWhenOver();
}

void RunReport::SceneLoaded() {
  Scene& scene = engine.GetScene();
  scenes.push_back(scene.Name());
  if (target.empty() || written) return;
  // Each match type sums itself up; a scene without a match reports the run alone, until a match comes.
  SceneObject& host = scene.CreateObject("MatchReport");
  LevelManager* match = scene.FindComponent<LevelManager>(true);
  MatchReport& added = match != nullptr ? match->AddMatchReport(host) : host.AddComponent<MatchRecorder>();
  added.seed = seed;
  recorder = added;
}

bool RunReport::WriteWhenOver() {
  const MatchReport* watching = recorder.Get();
  if (!written && watching != nullptr && watching->MatchOver()) Write();
  return written;
}

bool RunReport::Finish() {
  if (!written && !target.empty()) Write();
  return ok;
}

void RunReport::Write() {
  written = true;
  const MatchReport* watching = recorder.Get();
  if (watching == nullptr) return;  // none attached: the run ended before its first scene was built
  nlohmann::json report = watching->Report();
  report["scenes"] = scenes;
  ok = WriteReport(report, target);
}

}  // namespace tumble
