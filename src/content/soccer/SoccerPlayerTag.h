#pragma once

#include "engine/Component.h"

namespace tumble {

/// On a soccer character's rig root, after its rig: on creation it tags the character's capsule and every
/// muscle of its puppet "Player", so that the ball's RememberPlayers credits a touch by any body part to
/// the character. The muscles only exist once the rig is created, hence a component and not the template.
class SoccerPlayerTag : public Component {
protected:
  void OnCreation() override;
};

}  // namespace tumble
