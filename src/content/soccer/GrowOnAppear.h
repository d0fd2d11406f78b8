#pragma once

#include "engine/Component.h"

namespace tumble {

/// Makes its object pop into view: at its first activation the object's uniform scale goes from
/// `startScale` past full size and back to 1 over `seconds`. Without a tween system it shows at full size.
class GrowOnAppear : public Component {
public:
  float startScale = 0.2f;
  float seconds = 0.45f;

protected:
  void OnFirstActivation() override;
};

}  // namespace tumble
