#pragma once

#include <epoxy/gl.h>

namespace tumble {

/// Logs every pending GL error, naming the call and where it was made; false when there was one.
bool CheckGlErrors(const char* call, const char* file, int line);

}  // namespace tumble

/// Runs a GL statement; in debug builds every error it raised is logged with the statement's text.
#ifndef NDEBUG
#define TUMBLE_GL(...)                                                 \
  do {                                                                 \
    __VA_ARGS__;                                                       \
    ::tumble::CheckGlErrors(#__VA_ARGS__, __FILE__, __LINE__);         \
  } while (false)
#else
#define TUMBLE_GL(...) \
  do {                 \
    __VA_ARGS__;       \
  } while (false)
#endif
