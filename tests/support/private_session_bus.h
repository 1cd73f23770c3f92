#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace hoopcraft::testing {

// A D-Bus session bus of the test's own (`dbus-daemon --session`), made the process's session
// bus for as long as it lives, with helpers to put a notification server on it. Nothing of the
// machine's own desktop is touched. When the bus cannot start, Error() says why (the test then
// skips with that reason).
class PrivateSessionBus {
 public:
  static constexpr const char* kNotifications = "org.freedesktop.Notifications";

  PrivateSessionBus() {
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) _oldAddress = old;
    FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>&1", "r");
    if (out == nullptr) {
      _error = "cannot run dbus-daemon";
      return;
    }
    char line[512];
    std::vector<std::string> lines;
    while (fgets(line, sizeof line, out) != nullptr) lines.emplace_back(Trimmed(line));
    const int status = pclose(out);
    if (status != 0 || lines.size() < 2 || lines[0].rfind("unix:", 0) != 0) {
      _error = "dbus-daemon --session did not start" +
               (lines.empty() ? std::string() : ": " + lines.front());
      return;
    }
    _address = lines[0];
    _daemon = std::stoi(lines[1]);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", _address.c_str(), 1);
  }

  ~PrivateSessionBus() {
    for (pid_t child : _children) Stop(child);
    if (_daemon > 0) ::kill(_daemon, SIGTERM);
    if (_oldAddress) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", _oldAddress->c_str(), 1);
    } else {
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const std::string& Error() const { return _error; }

  // python3-dbusmock's notification daemon, which answers every call and writes each one to
  // CallLog(); false (with Error()) when it cannot be had.
  bool StartMockNotificationServer() {
    if (std::system("/usr/bin/python3 -c 'import dbusmock' >/dev/null 2>&1") != 0) {
      _error = "python3-dbusmock is not installed";
      return false;
    }
    return StartServer(
        {"/usr/bin/python3", "-m", "dbusmock", "--session", "-t", "notification_daemon"});
  }

  // The mock server made to hang on its first call: it logs the call (GetServerInformation,
  // which libnotify asks first) and never answers anything again.
  bool StartSilentNotificationServer() {
    if (!StartMockNotificationServer()) return false;
    const int status = std::system(
        "dbus-send --session --print-reply --dest=org.freedesktop.Notifications "
        "/org/freedesktop/Notifications org.freedesktop.DBus.Mock.AddMethod "
        "string:org.freedesktop.Notifications string:GetServerInformation string: "
        "string:ssss 'string:import time; time.sleep(600)' >/dev/null 2>&1");
    if (status != 0) _error = "the mock notification server would not take a hanging method";
    return status == 0;
  }

  // What the server has written so far; dbusmock writes one line per call it answers.
  std::string CallLog() const {
    std::ifstream in(_logs.Path() / "server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Waits (up to 10 s of wall time) until the server's log holds `text`.
  bool WaitForCall(const std::string& text) const {
    return WaitUntil([&] { return CallLog().find(text) != std::string::npos; });
  }

 private:
  static std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }

  template <class Condition>
  static bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  bool NameOwned() const {
    FILE* out = popen(
        "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null",
        "r");
    if (out == nullptr) return false;
    std::string reply;
    char chunk[256];
    while (fgets(chunk, sizeof chunk, out) != nullptr) reply += chunk;
    pclose(out);
    return reply.find("boolean true") != std::string::npos;
  }

  bool StartServer(std::vector<std::string> command) {
    if (!_error.empty()) return false;
    const std::string log = (_logs.Path() / "server.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& each : command) argv.push_back(each.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
      _error = "cannot start the notification server";
      return false;
    }
    _children.push_back(child);
    if (!WaitUntil([this] { return NameOwned(); })) {
      _error = "the notification server did not take its name on the bus: " + CallLog();
      return false;
    }
    return true;
  }

  static void Stop(pid_t child) {
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
  }

  TempDir _logs;
  std::string _error;
  std::string _address;
  std::optional<std::string> _oldAddress;
  pid_t _daemon = 0;
  std::vector<pid_t> _children;
};

}  // namespace hoopcraft::testing
