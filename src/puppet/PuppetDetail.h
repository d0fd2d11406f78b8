#pragma once

#include "engine/EngineSystem.h"

namespace tumble {

class Engine;

/// How the puppets' level of detail judges "nothing near" (see `Puppet`). Times in seconds, lengths in metres.
struct PuppetDetailSettings {
  bool enabled = true;          ///< off: every puppet stays a full active ragdoll at all times
  float horizon = 0.1f;         ///< how far ahead a body's path and the puppet's are swept to find a meeting
  float margin = 0.05f;         ///< added around the puppet's bounds
  /// How far beyond its bounds a puppet looks for bodies: a body faster than reach / horizon (20 m/s) is seen
  /// reach / speed before it arrives instead of a whole horizon (still a step ahead up to 120 m/s).
  float reach = 2.0f;
  float calmTime = 0.2f;        ///< standing with nothing near this long before the muscles go kinematic
  float blendTime = 0.15f;      ///< the muscles' lag behind their bones fades over this when they do
  /// Static geometry reaching this far above the puppet's lowest point counts as near (a wall); lower, it is
  /// the ground it stands on.
  float wallClearance = 0.25f;
};

/// The engine's switch and settings for the puppets' level of detail. Optional: puppets without one in their
/// engine use the default settings (on). Puppets look it up when they are enabled, so make it first.
class PuppetDetail : public EngineSystem {
public:
  /// Adds itself to `engine`'s systems; remove it (or destroy it) before the engine goes.
  explicit PuppetDetail(Engine& engine);
  ~PuppetDetail() override;
  PuppetDetail(const PuppetDetail&) = delete;
  PuppetDetail& operator=(const PuppetDetail&) = delete;

  /// The system of `engine`, or nullptr when it has none.
  static PuppetDetail* Of(Engine& engine);

  const PuppetDetailSettings& Settings() const { return settings; }
  /// Settings with a negative or non-finite number, or a horizon of 0, are refused with an error.
  void SetSettings(const PuppetDetailSettings& value);
  bool Enabled() const { return settings.enabled; }
  /// Read by every puppet at its next physics tick: turning it off makes the kinematic ones active at once.
  void SetEnabled(bool on) { settings.enabled = on; }

private:
  Engine& engine;
  PuppetDetailSettings settings;
};

}  // namespace tumble
