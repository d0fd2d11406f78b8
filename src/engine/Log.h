#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace tumble {

/// Severity of a log line. Everything goes to stderr (stdout is kept for `--report -`).
enum class LogLevel { Debug, Info, Warning, Error };

/// The platform log: one process-wide sink (spdlog), with levels, that tests can capture.
class Log {
public:
  template <class... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  /// Writes one line at `level`; lines below the minimum level are dropped.
  static void Write(LogLevel level, std::string_view text);
  /// Lines below `level` are dropped (default Info).
  static void SetMinimumLevel(LogLevel level);
};

/// One captured line.
struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

/// While alive, records every log line (and keeps them off stderr); for tests. Not nestable.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines; }
  /// Number of lines at exactly `level`.
  int Count(LogLevel level) const;
  /// True when some line at `level` contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear() { lines.clear(); }

private:
  friend class Log;
  std::vector<LogLine> lines;
};

}  // namespace tumble
