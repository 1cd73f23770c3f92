#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/app/engine.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

class AnalyticsJournal;

// The outcome of the reporter's start-up check: available is the first value (0); any other
// value means the reporter cannot work.
enum class DependencyStatus { Available = 0, UnavailableOther = 1 };

// Crash reports: once ready ("the default app instance"), a handler for fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) writes a short report into its directory (crashes/ in the
// data directory): the signal, a backtrace, the build and the last log lines. It then hands the
// signal on to the handler that was there before (the default one ends the process).
//
// - The next start finds each new report ("crash-<time>-<pid>.new"), logs one line, keeps it
//   as ".txt" and writes it to the analytics journal as a "crash" event, which the uploader
//   sends with the rest.
// - CheckDependencies makes the directory and checks it can be written, on a worker thread
//   (where there are none, the browser, before it returns); its continuation runs there and
//   may call only SetCollectionEnabled and DefaultInstance.
// - The browser build has no signals to catch: there the page writes the report of a fault
//   that stops the game (web/index.html), and the next start finds it as above.
// - Nothing is written while collection is off or the player has turned analytics off.
// - One reporter handles the process's signals at a time: the last one made ready.
class CrashReporter : public EngineService {
 public:
  struct Options {
    std::filesystem::path directory;
    // Names the build in each report ("hoopcraft 0.1.0 (debug)").
    std::string build;
  };

  CrashReporter(Engine& engine, AnalyticsJournal& journal, Options options);
  ~CrashReporter() override;

  void CheckDependencies(std::function<void(DependencyStatus)> continuation);
  void SetCollectionEnabled(bool enabled);
  // Arms the handler; true once it is armed. Safe from any thread.
  bool DefaultInstance();
  // Becomes true on the worker thread, at no fixed frame: nothing is logged or recorded for
  // it, so that two runs of the same commands record the same.
  bool IsReady() const { return _ready; }
  const std::filesystem::path& Directory() const { return _options.directory; }

 private:
  void FindEarlierReports();
  void UpdateWriting();

  Engine& _engine;
  AnalyticsJournal& _journal;
  Options _options;
  std::thread _check;
  std::atomic<bool> _collection{false};
  // The player's analytics preference, mirrored for the worker thread.
  std::atomic<bool> _allowed{true};
  std::atomic<bool> _ready{false};
  Subscription _consent;
};

}  // namespace hoopcraft::platform
