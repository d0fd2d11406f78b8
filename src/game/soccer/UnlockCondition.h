#pragma once

#include "engine/Component.h"

#include <string>

namespace tumble {

/// Whether a catalogue item may be chosen, how far the player has come toward it (1: complete) and what to
/// tell the player. Callers always ask through this base; subclasses are placed in the scene and set by
/// the designer, and keep no state: every question is answered afresh from the save data. An unmet
/// condition with an empty description is an offer to unlock the item by a rewarded video.
class UnlockCondition : public Component {
public:
  virtual bool IsConditionMet() const { return false; }
  virtual float GetProgress() const { return 0.0f; }
  virtual std::string GetDescription() const { return {}; }
};

}  // namespace tumble
