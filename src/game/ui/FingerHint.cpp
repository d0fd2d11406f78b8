/*
 * Turns alpha, scale and position changes of interface parts into tweens, and chains them into the
 * finger hint. Each tween is a getter, a setter and a target value, and the lambdas hold their own
 * copy of the reference, which they look up again on every call. A part may therefore disappear
 * halfway: the getter then gives a fixed fallback and the setter does nothing.
 */
#include "game/ui/FingerHint.h"

#include "engine/SceneObject.h"
#include "tween/TweenSystem.h"
#include "widgets/Graphic.h"
#include "widgets/RectTransform.h"

#include <glm/vec3.hpp>

namespace tumble::finger_hint {

TweenHandle FadeTo(TweenSystem& tweens, const Ref<Graphic>& graphic, float alpha, float seconds) {
  return tweens.To(
      [graphic] {
        const Graphic* live = graphic.Get();
        return live != nullptr ? live->Alpha() : 0.0f;
      },
      [graphic](float value) {
        if (Graphic* live = graphic.Get()) live->SetAlpha(value);
      },
      alpha, seconds);
}

TweenHandle ScaleBoxTo(TweenSystem& tweens, const Ref<RectTransform>& box, float scale, float seconds) {
  return tweens.To(
      [box] {
        // Only x is read, as the setter writes the same value to all three axes.
        const RectTransform* live = box.Get();
        return live != nullptr ? live->Object().LocalScale().x : 1.0f;
      },
      [box](float value) {
        if (RectTransform* live = box.Get()) live->Object().SetLocalScale(glm::vec3(value));
      },
      scale, seconds);
}

TweenHandle MoveBoxTo(TweenSystem& tweens, const Ref<RectTransform>& box, glm::vec2 position, float seconds) {
  return tweens.To(
      [box] {
        const RectTransform* live = box.Get();
        return live != nullptr ? live->anchoredPosition : glm::vec2(0.0f);
      },
      [box](const glm::vec2& value) {
        if (RectTransform* live = box.Get()) live->anchoredPosition = value;
      },
      position, seconds);
}

SequenceHandle Build(TweenSystem& tweens, const Parts& parts, glm::vec2 start) {
  SequenceHandle hint = tweens.Sequence();
  // The zero-length steps set the starting look, so a replay does not depend on how the last one
  // ended. After them the finger presses until 0.51 s, the mark is in by 0.81 s, the drag ends at
  // 1.81 s and the finger is gone at 2.71 s.
  hint.Append(FadeTo(tweens, parts.fingerImage, 1.0f, 0.0f))
      .Append(FadeTo(tweens, parts.touchedImage, 0.0f, 0.0f))
      .Append(ScaleBoxTo(tweens, parts.fingerContainer, kLiftedScale, 0.0f))
      // Back from wherever the last hint left the area.
      .Append(MoveBoxTo(tweens, parts.controlContainer, start, 0.01f))
      .Append(ScaleBoxTo(tweens, parts.fingerContainer, kPressedScale, 0.5f))
      .Append(FadeTo(tweens, parts.touchedImage, 1.0f, 0.3f))
      .Append(MoveBoxTo(tweens, parts.controlContainer, start + glm::vec2(0.0f, kDragDistance), kDragSeconds))
      .Append(FadeTo(tweens, parts.touchedImage, 0.0f, 0.2f))
      .Append(ScaleBoxTo(tweens, parts.fingerContainer, kLiftedScale, 0.5f))
      .Append(FadeTo(tweens, parts.fingerImage, 0.0f, 0.2f))
      .AppendInterval(kPauseSeconds);
  return hint;
}

}  // namespace tumble::finger_hint
