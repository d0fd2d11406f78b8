/*
 * Compiles and links shader pairs and owns the resulting GL program. Build runs Compile for each
 * stage, links the two and hands back a GlProgram only if linking succeeded; on the failure paths
 * the objects already made are deleted. An id of 0 marks an object that owns nothing, which is how
 * a move hands the program on without a double delete.
 */
#include "render/GlProgram.h"

#include "render/GlCheck.h"

#include "engine/Log.h"

#include <string>

namespace tumble {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  TUMBLE_GL(glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length));
  // The reported length counts the closing null and is 0 when there is no log; at least one byte
  // is kept either way. Returning through c_str() cuts the text at the first null.
  std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  TUMBLE_GL(glGetShaderInfoLog(shader, length, nullptr, text.data()));
  return text.c_str();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  TUMBLE_GL(glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length));
  std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  TUMBLE_GL(glGetProgramInfoLog(program, length, nullptr, text.data()));
  return text.c_str();
}

GLuint Compile(std::string_view name, GLenum stage, const char* source) {
  GLuint shader = 0;
  // The macro opens a scope of its own, so the variable is declared outside it.
  TUMBLE_GL(shader = glCreateShader(stage));
  if (shader == 0) {
    Log::Error("Shader '{}': glCreateShader failed", name);
    return 0;
  }
  TUMBLE_GL(glShaderSource(shader, 1, &source, nullptr));
  TUMBLE_GL(glCompileShader(shader));
  GLint compiled = GL_FALSE;
  TUMBLE_GL(glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled));
  if (compiled != GL_TRUE) {
    Log::Error("Shader '{}': the {} stage does not compile:\n{}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
               ShaderLog(shader));
    TUMBLE_GL(glDeleteShader(shader));
    return 0;
  }
  return shader;
}

}  // namespace

std::optional<GlProgram> GlProgram::Build(std::string_view name, const char* vertex, const char* fragment) {
  const GLuint vertexShader = Compile(name, GL_VERTEX_SHADER, vertex);
  // The fragment stage is skipped once the vertex stage fails, so the one test below covers both
  // failures.
  const GLuint fragmentShader = vertexShader != 0 ? Compile(name, GL_FRAGMENT_SHADER, fragment) : 0;
  if (fragmentShader == 0) {
    if (vertexShader != 0) TUMBLE_GL(glDeleteShader(vertexShader));
    return std::nullopt;
  }
  GLuint program = 0;
  TUMBLE_GL(program = glCreateProgram());
  TUMBLE_GL(glAttachShader(program, vertexShader));
  TUMBLE_GL(glAttachShader(program, fragmentShader));
  TUMBLE_GL(glLinkProgram(program));
  // The program keeps what it linked; the shader objects can go.
  TUMBLE_GL(glDeleteShader(vertexShader));
  TUMBLE_GL(glDeleteShader(fragmentShader));
  GLint linked = GL_FALSE;
  TUMBLE_GL(glGetProgramiv(program, GL_LINK_STATUS, &linked));
  if (linked != GL_TRUE) {
    Log::Error("Shader '{}': the program does not link:\n{}", name, ProgramLog(program));
    TUMBLE_GL(glDeleteProgram(program));
    return std::nullopt;
  }
  return GlProgram(program);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Without this test, self-assignment would delete the program and then zero its id.
  if (this != &other) {
    if (id != 0) TUMBLE_GL(glDeleteProgram(id));
    id = other.id;
    other.id = 0;
  }
  return *this;
}

GlProgram::~GlProgram() {
  if (id != 0) TUMBLE_GL(glDeleteProgram(id));
}

int GlProgram::Uniform(const char* name) const {
  // glUniform calls ignore location -1, so callers can set a missing uniform without a check.
  GLint location = -1;
  TUMBLE_GL(location = glGetUniformLocation(id, name));
  return location;
}

}  // namespace tumble
