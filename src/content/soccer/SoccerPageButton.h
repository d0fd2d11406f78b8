#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

namespace tumble {

/// A button that turns the soccer interface to another page: a click hides `From` and shows `To`.
class SoccerPageButton : public Component {
public:
  /// The button; required.
  Ref<Button> Control;
  /// The page it leaves and the page it opens; required.
  Ref<SceneObject> From;
  Ref<SceneObject> To;

  /// Turns the page, as a click does.
  void Turn();

protected:
  void OnFirstActivation() override;

private:
  Subscription<Button> clicks;
};

}  // namespace tumble
