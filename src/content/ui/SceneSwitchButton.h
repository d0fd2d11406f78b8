#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

#include <string>
#include <string_view>

namespace tumble {

class Scene;
class SceneObject;
struct Sprite;

/// A button that leaves for another scene through the ordinary scene load: the way between the two
/// matches from their start pages.
class SceneSwitchButton : public Component {
public:
  /// Required.
  Ref<Button> Control;
  /// The scene a click loads; required.
  std::string SceneName;

protected:
  void OnFirstActivation() override;

private:
  void OnClick();

  Subscription<Button> clicks;
};

/// The pill in the start page's top left corner that leaves for `scene`, worded `word`. Only a click or a
/// tap presses it: Enter and a pad's confirm belong to the page's PLAY.
SceneSwitchButton& BuildSceneSwitchButton(Scene& scene, SceneObject& page, std::string_view word, std::string_view target,
                                          const Sprite& pill);

}  // namespace tumble
