#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"

namespace tumble {

/// The platform's pause notifications: the app went to the background (paused) or came back to the front
/// (resumed). The window reports them (focus lost or minimised: paused); components listen with a
/// `Subscription<AppPause, bool>`. Only changes are raised, so a focus loss followed by a minimise is one
/// pause, and the first notification of a run is a pause, never a resume.
class AppPause : public Referable {
public:
  /// Raised with true when the app goes to the background, false when it comes back.
  Event<bool> PauseChanged;

  /// Whether the app is in the background now.
  bool Paused() const { return paused; }
  /// Takes the platform's state; raises PauseChanged when it differs from the last one.
  void Notify(bool nowPaused);

private:
  bool paused = false;
};

}  // namespace tumble
