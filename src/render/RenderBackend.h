#pragma once

#include "render/RenderFrame.h"

namespace tumble {

/// Where the render system's frames go: a GPU API, or nothing (headless runs and tests).
class RenderBackend {
public:
  virtual ~RenderBackend() = default;
  /// Draws the 3-D scene, then the overlay on top, into the backend's target.
  virtual void DrawFrame(const RenderFrame& frame) = 0;
};

}  // namespace tumble
