/*
 * Kills a saving process at random moments and checks that each save it reported as written is
 * still in the file. In each round a forked child saves numbers and reports each through a pipe
 * once it is on disk; the parent collects them, sends SIGKILL, drains the pipe and reopens the
 * store. The rounds of a test share one file, so later ones start from a store that was killed
 * before.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

#include "platform/storage/persistent_store.h"
#include "platform/storage/store_test_support.h"

namespace hoopcraft::platform {

// Names the mode in test listings (found by argument-dependent lookup, hence outside the
// anonymous namespace).
void PrintTo(StoreSync sync, std::ostream* out) {
  *out << (sync == StoreSync::Full ? "written by the caller" : "written by the store's thread");
}

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using testing::StoreTest;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRounds = 4;
// Keeps each round's counter above the previous round's while a round makes fewer than a million
// saves: number 37 of round 2 is stored as 2000037.
constexpr int64_t kRoundStride = 1'000'000;

std::string Key(int round, int32_t number) {
  return fmt::format("r{}-{}", round, number);
}

// The game process of one round: saves numbered values, each under its own key and as the
// latest counter, and reports a number through the pipe only once both saves are written.
[[noreturn]] void SaveUntilKilled(const fs::path& file, StoreSync sync, int round, int reportFd) {
  // If the test process dies, the kernel kills this child too, so it does not go on saving alone.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  Logger log;
  log.SetStderrEnabled(false);
  auto store = PersistentStore::Open(file, log, StoreOptions{sync});
  // Far beyond the longest kill delay of 120 ms, this stops a child that is never killed; ending
  // that way fails the parent's check for SIGKILL.
  Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
  for (int32_t number = 0; Clock::now() < giveUp; ++number) {
    store->SaveInt(Key(round, number), number);
    store->SaveInt64("latest", round * kRoundStride + number);
    store->WaitForDisk();
    if (::write(reportFd, &number, sizeof number) != sizeof number) break;
  }
  _exit(0);
}

// Collects the numbers reported until `until` (or, with no deadline, until the pipe closes).
void Collect(int fd, std::string& pending, std::vector<int32_t>& numbers,
             std::optional<Clock::time_point> until) {
  char buffer[4096];
  for (;;) {
    int timeout = -1;
    if (until) {
      auto left = std::chrono::duration_cast<milliseconds>(*until - Clock::now()).count();
      if (left <= 0) break;
      timeout = static_cast<int>(left);
    }
    pollfd poller{fd, POLLIN, 0};
    if (::poll(&poller, 1, timeout) <= 0) continue;
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    pending.append(buffer, static_cast<size_t>(got));
    // A read may end inside a number, so only whole ones are taken; leftover bytes stay in
    // pending, which RunAndKill passes to its second call.
    for (; pending.size() >= sizeof(int32_t); pending.erase(0, sizeof(int32_t))) {
      int32_t number = 0;
      std::memcpy(&number, pending.data(), sizeof number);
      numbers.push_back(number);
    }
  }
}

class StoreCrashTest : public StoreTest, public ::testing::WithParamInterface<StoreSync> {
 protected:
  // Runs one round: the child saves, is killed after `delay`; returns what it reported.
  std::vector<int32_t> RunAndKill(int round, milliseconds delay) {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      SaveUntilKilled(dir / "save.db", GetParam(), round, fds[1]);
    }
    ::close(fds[1]);
    std::string pending;
    std::vector<int32_t> numbers;
    Collect(fds[0], pending, numbers, Clock::now() + delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving process ended before it was killed";
    // Numbers written just before the kill are still in the pipe, and they belong to the saves
    // closest to the crash. Both write ends are closed by now, so reading stops at end of file.
    Collect(fds[0], pending, numbers, std::nullopt);
    ::close(fds[0]);
    return numbers;
  }
};

TEST_P(StoreCrashTest, EverySaveWrittenSurvivesAKillOfTheGameProcess) {
  unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(2, 120);
  size_t checked = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    std::vector<int32_t> reported = RunAndKill(round, milliseconds(delayMs(rng)));

    lines.clear();
    auto store = PersistentStore::Open(dir / "save.db", log, StoreOptions{GetParam()});
    EXPECT_THAT(Complaints(), IsEmpty()) << "the killed store must open cleanly";
    EXPECT_FALSE(store->SetAsidePath());
    EXPECT_TRUE(store->IsPersistent());
    std::vector<int32_t> lost;
    for (int32_t number : reported)
      if (store->LoadInt(Key(round, number), -1) != number) lost.push_back(number);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(lost.empty()) << lost.size() << " of the " << reported.size()
                              << " saves reported as written are missing, the first "
                              << lost.front();
    if (!reported.empty()) {
      // The child may have saved one more number without reporting it: after 37 in round 2, a
      // counter of 2000038 is valid too.
      EXPECT_GE(store->LoadInt64("latest", -1), round * kRoundStride + reported.back());
    }
    checked += reported.size();
  }
  // One round may be killed before its first report, so the count is taken over all rounds.
  EXPECT_GT(checked, 0u) << "no save returned before any kill";
}

INSTANTIATE_TEST_SUITE_P(BothSyncModes, StoreCrashTest,
                         ::testing::Values(StoreSync::Background, StoreSync::Full),
                         [](const ::testing::TestParamInfo<StoreSync>& mode) {
                           // Test names cannot contain spaces, so the wording of PrintTo would not
                           // do here.
                           return mode.param == StoreSync::Full ? "Full" : "Background";
                         });

}  // namespace
}  // namespace hoopcraft::platform
