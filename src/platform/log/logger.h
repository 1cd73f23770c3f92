#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hoopcraft::platform {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// Plain log lines. Every line goes to each sink: stderr (on by default), the log file once one
// is opened, and whatever else subscribes (the recorder that tests and automation read).
class Logger {
 public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;

  Logger();
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Write(LogLevel level, std::string_view line);

  template <class... Args>
  void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  void SetStderrEnabled(bool enabled) { _stderrEnabled = enabled; }
  // Appends to the file; false (and a line on the other sinks) when it cannot be opened.
  bool OpenFile(const std::string& path);
  void AddSink(Sink sink) { _sinks.push_back(std::move(sink)); }

 private:
  bool _stderrEnabled = true;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> _file;
  std::vector<Sink> _sinks;
};

}  // namespace hoopcraft::platform
