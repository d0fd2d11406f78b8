#pragma once

#include "engine/Component.h"

namespace tumble {

/// A pop-up on the interface that bursts in and fades away: its object grows from small past full size and
/// settles, holds, then every graphic below it fades out. Its lifetime is someone else's (a self-destroy
/// timer on the same template).
class PopUpEffect : public Component {
public:
  /// Seconds from the start to the beginning of the fade.
  float holdSeconds = 0.8f;
  /// Seconds the fade takes.
  float fadeSeconds = 0.35f;

protected:
  void OnFirstActivation() override;
};

}  // namespace tumble
