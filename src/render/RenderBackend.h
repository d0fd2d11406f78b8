#pragma once

#include "render/RenderFrame.h"

namespace tumble {

/// Where the render system's frames go: a GPU API, or nothing (headless runs and tests).
class RenderBackend {
public:
  virtual ~RenderBackend() = default;
  /// Draws the 3-D scene, then the overlay on top, into the backend's target.
  virtual void DrawFrame(const RenderFrame& frame) = 0;
  /// Texels on a side of the sun's shadow map for a view of `viewportSize` pixels; asked every frame
  /// before the map is fitted.
  virtual int ShadowMapSize([[maybe_unused]] glm::ivec2 viewportSize) const { return RenderFrame::kShadowMapSize; }
  /// Whether it looks at the frames at all. One that does not is given none: the render system then builds
  /// no draw lists and asks the overlay sources for nothing (a headless run).
  virtual bool LooksAtFrames() const { return true; }
};

}  // namespace tumble
