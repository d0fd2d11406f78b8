#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class DriftyMovement;

/// Names the drifting mover whose speed a scene varies; it does nothing of its own.
class RandomizeSpeed : public Component {
public:
  Ref<DriftyMovement> drifty;
};

}  // namespace tumble
