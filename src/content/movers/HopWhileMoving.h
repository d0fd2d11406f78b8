#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

namespace tumble {

class Animator;

/// Plays a chick's hop while its object moves and its idle while it stands: the blend follows the speed
/// measured from frame to frame, so any mover can carry it.
class HopWhileMoving : public Component {
public:
  Ref<Animator> animator;
  /// Speed at which the hop plays in full, m/s.
  float fullHopSpeed = 1.0f;

protected:
  void OnEnable() override;
  void OnFrameTick() override;

private:
  glm::vec3 last{0.0f};
  float blend = 0.0f;
};

}  // namespace tumble
