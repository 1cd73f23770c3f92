/*
 * Catches fatal signals, writes a report file from within the handler and passes it to the
 * analytics journal at the next start. Normal code prepares what the handler needs in the static
 * g_handoff: the file path, the build name and a ring of recent log lines. The constructor
 * collects earlier reports and follows the journal's on/off setting; DefaultInstance() then
 * installs the handlers. Reports are written only while the reporter that owns g_handoff has both
 * collection and analytics on. g_armLock guards arming, ownership and that switch between threads.
 */
#include "platform/services/crash_reporter.h"

#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/app/build_flags.h"
#include "platform/services/analytics_journal.h"

namespace hoopcraft::platform {
namespace {

// Handoff::previous keeps the replaced handlers by the same index.
constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kLogLines = 16;
constexpr size_t kLineBytes = 256;
constexpr size_t kPathBytes = 4096;
// A report read back at the next start is cut here before it goes into the journal.
constexpr size_t kLargestReport = 16 * 1024;

// Everything the signal handler reads. A handler can reach nothing but static storage and may
// call only async-signal-safe functions, so what it writes is prepared here beforehand.
struct Handoff {
  std::atomic<bool> installed{false};
  std::atomic<bool> writing{false};
  // The first fatal signal is the crash: one that the handler taken on raises (a sanitizer's
  // abort) must not write over its report.
  std::atomic<bool> reported{false};
  // Compared with `this` but never dereferenced; the last reporter to arm is the owner.
  std::atomic<const void*> owner{nullptr};
  char file[kPathBytes] = {};
  char build[kLineBytes] = {};
  char lines[kLogLines][kLineBytes] = {};
  std::atomic<uint32_t> nextLine{0};
  struct sigaction previous[kFatalSignals.size()] = {};
};
Handoff g_handoff;
std::mutex g_armLock;

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "a fatal signal";
  }
}

// ---- Inside the handler: async-signal-safe only --------------------------------------------

