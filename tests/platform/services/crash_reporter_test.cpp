/*
 * Crashes forked child processes on purpose, then opens the same data directory in the parent as
 * the next run of the game would. A crashed child leaves a report ending in .new; building another
 * Launch over that directory keeps it as .txt, writes one log line and journals one analytics
 * event, and a third Launch has nothing left to tell. The directory is the only state that passes
 * from run to run. Two further tests cover a player who has turned analytics off and a crash
 * directory that cannot be created.
 */
#include "platform/services/crash_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/analytics_journal.h"
#include "platform/storage/preference_store.h"
#include "support/temp_dir.h"

namespace hoopcraft::platform {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

// One launch of the game with its crash reporter, in a data directory that outlives it.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& dataDir) {
    engine.Log().SetStderrEnabled(false);
    engine.SetService(PreferenceStore::Open(dataDir / "prefs.db", engine.Log()));
    // The engine owns both services and the pointers only borrow them. The journal comes first
    // because the reporter is built with a reference to it.
    journal = &engine.SetService(
        std::make_unique<AnalyticsJournal>(engine, AnalyticsJournal::Options{dataDir, {}, {}}));
    reporter = &engine.SetService(std::make_unique<CrashReporter>(
        engine, *journal, CrashReporter::Options{dataDir / "crashes", "hoopcraft test build"}));
  }

  // As the game starts it: the check on the worker, then collection and the default instance.
  void MakeReady() {
    // -1 stands for "no answer yet", which relies on the DependencyStatus values not being
    // negative. The callback holds this local by reference, so the function must not return before
    // the callback has stored its result.
    std::atomic<int> status{-1};
    reporter->CheckDependencies([this, &status](DependencyStatus result) {
      reporter->SetCollectionEnabled(true);
      // With any other status no default instance is made, and MakeReady still returns. Storing
      // the status comes last, so the waiting thread goes on only once collection and the instance
      // are set up.
      if (result == DependencyStatus::Available) reporter->DefaultInstance();
      status = static_cast<int>(result);
    });
    while (status < 0) std::this_thread::yield();
  }

  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const auto* event : engine.Events().OfKind("log")) {
      lines.push_back((*event->fields)["line"].get<std::string>());
    }
    return lines;
  }

  Engine engine;
  AnalyticsJournal* journal = nullptr;
  CrashReporter* reporter = nullptr;
};

// A child that crashes on purpose: it ends by a signal, or (under AddressSanitizer, whose
// handler takes the signal on after ours) with an error status.
bool Crashed(int status) {
  // A child killed by SIGSEGV passes through the first half and one that exits with status 1
  // through the second; a clean exit with 0 is no crash. WEXITSTATUS has a meaning only after
  // WIFEXITED, hence the order.
  return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

std::vector<std::filesystem::path> Reports(const std::filesystem::path& dir,
                                           const std::string& extension) {
  std::vector<std::filesystem::path> found;
  // With an error code the iterator does not throw on a directory that is missing: it starts at
  // its end and the list comes back empty. The tests that expect no report rely on this.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
    if (entry.path().extension() == extension) found.push_back(entry.path());
  }
  return found;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  // A file that cannot be opened gives an empty string here, so the text checks on the report
  // would fail rather than this helper.
  text << in.rdbuf();
  return text.str();
}

class CrashReporterTest : public ::testing::Test {
 protected:
  // The child is a fork, so that it writes into this test's own temporary directory.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
  testing::TempDir dir;
};

TEST_F(CrashReporterTest, AProcessThatCrashesLeavesAReportThatTheNextStartFindsAndKeeps) {
  // Each name serves twice: as the trace label and as the signal name expected in the report, the
  // log line and the event.
  const struct {
    const char* name;
    void (*crash)();
  } cases[] = {
      {"SIGSEGV", [] { std::raise(SIGSEGV); }},
      {"SIGABRT", [] { std::abort(); }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // A directory for each signal, so that the counts of one below cannot include the report of
    // the case before.
    testing::TempDir data;
    // The block runs in the child only, so the parent's memory sees none of it and the files are
    // the only result. The empty pattern accepts whatever the child prints to stderr.
    EXPECT_EXIT(
        {
          Launch child(data.Path());
          child.MakeReady();
          child.engine.Log().Info("the ball left the court");
          each.crash();
        },
        Crashed, "");
    const auto written = Reports(data.Path() / "crashes", ".new");
    ASSERT_THAT(written, SizeIs(1));
    const std::string report = ReadAll(written[0]);
    EXPECT_THAT(report, HasSubstr(std::string("(") + each.name + ")"));
    EXPECT_THAT(report, HasSubstr("build: hoopcraft test build"));
    EXPECT_THAT(report, HasSubstr("backtrace:\n"));
    EXPECT_THAT(report, HasSubstr("last log lines:\n"));
    EXPECT_THAT(report, HasSubstr("[info] the ball left the court"));

    // The constructor alone picks the report up; MakeReady is not called for this run.
    Launch next(data.Path());
    const auto kept = Reports(data.Path() / "crashes", ".txt");
    ASSERT_THAT(kept, SizeIs(1));
    EXPECT_TRUE(Reports(data.Path() / "crashes", ".new").empty());
    // Keeping a report changes its extension but not a byte of its text, which also travels whole
    // in the event below.
    EXPECT_EQ(ReadAll(kept[0]), report);
    EXPECT_THAT(next.LogLines(),
                ::testing::ElementsAre(std::string("the last run crashed (") + each.name +
                                       "); its report is kept in " + kept[0].string()));
    const auto events = next.engine.Events().OfKind("analytics");
    ASSERT_THAT(events, SizeIs(1)) << "kept in the journal, for the upload";
    EXPECT_EQ((*events[0]->fields)["event"], "crash");
    EXPECT_EQ((*events[0]->fields)["signal"], each.name);
    EXPECT_EQ((*events[0]->fields)["report"], report);

    Launch after(data.Path());
    EXPECT_TRUE(after.LogLines().empty()) << "found once";
  }
}

// Analytics is turned off before MakeReady, which itself calls SetCollectionEnabled(true): that
// call must not bring reports back. The child still has to die of its signal, so a handler that
// swallowed it would fail the test too.
TEST_F(CrashReporterTest, WithAnalyticsTurnedOffACrashWritesNothing) {
  EXPECT_EXIT(
      {
        Launch child(dir.Path());
        child.journal->SetEnabled(false);
        child.MakeReady();
        std::raise(SIGSEGV);
      },
      Crashed, "");
  EXPECT_TRUE(Reports(dir.Path() / "crashes", ".new").empty());
}

TEST_F(CrashReporterTest, AReporterThatCannotWriteItsDirectoryIsNeverReady) {
  // The temporary stream closes at the end of this statement, so the plain file is on disk before
  // the reporter wants a directory of that name.
  std::ofstream(dir.Path() / "crashes") << "a file where the directory should be";
  Launch launch(dir.Path());
  launch.MakeReady();
  EXPECT_FALSE(launch.reporter->IsReady());
}

}  // namespace
}  // namespace hoopcraft::platform
