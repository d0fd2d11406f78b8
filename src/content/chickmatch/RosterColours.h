#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

#include <cstddef>

namespace tumble {

class LevelManager;

/// The colour of roster place `index` (linear RGB), the same the match paints it; places go round after
/// eight. The local players take the first places, so their colours on the start page are these too.
glm::vec3 RosterColour(std::size_t index);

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