size_t Length(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

void Put(int fd, const char* text) {
  const ssize_t ignored = write(fd, text, Length(text));
  (void)ignored;
}

void PutNumber(int fd, long long value) {
  // Filled from the end backwards; 19 digits, a sign and the terminator fit. For -42 it stores
  // '2', '4', '-' and prints from the '-'.
  char digits[24];
  size_t at = sizeof(digits) - 1;
  digits[at] = '\0';
  const bool negative = value < 0;
  // Negated as unsigned, since the lowest long long has no positive counterpart.
  unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
  do {
    digits[--at] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  if (negative) digits[--at] = '-';
  Put(fd, digits + at);
}

// The browser build catches no signals (a WebAssembly fault ends the page's game instead): it
// has neither backtrace(3) nor an alternate signal stack.
#ifdef __EMSCRIPTEN__
void PutBacktrace(int fd) {
  Put(fd, "  (none in the browser)\n");
}
void LoadUnwinder() {}
void UseAlternateStackOnThisThread() {}
#else
// For a stack overflow: the handler needs a stack of its own to run on.
alignas(16) char g_alternateStack[64 * 1024];

void UseAlternateStackOnThisThread() {
  stack_t current{};
  // An alternate stack belongs to one thread, so this covers the calling thread only; one that is
  // already set is kept.
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t alternate{};
  alternate.ss_sp = g_alternateStack;
  alternate.ss_size = sizeof(g_alternateStack);
  sigaltstack(&alternate, nullptr);
}

constexpr int kBacktraceFrames = 64;

void PutBacktrace(int fd) {
  void* frames[kBacktraceFrames];
  // Writes straight to the descriptor, without the allocation that backtrace_symbols() makes.
  backtrace_symbols_fd(frames, backtrace(frames, kBacktraceFrames), fd);
}
// The first backtrace loads the unwinder, which allocates: not inside the handler.
void LoadUnwinder() {
  void* warmUp[1];
  backtrace(warmUp, 1);
}
#endif

void WriteReport(int signal) {
  const int fd = open(g_handoff.file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  Put(fd, "Hoopcraft crash report\nsignal: ");
  // SignalOf() reads the name back from between the parentheses, so the form of this line must
  // match it.
  PutNumber(fd, signal);
  Put(fd, " (");
  Put(fd, SignalName(signal));
  Put(fd, ")\nbuild: ");
  Put(fd, g_handoff.build);
  Put(fd, "\ntime: ");
  PutNumber(fd, static_cast<long long>(time(nullptr)));
  Put(fd, "\nbacktrace:\n");
  PutBacktrace(fd);
  Put(fd, "last log lines:\n");
  // Slot next % 16 holds the oldest line: with next = 18, slots 2 to 15 are printed, then 0 and 1.
  // With next = 3, slots 3 to 15 are still empty and skipped.
  const uint32_t next = g_handoff.nextLine.load();
  for (uint32_t i = 0; i < kLogLines; ++i) {
    const char* line = g_handoff.lines[(next + i) % kLogLines];
    if (line[0] == '\0') continue;
    Put(fd, "  ");
    Put(fd, line);
    Put(fd, "\n");
  }
  fsync(fd);
  close(fd);
}

void OnFatalSignal(int signal, siginfo_t* /*info*/, void* /*context*/) {
  // The exchange lets one caller through, even if two threads crash at once.
  if (g_handoff.writing.load() && !g_handoff.reported.exchange(true)) WriteReport(signal);
  // Hand the signal on: the handlers from before (the default one ends the process) take it
  // once this one returns, and any that follows.
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &g_handoff.previous[i], nullptr);
  }
  // The signal is blocked while its handler runs, so this one stays pending until the return.
  raise(signal);
}

// ---- Outside the handler -------------------------------------------------------------------

void RememberLogLine(LogLevel level, std::string_view line) {
  const uint32_t next = g_handoff.nextLine.load();
  char* slot = g_handoff.lines[next % kLogLines];
  const std::string text = fmt::format("[{}] {}", LogLevelName(level), line);
  // Cut to 255 bytes, so that a slot's last byte stays '\0' and the handler never reads past it,
  // even halfway through a copy.
  const size_t length = std::min(text.size(), kLineBytes - 1);
  for (size_t i = 0; i < length; ++i) {
    slot[i] = text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
  }
  slot[length] = '\0';
  g_handoff.nextLine.store(next + 1);
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A shorter file is cut back to gcount(), a missing one to an empty string.
  std::string text(kLargestReport, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// "SIGSEGV" from the report's signal line, or "an unknown signal".
std::string SignalOf(const std::string& report) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t open = line.find('(');
    const size_t close = line.find(')');
    // For "signal: 11 (SIGSEGV)", open is 11 and close 19, so 7 characters are taken from 12 on.
    if (line.starts_with("signal: ") && open != std::string::npos && close > open) {
      return line.substr(open + 1, close - open - 1);
    }
  }
  return "an unknown signal";
}

bool Writable(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return false;
  const auto probe = directory / fmt::format(".probe-{}", getpid());
  const bool written = static_cast<bool>(std::ofstream(probe) << "probe\n");
  std::filesystem::remove(probe, error);
  return written;
}

}  // namespace

CrashReporter::CrashReporter(Engine& engine, AnalyticsJournal& journal, Options options)
    : _engine(engine), _journal(journal), _options(std::move(options)) {
  UseAlternateStackOnThisThread();
  // The sink reaches only the static ring, which outlives every engine and logger.
  engine.Log().AddSink(&RememberLogLine);
  FindEarlierReports();
  // The observer below hears only of changes, so the present setting is read here.
  _allowed = journal.IsEnabled();
  _consent = journal.EnabledChanged().Observe([this](bool enabled) {
    _allowed = enabled;
    UpdateWriting();
  });
}

