#pragma once

#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumble::test {

/// An engine at a fixed 1/60 s frame, and a journal that recording components write to.
class SceneFixture : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  /// Runs `frames` frames of 1/60 s.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  Scene& GetScene() { return engine.GetScene(); }
  /// The journal so far, then cleared.
  std::vector<std::string> TakeJournal() {
    std::vector<std::string> taken;
    taken.swap(journal);
    return taken;
  }

  std::vector<std::string> journal;  // before the engine: recorders write to it while the engine tears down
  Engine engine;
};

/// Writes "name:Hook" to a journal for every lifecycle hook.
class Recorder : public Component {
public:
  Recorder(std::vector<std::string>& lines, std::string label) : journal(lines), name(std::move(label)) {}

  std::vector<std::string>& journal;
  std::string name;

protected:
  void OnCreation() override { Note("Creation"); }
  void OnEnable() override { Note("Enable"); }
  void OnFirstActivation() override { Note("First"); }
  void OnPhysicsTick() override { Note("Physics"); }
  void OnFrameTick() override { Note("Frame"); }
  void OnLateTick() override { Note("Late"); }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); }

  void Note(const char* hook) { journal.push_back(name + ":" + hook); }
};

}  // namespace tumble::test
