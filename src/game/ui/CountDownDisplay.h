#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <array>
#include <string_view>

namespace tumble {

class LevelManager;
class TextLabel;

/// Shows the match manager's phase timer as digits in a text label. Once synchronised it reads `Timer()`
/// every frame by itself, the frame of the call included, until a reading falls below 0; the label then
/// keeps its last text. Times below 0 show as 0, because the manager ends every phase slightly below it.
/// Hiding the display's object stops the following.
class CountDownDisplay : public Component {
public:
  /// Where the digits go; without it the display follows and shows nothing.
  Ref<TextLabel> timerField;
  /// True: seconds with two decimals ("07.50"); false: whole seconds rounded up ("3").
  bool Continuous = false;

  /// (Re)starts following `manager`'s timer; the display's object must be active. Following ends when the
  /// manager goes.
  virtual void SyncWithTimer(const LevelManager& manager);

protected:
  void OnDestroy() override;

private:
  Routine FollowTimer(Ref<const LevelManager> manager);
  /// The text for `time` seconds, in a buffer of this display valid until the next call.
  std::string_view GetFormattedTimer(float time);

  RoutineHandle SyncTimer;
  std::array<char, 32> formatted{};  // room for any clamped time, so formatting never allocates
};

}  // namespace tumble
