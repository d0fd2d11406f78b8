#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

/// Keeps its object level and facing world forward (+z) every frame while `TargetTransform` is set, so a
/// camera rig parented to a character follows the character's position without turning with it.
class AlignToTarget : public Component {
public:
  /// Switches the alignment on; its pose is not used.
  Ref<SceneObject> TargetTransform;

protected:
  void OnFrameTick() override;
};

}  // namespace tumble
