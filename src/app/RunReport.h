#pragma once

#include "engine/EngineSystem.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tumble {

class Engine;
class MatchReport;

/// The `--report` of a run: the first match the run reaches is summed up by its own match report (attached
/// as its scene loads, so the intro and the tutorial before it do not count) and written as soon as that
/// match ends (a windowed game plays on), or when the run ends before it does; a run that reaches no match
/// reports the scene it ends in. Every report lists the scenes the run loaded, in order, under "scenes".
class RunReport : public EngineSystem {
public:
  /// Writes to `target` ("-": stdout; empty: no report, only the scenes are followed).
  RunReport(Engine& engine, std::uint32_t seed, std::string target);
  ~RunReport() override;
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  /// Writes the report once the match is over; true once written.
  bool WriteWhenOver();
  /// At the run's end: writes what there is, unless the report went out already. False when it cannot.
  bool Finish();

  /// The scenes loaded so far, in order (a restart loads its scene again).
  const std::vector<std::string>& Scenes() const { return scenes; }

  void SceneUnloading() override;
  void SceneLoaded() override;

private:
  void Write();

  Engine& engine;
  std::uint32_t seed;
  std::string target;
  Ref<MatchReport> recorder;  // goes with its scene
  std::vector<std::string> scenes;
  bool written = false;
  bool ok = true;
};

}  // namespace tumble
