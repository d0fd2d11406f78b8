#pragma once

#include "engine/Ref.h"
#include "tween/SequenceHandle.h"
#include "tween/TweenHandle.h"

#include <glm/vec2.hpp>

namespace tumble {

class Graphic;
class RectTransform;
class TweenSystem;

/// The finger hint over the joystick area that the start countdown plays once and the tutorial loops.
/// Every tween below leaves a part that has gone alone.
namespace finger_hint {

/// The finger's uniform scale on the screen (pressing) and away from it.
inline constexpr float kPressedScale = 1.0f;
inline constexpr float kLiftedScale = 2.5f;
/// How far the hint drags the joystick area upwards, interface units, and in how long.
inline constexpr float kDragDistance = 300.0f;
inline constexpr float kDragSeconds = 1.0f;
/// The rest after each hint, seconds.
inline constexpr float kPauseSeconds = 1.0f;

/// The pictures the hint moves.
struct Parts {
  Ref<Graphic> fingerImage;             ///< fades by alpha
  Ref<Graphic> touchedImage;            ///< the touch mark; fades by alpha
  Ref<RectTransform> controlContainer;  ///< the joystick area; dragged by its anchored position
  Ref<RectTransform> fingerContainer;   ///< holds the finger; its uniform local scale mimics a press
};

/// The alpha of `graphic` to `alpha` over `seconds`.
TweenHandle FadeTo(TweenSystem& tweens, const Ref<Graphic>& graphic, float alpha, float seconds);
/// The uniform local scale of `box`'s object to `scale` over `seconds`.
TweenHandle ScaleBoxTo(TweenSystem& tweens, const Ref<RectTransform>& box, float scale, float seconds);
/// The anchored position of `box` to `position` over `seconds`.
TweenHandle MoveBoxTo(TweenSystem& tweens, const Ref<RectTransform>& box, glm::vec2 position, float seconds);

/// The hint as one sequence of eleven steps (3.71 s): the finger shrinks onto the area at `start`, the touch
/// mark shows, the area is dragged kDragDistance up in kDragSeconds, the mark fades, the finger grows back
/// and fades, then a pause. It plays from the tween system's next frame; the caller links or loops it.
SequenceHandle Build(TweenSystem& tweens, const Parts& parts, glm::vec2 start);

}  // namespace finger_hint

}  // namespace tumble
