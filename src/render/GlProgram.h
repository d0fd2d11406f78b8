#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tumble {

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
