#pragma once

#include "engine/Component.h"

namespace tumble {

/// Marks an effect object as one that goes off when hit. It carries no behaviour of its own: designers
/// place it on props so that a scene can find them by it.
class BangOnHit : public Component {};

}  // namespace tumble
