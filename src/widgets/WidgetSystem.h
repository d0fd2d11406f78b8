#pragma once

#include "engine/EngineSystem.h"
#include "render/OverlaySource.h"

#include <glm/vec2.hpp>

#include <vector>

namespace tumble {

class Button;
class Canvas;
class Engine;
class Font;
class Overlay2D;
class RenderSystem;

/// Draws the enabled canvases and answers which button is under a point. Canvases draw in order of their
/// `sortingOrder` (ties in the order they were enabled), each depth-first in child order, so later
/// siblings are on top. Works without a renderer (layout and hit tests); made after the engine's render
/// system, it draws into that system's overlay each frame.
class WidgetSystem : public EngineSystem, public OverlaySource {
public:
  /// Adds itself to `engine`, and to the engine's render system when it has one.
  explicit WidgetSystem(Engine& engine);
  ~WidgetSystem() override;
  WidgetSystem(const WidgetSystem&) = delete;
  WidgetSystem& operator=(const WidgetSystem&) = delete;

  /// The widget system of `engine`, or nullptr.
  static WidgetSystem* Of(Engine& engine);

  /// Queues every shown graphic into `overlay`, text in `font` (nullptr skips text).
  void Paint(Overlay2D& overlay, const Font* font);
  /// The topmost shown, enabled and interactable button whose rectangle holds `pixels` (screen pixels,
  /// origin bottom-left), or nullptr.
  Button* ButtonAt(glm::vec2 pixels) const;
  /// Canvases taking part, in drawing order.
  const std::vector<Canvas*>& Canvases() const { return canvases; }

  void DrawOverlay(Overlay2D& overlay) override;

private:
  friend class Canvas;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  Engine& engine;
  RenderSystem* render = nullptr;
  std::vector<Canvas*> canvases;  // drawing order
};

}  // namespace tumble
