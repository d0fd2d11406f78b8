#pragma once

#include "engine/Component.h"

namespace tumble {

/// Where an attribution service would sit in a scene. It has no fields and no behaviour, by design: the
/// component only marks the place.
class AdjustManager : public Component {};

}  // namespace tumble
