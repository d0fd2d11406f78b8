#pragma once

#include "engine/EngineSystem.h"
#include "engine/UtcClock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tumble {

class Engine;

/// The social network's SDK, kept on this machine: initialising completes on a later frame, and each app
/// activation is appended to an event log in the data folder as one JSON line,
/// `{"time": "2024-05-01T12:00:00Z", "event": "activate_app"}` (UTC, from the engine's clock). Nothing
/// leaves the machine. Activations and initialisations are also counted, for headless runs and tests.
class SocialSdk : public EngineSystem {
public:
  /// Called once the SDK is initialised; it gets no outcome.
  using InitCallback = std::function<void()>;

  /// The event log's file name in the data folder.
  static constexpr const char* kEventLogName = "social_events.jsonl";

  explicit SocialSdk(Engine& engine);
  ~SocialSdk() override;
  SocialSdk(const SocialSdk&) = delete;
  SocialSdk& operator=(const SocialSdk&) = delete;

  /// The engine's social SDK, or nullptr when it has none.
  static SocialSdk* Of(Engine& engine);

  /// The file activations are appended to; empty (the default): they are only counted.
  void SetEventLog(std::filesystem::path file) { eventLog = std::move(file); }
  const std::filesystem::path& EventLog() const { return eventLog; }

  bool IsInitialized() const { return initialized; }
  /// Starts an initialisation; `done` is called from the Animate of a later frame, once the SDK is
  /// initialised. Every call starts one and has its callback called, initialised already or not.
  void Initialize(InitCallback done);
  /// Appends one activation to the event log. A log that cannot be written is warned about once; the
  /// activation still counts.
  void LogAppActivation();

  int InitializeCount() const { return initializeCount; }
  int ActivationCount() const { return activationCount; }

  /// The line LogAppActivation writes for `time`, without its line break.
  static std::string ActivationLine(UtcClock::TimePoint time);

  /// Completes the initialisations started in earlier frames.
  void Animate(float deltaTime) override;

private:
  struct Pending {
    InitCallback done;
    std::uint64_t frame = 0;  // started in this frame
  };

  Engine& engine;
  std::filesystem::path eventLog;
  bool initialized = false;
  int initializeCount = 0;
  int activationCount = 0;
  bool writeFailureLogged = false;
  std::vector<Pending> pending;  // oldest first
  std::vector<Pending> completing;  // scratch of Animate, kept for its capacity
};

}  // namespace tumble
