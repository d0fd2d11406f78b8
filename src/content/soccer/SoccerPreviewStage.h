#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

/// Shows a selection page's stage in the world (the plinth and the place its preview is made) exactly
/// while the page shows: the page is interface, the stage hangs in front of the camera.
class SoccerPreviewStage : public Component {
public:
  /// The stage object; required.
  Ref<SceneObject> Stage;

protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tumble
