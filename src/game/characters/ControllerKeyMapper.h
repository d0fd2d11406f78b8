#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "widgets/Image.h"

#include <string>

namespace tumble {

class Button;

/// Lets a pad (or a key) press an interface button through a virtual button, and shows a picture of the pad
/// button beside it while a pad is connected: a second picture for pads whose name contains "Sony". The
/// picture is chosen once, at the first activation; pads coming or going later do not change it. The
/// virtual button presses `button` whether or not a pad is connected, so a key bound to it works too.
class ControllerKeyMapper : public Component {
public:
  /// Pressed by the virtual button.
  Ref<Button> button;
  /// The picture of the pad button; optional.
  Ref<Image> image;
  /// Name of the virtual button (one of Input::kButtonNames) that presses `button`; empty: no mapping.
  std::string controllerButtonKey;
  /// Picture for pads in general; empty keeps the image's own.
  Sprite controllerImage;
  /// Picture for pads whose name contains "Sony"; empty falls back to controllerImage.
  Sprite controllerImagePS;

  /// Whether a connected pad's name contained "Sony" at the first activation.
  bool IsSony() const { return isSony; }

protected:
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  bool isSony = false;
};

}  // namespace tumble
