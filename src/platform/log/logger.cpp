/*
 * Sends each line to stderr, the open file and the added sinks, in that order, within the caller's
 * call. The level methods format their text and meet in Write.
 */
#include "platform/log/logger.h"

namespace hoopcraft::platform {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

Logger::Logger() : _file(nullptr, &std::fclose) {}
Logger::~Logger() = default;

void Logger::Write(LogLevel level, std::string_view line) {
  if (_stderrEnabled) fmt::print(stderr, "[{}] {}\n", LogLevelName(level), line);
  if (_file) {
    fmt::print(_file.get(), "[{}] {}\n", LogLevelName(level), line);
    // Flushed after each line, so that a crash does not lose lines still in the buffer.
    std::fflush(_file.get());
  }
  for (const Sink& sink : _sinks) sink(level, line);
}

bool Logger::OpenFile(const std::string& path) {
  // A file opened earlier is closed here even when the new open fails, so the warning below cannot
  // reach it.
  _file.reset(std::fopen(path.c_str(), "a"));
  if (!_file) Warning("cannot open the log file {}; logging to stderr only", path);
  return static_cast<bool>(_file);
}

}  // namespace hoopcraft::platform
