#pragma once

#include "app/BotThumb.h"

#include "engine/InputBackend.h"
#include "engine/Ref.h"

#include <string>

namespace tumble {

class Engine;
class UIHowToView;

/// The autoplay bot of the first-run tutorial, through the real input path, as a player following the guide
/// line would: a moment after each instruction shows it taps the screen, drags the joystick up (toward the
/// ball and the goal) and keeps dragging, then lets go to shoot; once the okay button shows it taps it,
/// which goes on to the soccer match.
class TutorialAutoplay : public InputBackend {
public:
  explicit TutorialAutoplay(Engine& owner) : engine(owner) {}

  /// True when the scene is the tutorial (it has a UIHowToView); only then does Poll act.
  bool FindControls();
  void Poll(Input& input, double seconds) override;

private:
  /// Seconds the bot reads each instruction before it acts on it.
  static constexpr double kReadingSeconds = 0.8;
  /// Seconds it looks at the okay button before tapping it.
  static constexpr double kOkaySeconds = 1.5;

  Engine& engine;
  Ref<UIHowToView> view;
  std::string step;        // the guide line it last read
  double stepSince = 0.0;  // when that line showed
  double okaySince = -1.0;  // when the okay button showed; -1 before
  bool tapping = false;    // the tap's press is down: it lets go in the next poll
  BotThumb thumb;
};

}  // namespace tumble
