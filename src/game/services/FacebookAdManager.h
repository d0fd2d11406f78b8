#pragma once

#include "engine/Component.h"

namespace tumble {

/// Where the social network's ads would sit in a scene. It has no fields and no behaviour, by design: the
/// component only marks the place.
class FacebookAdManager : public Component {};

}  // namespace tumble
