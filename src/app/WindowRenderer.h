#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <memory>

namespace tumble {

class Engine;
class SdlWindow;

/// What a windowed run draws each frame with. Made once the window and its OpenGL context are current,
/// destroyed before them.
class WindowRenderer {
public:
  virtual ~WindowRenderer() = default;
  /// Draws the frame the engine has just run into the current context, whose drawable is
  /// `drawableSize` pixels; called between the engine's frame and the buffer swap.
  virtual void DrawFrame(glm::ivec2 drawableSize) = 0;
};

/// Makes the renderer for a window; may return null (the loop then only clears the screen).
using WindowRendererFactory = std::function<std::unique_ptr<WindowRenderer>(Engine& engine, SdlWindow& window)>;

}  // namespace tumble
