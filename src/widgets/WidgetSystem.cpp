#include "widgets/WidgetSystem.h"

#include "widgets/Button.h"
#include "widgets/Canvas.h"
#include "widgets/Graphic.h"
#include "widgets/RectTransform.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "render/RenderSystem.h"

#include <algorithm>

namespace tumble {

namespace {

void PaintObject(const SceneObject& object, const RectTransform::Space& parent, PaintContext& context) {
  if (!object.ActiveInHierarchy()) return;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  const bool isCanvas = object.GetComponent<Canvas>() != nullptr;
  const RectTransform::Space own = isCanvas ? RectTransform::SpaceOf(&object)
                                   : rect != nullptr ? rect->OwnSpace(parent)
                                                     : parent;
  if (rect != nullptr || isCanvas) {
    const glm::vec2 extent = own.size * own.scale;
    const ScreenRect pixels{own.origin.x, own.origin.y, extent.x, extent.y};
    for (const auto& component : object.Components()) {
      const auto* graphic = dynamic_cast<const Graphic*>(component.get());
      if (graphic != nullptr && graphic->Enabled() && !graphic->IsDestroying()) graphic->Paint(context, pixels, own.scale);
    }
  }
  for (const SceneObject* child : object.Children()) {
    if (child->GetComponent<Canvas>() == nullptr) PaintObject(*child, own, context);  // a canvas draws itself
  }
}

// The topmost button under `pixels` in the subtree of `object`: later children are drawn over earlier
// ones, so they are asked first.
Button* ButtonIn(const SceneObject& object, glm::vec2 pixels) {
  if (!object.ActiveInHierarchy()) return nullptr;
  const auto children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // A canvas below is asked in its own turn, by its sorting order.
    if ((*it)->GetComponent<Canvas>() != nullptr) continue;
    if (Button* found = ButtonIn(**it, pixels)) return found;
  }
  Button* button = object.GetComponent<Button>();
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (button == nullptr || rect == nullptr || !button->Enabled() || !button->interactable) return nullptr;
  return rect->ContainsScreenPoint(pixels) ? button : nullptr;
}

}  // namespace

WidgetSystem::WidgetSystem(Engine& owner) : engine(owner) {
  owner.AddSystem(*this);
  render = RenderSystem::Of(owner);
  if (render != nullptr) render->AddOverlaySource(*this);
  // Canvases enabled before the system was made take part from now on.
  std::vector<Canvas*> found;
  owner.GetScene().FindComponents(found);
  for (Canvas* canvas : found) {
    if (canvas->IsActiveAndEnabled()) {
      canvas->system = this;
      Add(*canvas);
    }
  }
}

WidgetSystem::~WidgetSystem() {
  if (render != nullptr && RenderSystem::Of(engine) == render) render->RemoveOverlaySource(*this);
  engine.RemoveSystem(*this);
  for (Canvas* canvas : canvases) canvas->system = nullptr;
}

WidgetSystem* WidgetSystem::Of(Engine& engine) { return engine.FindSystem<WidgetSystem>(); }

void WidgetSystem::Add(Canvas& canvas) {
  if (std::find(canvases.begin(), canvases.end(), &canvas) != canvases.end()) return;
  // After every canvas of the same order or lower: ties keep the order they were enabled in.
  const auto at = std::upper_bound(canvases.begin(), canvases.end(), canvas.sortingOrder,
                                   [](int order, const Canvas* other) { return order < other->sortingOrder; });
  canvases.insert(at, &canvas);
}

void WidgetSystem::Remove(Canvas& canvas) { std::erase(canvases, &canvas); }

void WidgetSystem::Paint(Overlay2D& overlay, const Font* font) {
  // An order changed while enabled takes effect here (sorting only then: a stable sort allocates).
  const auto byOrder = [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; };
  if (!std::is_sorted(canvases.begin(), canvases.end(), byOrder)) std::stable_sort(canvases.begin(), canvases.end(), byOrder);
  PaintContext context{.overlay = overlay, .font = font};
  for (const Canvas* canvas : canvases) {
    PaintObject(canvas->Object(), RectTransform::SpaceOf(canvas->Object().Parent()), context);
  }
}

Button* WidgetSystem::ButtonAt(glm::vec2 pixels) const {
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (Button* found = ButtonIn((*it)->Object(), pixels)) return found;
  }
  return nullptr;
}

void WidgetSystem::DrawOverlay(Overlay2D& overlay) { Paint(overlay, render != nullptr ? render->DefaultFont() : nullptr); }

}  // namespace tumble
