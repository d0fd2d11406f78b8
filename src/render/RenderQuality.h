#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tumble {

/// How the OpenGL backend trades looks for speed. Both draw the same colours, lights and shadows.
enum class RenderQuality : std::uint8_t {
  /// For rasterizers that run on the CPU, where every pixel written costs: no multisampling, the scene
  /// encoded to sRGB as it is shaded (no linear target, resolve or encode pass), and a shadow map sized
  /// to the view.
  Low,
  /// 4× multisampling into a half-float linear target, a resolve, an sRGB encode pass, a 2048² shadow map.
  High,
};

/// "low" or "high".
std::string_view QualityName(RenderQuality quality);
/// "low" or "high" (as QualityName writes them); nothing for any other text.
std::optional<RenderQuality> ParseQuality(std::string_view name);
/// True when `renderer` (the GL_RENDERER string) names a rasterizer that runs on the CPU: Mesa's llvmpipe,
/// softpipe and swrast, SwiftShader, and the software fallbacks of other systems.
bool IsSoftwareRenderer(std::string_view renderer);
/// The quality to draw with on `renderer` when none is asked for: low on a software rasterizer.
RenderQuality AutomaticQuality(std::string_view renderer);

}  // namespace tumble
