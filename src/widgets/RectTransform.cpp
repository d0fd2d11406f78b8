/*
 * Turns anchors, pivot and size into rectangles, either in the parent's units or in screen pixels.
 * Pixel results come from a walk up the parents to the nearest canvas, then back down, each level
 * composing its origin and scale onto its parent's. Nothing is stored on the way, so a changed
 * anchor or parent shows in the next query. The setters solve the same equations backwards for
 * `anchoredPosition`.
 */
#include "widgets/RectTransform.h"

#include "widgets/Canvas.h"

#include "engine/SceneObject.h"

#include <algorithm>

namespace tumble {

glm::vec2 RectTransform::ParentSize() const { return SpaceOf(Object().Parent()).size; }

const Canvas* RectTransform::OwnCanvas() const { return ownCanvas.Get(Object()); }

RectTransform::Space RectTransform::SpaceOf(const SceneObject* object) {
  if (object == nullptr) return {.origin = {0.0f, 0.0f}, .scale = {1.0f, 1.0f}, .size = {0.0f, 0.0f}};
  const RectTransform* rect = object->GetComponent<RectTransform>();
  // A canvas ends the walk: its space starts at the screen origin, so transforms above it have no
  // effect on its contents.
  if (const Canvas* canvas = rect != nullptr ? rect->OwnCanvas() : object->GetComponent<Canvas>()) {
    const float factor = canvas->ScaleFactor();
    return {.origin = {0.0f, 0.0f}, .scale = {factor, factor}, .size = canvas->Size()};
  }
  const Space parent = SpaceOf(object->Parent());
  return rect != nullptr ? rect->OwnSpace(parent) : parent;
}

RectTransform::Space RectTransform::OwnSpace(const Space& parent) const {
  if (OwnCanvas() != nullptr) return SpaceOf(&Object());
  // Anchors 0 and 1 in a parent 800 wide with a `sizeDelta` of -20 give a width of 780. With a
  // central pivot and no offset, the corner lands at 400 - 390 = 10.
  const glm::vec2 size = (anchorMax - anchorMin) * parent.size + sizeDelta;
  const glm::vec2 corner = AnchorReference(parent.size) + anchoredPosition - size * pivot;
  const glm::vec2 local(Object().LocalScale());
  // Scaling about the pivot moves the corner toward it.
  const glm::vec2 pivotPoint = corner + size * pivot;
  // For that rectangle a local scale of 0.5 keeps the pivot at 400 and moves the corner to 400 -
  // 195 = 205.
  const glm::vec2 scaledCorner = pivotPoint - size * pivot * local;
  // The size stays unscaled because children resolve their anchors in this rectangle's own units;
  // the scale travels separately and is multiplied in for pixels.
  return {.origin = parent.origin + parent.scale * scaledCorner, .scale = parent.scale * local, .size = size};
}

ScreenRect RectTransform::PixelRect() const {
  const Space own = OwnSpace(SpaceOf(Object().Parent()));
  const glm::vec2 extent = own.size * own.scale;
  return {own.origin.x, own.origin.y, extent.x, extent.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 pixels) const {
  const ScreenRect area = PixelRect();
  // A rectangle flipped by a negative size or scale still covers the span between its corners.
  const float x0 = std::min(area.x, area.x + area.width);
  const float x1 = std::max(area.x, area.x + area.width);
  const float y0 = std::min(area.y, area.y + area.height);
  const float y1 = std::max(area.y, area.y + area.height);
  return pixels.x >= x0 && pixels.x <= x1 && pixels.y >= y0 && pixels.y <= y1;
}

void RectTransform::SetScreenPosition(glm::vec2 pixels) {
  if (OwnCanvas() != nullptr) return;
  const Space parent = SpaceOf(Object().Parent());
  // A parent scaled to zero on either axis cannot be inverted, so the position is left as it was.
  if (parent.scale.x == 0.0f || parent.scale.y == 0.0f) return;
  // The object's own local scale plays no part: scaling happens about the pivot, which is the
  // point being placed.
  const glm::vec2 local = (pixels - parent.origin) / parent.scale;
  anchoredPosition = local - AnchorReference(parent.size);
}

glm::vec2 RectTransform::AnchorReference(glm::vec2 parentSize) const {
  const glm::vec2 low = anchorMin * parentSize;
  const glm::vec2 high = anchorMax * parentSize;
  return low + (high - low) * pivot;
}

// Local scale is left out here, unlike in PixelRect().
RectTransform::Rectangle RectTransform::Rect() const {
  if (const Canvas* own = OwnCanvas()) {
    const glm::vec2 size = own->Size();
    return {0.0f, 0.0f, size.x, size.y};
  }
  const glm::vec2 parentSize = ParentSize();
  const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  const glm::vec2 corner = AnchorReference(parentSize) + anchoredPosition - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

glm::vec2 RectTransform::LocalPosition() const {
  if (OwnCanvas() != nullptr) return {0.0f, 0.0f};
  const glm::vec2 parentSize = ParentSize();
  // The first two terms are the pivot measured from the parent's corner. Both anchors at 0 and an
  // offset of 100 in a parent 800 wide read as 100 - 400 = -300.
  return AnchorReference(parentSize) + anchoredPosition - parentSize * 0.5f;
}

void RectTransform::SetLocalPosition(glm::vec2 value) {
  if (OwnCanvas() != nullptr) return;
  const glm::vec2 parentSize = ParentSize();
  anchoredPosition = value + parentSize * 0.5f - AnchorReference(parentSize);
}

}  // namespace tumble
