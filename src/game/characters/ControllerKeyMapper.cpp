/*
 * The first activation settles the picture and its visibility from the connected pads; from then
 * on each frame only turns the virtual button's press into a click.
 */
#include "game/characters/ControllerKeyMapper.h"

#include "engine/Input.h"
#include "widgets/Button.h"

#include <string_view>

namespace tumble {

void ControllerKeyMapper::OnFirstActivation() {
  const auto pads = GetInput().ConnectedPadNames();
  const bool connected = !pads.empty();
  for (const std::string& name : pads) {
    if (name.find("Sony") != std::string::npos) {
      isSony = true;
      break;
    }
  }
  // isSony is set before this return, so IsSony() has its answer even without an image.
  Image* picture = image.Get();
  if (picture == nullptr) return;
  if (isSony && !controllerImagePS.Empty()) {
    picture->sprite = controllerImagePS;
  } else if (!controllerImage.Empty()) {
    picture->sprite = controllerImage;
  }
  picture->SetEnabled(connected);
}

void ControllerKeyMapper::OnFrameTick() {
  if (controllerButtonKey.empty() || !GetInput().GetButtonDown(controllerButtonKey)) return;
  if (Button* target = button.Get()) target->Click();
}

}  // namespace tumble