CrashReporter::~CrashReporter() {
  // Waits for a running check, its continuation included: destroying a joinable thread would end
  // the process.
  if (_check.joinable()) _check.join();
  std::lock_guard lock(g_armLock);
  // If a later reporter has taken over, its handlers and switch must stay.
  if (g_handoff.owner.load() != this) return;
  g_handoff.writing = false;
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &g_handoff.previous[i], nullptr);
  }
  g_handoff.installed = false;
  g_handoff.owner = nullptr;
}

void CrashReporter::FindEarlierReports() {
  std::error_code error;
  std::vector<std::filesystem::path> found;
  // A missing directory sets `error` and the loop runs no times. Paths are gathered first because
  // the renames below change the directory.
  for (const auto& entry : std::filesystem::directory_iterator(_options.directory, error)) {
    if (entry.path().extension() == ".new") found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  for (const std::filesystem::path& report : found) {
    std::filesystem::path kept = report;
    kept.replace_extension(".txt");
    // The new extension keeps the next start from reporting it again; if the rename fails, the
    // report is read under its old name and found again next time.
    std::filesystem::rename(report, kept, error);
    if (error) kept = report;
    const std::string text = ReadText(kept);
    const std::string signal = SignalOf(text);
    _engine.Log().Warning("the last run crashed ({}); its report is kept in {}", signal,
                          kept.string());
    _journal.Write({{"event", "crash"},
                    {"signal", signal},
                    {"file", kept.filename().string()},
                    {"report", text}});
  }
}

void CrashReporter::CheckDependencies(std::function<void(DependencyStatus)> continuation) {
  // Assigning to a thread that is still joinable would end the process.
  if (_check.joinable()) _check.join();
  auto check = [directory = _options.directory, continuation = std::move(continuation)] {
    const DependencyStatus status =
        Writable(directory) ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    if (continuation) continuation(status);
  };
  // Without worker threads the continuation runs before this call returns; otherwise it runs on
  // the check's own thread.
  if constexpr (!kWorkerThreads) {
    check();
    return;
  }
  _check = std::thread(std::move(check));
}

void CrashReporter::SetCollectionEnabled(bool enabled) {
  _collection = enabled;
  UpdateWriting();
}

void CrashReporter::UpdateWriting() {
  std::lock_guard lock(g_armLock);
  // A reporter that is not the owner keeps its settings in its fields until it arms.
  if (g_handoff.owner.load() == this) g_handoff.writing = _collection && _allowed;
}

bool CrashReporter::DefaultInstance() {
  if (_ready) return true;
  // Named on arming, not at the crash, as the handler cannot format. FindEarlierReports() looks
  // for the .new extension.
  const std::string file =
      (_options.directory / fmt::format("crash-{}-{}.new", std::time(nullptr), getpid())).string();
  // The terminator is copied too, so 4095 bytes is the longest path that fits.
  if (file.size() >= kPathBytes) return false;
  {
    std::lock_guard lock(g_armLock);
    std::copy_n(file.c_str(), file.size() + 1, g_handoff.file);
    const size_t buildLength = std::min(_options.build.size(), kLineBytes - 1);
    std::copy_n(_options.build.c_str(), buildLength, g_handoff.build);
    g_handoff.build[buildLength] = '\0';
    LoadUnwinder();
    g_handoff.owner = this;
    // Handlers already installed by another reporter are kept: saving them as `previous` would
    // make OnFatalSignal hand the signal on to itself.
    if (!g_handoff.installed) {
      struct sigaction action {};
      action.sa_sigaction = &OnFatalSignal;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
      for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        sigaction(kFatalSignals[i], &action, &g_handoff.previous[i]);
      }
      g_handoff.installed = true;
    }
  }
  _ready = true;
  // Comes after the block above has released g_armLock, which UpdateWriting() locks itself.
  UpdateWriting();
  return true;
}

}  // namespace hoopcraft::platform
