/*
 * Scales a wanted size down in one step so that it meets the side and byte limits, then walks off
 * any pixels that rounding left over. The limit test is shared by the early return and by that
 * walk.
 */
#include "render/RenderTargetSize.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// Needs sides of at least 1; dividing the budget avoids multiplying pixels by bytes.
bool Fits(glm::ivec2 size, const RenderTargetLimits& limits) {
  if (limits.maxSide > 0 && std::max(size.x, size.y) > limits.maxSide) return false;
  if (limits.bytesPerPixel == 0) return true;
  const auto pixels = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
  return pixels <= limits.budgetBytes / limits.bytesPerPixel;
}

}  // namespace

glm::ivec2 ChooseRenderTargetSize(glm::ivec2 output, const RenderTargetLimits& limits) {
  const glm::ivec2 wanted = glm::max(output, glm::ivec2(1));
  if (Fits(wanted, limits)) return wanted;
  const double width = wanted.x;
  const double height = wanted.y;
  double scale = 1.0;
  if (limits.maxSide > 0) scale = std::min(scale, limits.maxSide / std::max(width, height));
  if (limits.bytesPerPixel > 0) {
    const double pixels = static_cast<double>(limits.budgetBytes / limits.bytesPerPixel);
    // Area grows with the square of the scale, hence the root: 7000×7000 at 56 bytes in 512 MiB
    // gives about 0.442, so 3096×3096.
    scale = std::min(scale, std::sqrt(pixels / (width * height)));
  }
  glm::ivec2 size{std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
  // Rounding in the square root may leave it a pixel over; step down along the longer side.
  while (!Fits(size, limits) && (size.x > 1 || size.y > 1)) {
    if (size.x >= size.y) {
      size.x = std::max(1, size.x - 1);
      size.y = std::max(1, static_cast<int>(static_cast<double>(size.x) * height / width));
    } else {
      size.y = std::max(1, size.y - 1);
      size.x = std::max(1, static_cast<int>(static_cast<double>(size.y) * width / height));
    }
  }
  return size;
}

}  // namespace tumble
