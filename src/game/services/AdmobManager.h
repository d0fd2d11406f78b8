#pragma once

#include "engine/Component.h"

namespace tumble {

/// Where a second ad network would sit in a scene. It has no fields and no behaviour, by design: the
/// component only marks the place.
class AdmobManager : public Component {};

}  // namespace tumble
