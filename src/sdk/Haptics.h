#pragma once

#include "engine/EngineSystem.h"

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

namespace tumble {

class Engine;

/// Strength of one haptic pulse.
enum class HapticImpact { Light, Medium, Heavy };

/// The device's haptic feedback: whether it can rumble, and short impacts of three strengths. Which device
/// plays them is the backend's business (a pad's rumble in the window); every impact is also counted, so
/// headless runs and tests can see what was asked for. Game code asks `IsSupported()` before an impact.
class Haptics : public EngineSystem {
public:
  /// Plays one impact on the device; set by the backend that owns the device.
  using Output = std::function<void(HapticImpact)>;

  explicit Haptics(Engine& engine);
  ~Haptics() override;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  /// The engine's haptics, or nullptr when it has none.
  static Haptics* Of(Engine& engine);

  /// Whether a device that can rumble is there.
  bool IsSupported() const { return supported; }
  void SetSupported(bool value) { supported = value; }
  /// Sets the device output; empty: impacts are counted only.
  void SetOutput(Output value) { output = std::move(value); }

  /// Plays and counts `impact`; ignored without a supported device.
  void Impact(HapticImpact impact);
  /// Impacts of that strength played so far.
  int Count(HapticImpact impact) const { return counts[static_cast<std::size_t>(impact)]; }

private:
  Engine& engine;
  bool supported = false;
  Output output;
  std::array<int, 3> counts{};
};

}  // namespace tumble
