#pragma once

#include "widgets/Canvas.h"
#include "widgets/RectTransform.h"
#include "widgets/WidgetSystem.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include <glm/vec2.hpp>

namespace tumble::test {

/// An engine with a widget system and one canvas at the reference screen size.
class WidgetFixture {
public:
  WidgetFixture() {
    SetScreen({1280, 720});
    canvasObject.AddComponent<Canvas>();
  }

  /// A rectangle of `size` under `parent` (the canvas by default), its pivot at `position` from the
  /// parent's bottom-left corner.
  RectTransform& MakeRect(const char* name, glm::vec2 position, glm::vec2 size, SceneObject* parent = nullptr) {
    auto& rect = engine.GetScene().CreateObject(name, parent != nullptr ? parent : &canvasObject).AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
  }
  void SetScreen(glm::ivec2 size) { engine.GetInput().SetScreenSize(size); }

  Engine engine;
  WidgetSystem widgets{engine};
  SceneObject& canvasObject = engine.GetScene().CreateObject("Interface");
};

}  // namespace tumble::test
