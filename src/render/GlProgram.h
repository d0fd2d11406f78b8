#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tumble {

/// GLSL: linear light to the sRGB curve, exactly as GL's sRGB formats store it. For a shader that writes
/// encoded colour itself (a target without an sRGB format, or the window's own framebuffer).
inline constexpr const char* kGlslEncodeSrgb = R"(
vec3 EncodeSrgb(vec3 linear) {
  vec3 c = clamp(linear, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
)";

/// A linked GL shader program; needs a current context for its whole life.
class GlProgram {
public:
  /// Compiles and links GLSL `vertex` and `fragment` sources. On failure logs the stage, `name` and the
  /// driver's log text, and returns nothing.
  static std::optional<GlProgram> Build(std::string_view name, const char* vertex, const char* fragment);

  GlProgram(GlProgram&& other) noexcept : id(other.id) { other.id = 0; }
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  std::uint32_t Id() const { return id; }
  /// The location of a uniform, or -1 when the program has none of that name.
  int Uniform(const char* name) const;

private:
  explicit GlProgram(std::uint32_t program) : id(program) {}
  std::uint32_t id = 0;
};

}  // namespace tumble
