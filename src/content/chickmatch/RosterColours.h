#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class LevelManager;

/// Paints the roster of `Manager` in eight distinct colours, in roster order (the human player first), once
/// the roster exists. The colours stay apart for colour-blind players and from the yellow chicks and the
/// dark-red bull.
class RosterColours : public Component {
public:
  /// The match whose roster is painted; required.
  Ref<LevelManager> Manager;

protected:
  void OnLateTick() override;
};

}  // namespace tumble
