/*
 * Filters each line by level, then hands it either to the active capture or to a coloured stderr
 * logger built on first use. The capture pointer and the minimum level are process-wide state.
 * Because the filter runs first, a capture records Debug lines only while the minimum is Debug.
 */
#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>

namespace tumble {

namespace {

LogCapture* activeCapture = nullptr;
LogLevel minimumLevel = LogLevel::Info;

spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto created = spdlog::stderr_color_st("tumble");
    created->set_pattern("%^[%l]%$ %v");
    // spdlog's own default level would drop Debug lines; at trace, `minimumLevel` alone decides.
    created->set_level(spdlog::level::trace);
    return created;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (level < minimumLevel) return;
  if (activeCapture != nullptr) {
    // Copies the text, since the view may point into a formatted temporary that dies after the
    // call.
    activeCapture->lines.push_back({level, std::string(text)});
    return;
  }
  Logger().log(ToSpdlog(level), text);
}

void Log::SetMinimumLevel(LogLevel level) { minimumLevel = level; }

LogCapture::LogCapture() {
  assert(activeCapture == nullptr && "LogCapture is not nestable");
  activeCapture = this;
}

LogCapture::~LogCapture() { activeCapture = nullptr; }

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [level](const LogLine& line) { return line.level == level; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(fragment) != std::string::npos;
  });
}

}  // namespace tumble
