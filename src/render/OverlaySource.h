#pragma once

namespace tumble {

class Overlay2D;

/// Something that adds to the 2-D layer each frame, just before the render system draws it (an
/// interface layer). Registered with RenderSystem::AddOverlaySource.
class OverlaySource {
public:
  virtual ~OverlaySource() = default;
  virtual void DrawOverlay(Overlay2D& overlay) = 0;
  /// The render system it was registered with is going away before it (the engine tears the scene down
  /// after the systems): forget it.
  virtual void OnRenderSystemGone() {}
};

}  // namespace tumble
