#include "widgets/Canvas.h"

#include "widgets/WidgetSystem.h"

#include "engine/Input.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace tumble {

void Canvas::SetReferenceResolution(glm::vec2 value) {
  const bool usable = std::isfinite(value.x) && std::isfinite(value.y) && value.x > 0.0f && value.y > 0.0f;
  if (!usable) {
    Log::Warning("Canvas '{}': ignoring reference resolution {}x{}; keeping {}x{}", Object().Name(), value.x,
                 value.y, referenceResolution.x, referenceResolution.y);
    return;
  }
  referenceResolution = value;
}

void Canvas::SetMatchWidthOrHeight(float value) {
  if (std::isnan(value)) {
    Log::Warning("Canvas '{}': ignoring a width-or-height match that is not a number; keeping {}",
                 Object().Name(), matchWidthOrHeight);
    return;
  }
  matchWidthOrHeight = std::clamp(value, 0.0f, 1.0f);
}

glm::vec2 Canvas::ScreenSize() const { return glm::vec2(GetInput().ScreenSize()); }

float Canvas::ScaleFactor() const {
  // Blending the logarithms makes a screen twice as wide and half as tall as the reference come out at
  // scale 1 with an even match, which a linear blend would not.
  const glm::vec2 screen = ScreenSize();
  // Expand keeps every part of a reference layout on screen, whatever the screen's shape: a layout along
  // the top edge never overlaps itself in a tall window.
  if (scaleMode == ScaleMode::Expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

void Canvas::OnEnable() {
  system = WidgetSystem::Of(GetEngine());
  if (system != nullptr) system->Add(*this);
}

void Canvas::OnDisable() {
  if (system != nullptr) system->Remove(*this);
  system = nullptr;
}

glm::vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

}  // namespace tumble
