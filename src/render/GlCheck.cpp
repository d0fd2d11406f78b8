#include "render/GlCheck.h"

#include "engine/Log.h"

namespace tumble {

namespace {

const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

}  // namespace

bool CheckGlErrors(const char* call, const char* file, int line) {
  bool clean = true;
  // A lost context can report errors forever; a few are enough to see the fault.
  for (int i = 0; i < 8; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    Log::Error("GL: {} (0x{:04X}) from {} at {}:{}", ErrorName(error), error, call, file, line);
  }
  return clean;
}

}  // namespace tumble
