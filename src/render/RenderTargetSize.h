#pragma once

#include <glm/vec2.hpp>

#include <cstddef>

namespace tumble {

/// Memory the scene's own render targets may take, all samples and attachments together: a 4K view at
/// high quality (3840×2160 at 56 bytes a pixel, 464 MB) still fits, a 7000×7000 one does not.
inline constexpr std::size_t kRenderTargetBudget = std::size_t{512} << 20;

/// What bounds the size of the scene's render targets.
struct RenderTargetLimits {
  int maxSide = 0;                                ///< largest width or height the driver takes; 0: no limit
  std::size_t bytesPerPixel = 0;                  ///< over every target, sample and attachment; 0: no budget
  std::size_t budgetBytes = kRenderTargetBudget;  ///< bytes all the targets may take together
};

/// The size to draw the scene at for an output of `output` pixels: the output's own when it fits
/// `limits`, else the largest size of the same shape (to a pixel) within them, which the caller scales up
/// to the output. Never below 1×1. Pure, so that the choice can be tested without a GL context.
glm::ivec2 ChooseRenderTargetSize(glm::ivec2 output, const RenderTargetLimits& limits);

}  // namespace tumble
