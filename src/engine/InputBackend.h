#pragma once

namespace tumble {

class Input;

/// A source of input events (a platform event loop, a script, a bot) that fills an Input each frame.
class InputBackend {
public:
  virtual ~InputBackend() = default;
  /// Feeds this frame's events; `seconds` is the time since the run started (unscaled).
  virtual void Poll(Input& input, double seconds) = 0;
};

}  // namespace tumble
