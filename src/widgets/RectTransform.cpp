#include "widgets/RectTransform.h"

#include "widgets/Canvas.h"

namespace tumble {

glm::vec2 RectTransform::ParentSize() const {
  const SceneObject* parent = Object().Parent();
  if (parent == nullptr) return {0.0f, 0.0f};
  if (const RectTransform* rect = parent->GetComponent<RectTransform>()) {
    const Rectangle area = rect->Rect();
    return {area.width, area.height};
  }
  if (const Canvas* canvas = parent->GetComponentInParent<Canvas>()) return canvas->Size();
  return {0.0f, 0.0f};
}

glm::vec2 RectTransform::AnchorReference(glm::vec2 parentSize) const {
  const glm::vec2 low = anchorMin * parentSize;
  const glm::vec2 high = anchorMax * parentSize;
  return low + (high - low) * pivot;
}

RectTransform::Rectangle RectTransform::Rect() const {
  if (const Canvas* own = GetComponent<Canvas>()) {
    const glm::vec2 size = own->Size();
    return {0.0f, 0.0f, size.x, size.y};
  }
  const glm::vec2 parentSize = ParentSize();
  const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  const glm::vec2 corner = AnchorReference(parentSize) + anchoredPosition - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

glm::vec2 RectTransform::LocalPosition() const {
  if (GetComponent<Canvas>() != nullptr) return {0.0f, 0.0f};
  const glm::vec2 parentSize = ParentSize();
  return AnchorReference(parentSize) + anchoredPosition - parentSize * 0.5f;
}

void RectTransform::SetLocalPosition(glm::vec2 value) {
  if (GetComponent<Canvas>() != nullptr) return;
  const glm::vec2 parentSize = ParentSize();
  anchoredPosition = value + parentSize * 0.5f - AnchorReference(parentSize);
}

}  // namespace tumble
