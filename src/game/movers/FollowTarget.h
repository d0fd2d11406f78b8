#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

/// Keeps its scene object at another object's world position every frame (its rotation is its own).
class FollowTarget : public Component {
public:
  /// The object to stand on; required.
  Ref<SceneObject> Target;

protected:
  void OnCreation() override;
  void OnFrameTick() override;
};

}  // namespace tumble
