// The game killed at random moments while the bot plays: after each kill the store opens
// cleanly and holds exactly the progress and totals of the last level end the bot printed (or,
// when the kill came between a level end's save and its line, of the one after it). Nothing a
// level end the game reported put on the disk is lost, and no save is torn in two.
//
// A few dozen kills here; `scripts/kill_test.sh` runs a few hundred against the release build.
// $HOOPCRAFT_KILLS sets the number of kills, $HOOPCRAFT_KILL_SEED the seed of the kill times.
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "core/constants/data_keys.h"
#include "platform/storage/persistent_store.h"
#include "scenes/content_loader.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Clock = std::chrono::steady_clock;
using Constants::DataKeys;

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// Short levels, so that a run of a few tenths of a second has level ends in it: streaks that a
// miss starts again (whose every basket must still count), single baskets, levels that a miss
// or two loses, and the next ball soon after each result.
Content QuickLevels() {
  ContentLoader::Result loaded = ContentLoader::BuiltIn();
  Content content = loaded.content;
  content.courts.resize(2);
  content.courts[0].levels = {{2, true, 0}, {1, false, 2}, {2, false, 1}};
  content.courts[1].levels = {{3, true, 3}, {2, false, 2}};
  content.shooter.waitBeforeNextShoot = 0.05f;
  return content;
}

// What the store holds that a level end changes.
struct Saved {
  int zone = 1;
  int level = 1;
  int shots = 0;
  int baskets = 0;

  bool operator==(const Saved&) const = default;
};

std::string Show(const Saved& saved) {
  return fmt::format("court {}, level {}, {} throws, {} baskets", saved.zone, saved.level,
                     saved.shots, saved.baskets);
}

// Reading the store the way the next game will: after whatever the kill left.
Saved ReadStore(const std::filesystem::path& file, std::vector<std::string>& complaints) {
  platform::Logger log;
  log.SetStderrEnabled(false);
  log.AddSink([&complaints](platform::LogLevel level, std::string_view line) {
    if (level >= platform::LogLevel::Warning) complaints.emplace_back(line);
  });
  auto store = platform::PersistentStore::Open(file, log);
  return {store->LoadInt(DataKeys::CurrentZone, 1), store->LoadInt(DataKeys::CurrentZoneLevel, 1),
          store->LoadInt(DataKeys::AllTimeArcadeShootCount, 0),
          store->LoadInt(DataKeys::AllTimeArcadeSuccessShootCount, 0)};
}

// The game process: plays with the bot until killed, printing the bot's lines into the pipe,
// one write a line.
[[noreturn]] void PlayUntilKilled(const Content& content, const std::filesystem::path& data,
                                  uint64_t seed, int out) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  GameApp game({content, data, seed, false, GameApp::EventRecording::Recent});
  game.Start();
  Bot::Options options;
  options.skill = 0.8f;  // misses now and then: lost levels and broken streaks
  options.levels = 1'000'000;
  options.thinkSeconds = 0.05;
  options.keepThrows = false;
  options.seed = seed;
  Bot bot(game.GetEngine(), options, [out](const std::string& line) {
    const std::string text = line + "\n";
    if (::write(out, text.data(), text.size()) < 0) _exit(3);
  });
  bot.Play();
  _exit(0);
}

// When the game is killed: `delay` after it has printed `lines` lines (counting the lines
// rather than the time keeps as many level ends before a kill on a slow or busy machine).
struct KillMoment {
  int lines;
  std::chrono::milliseconds delay;
};

// The lines the killed game printed.
std::vector<std::string> RunAndKill(const Content& content, const std::filesystem::path& data,
                                    uint64_t seed, KillMoment moment) {
  int fds[2];
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    PlayUntilKilled(content, data, seed, fds[1]);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[4096];
  auto drain = [&](std::optional<Clock::time_point> until) {
    for (;;) {
      int timeout = -1;
      if (until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(*until - Clock::now()).count();
        if (left <= 0) return;
        timeout = static_cast<int>(left);
      }
      pollfd poller{fds[0], POLLIN, 0};
      if (::poll(&poller, 1, timeout) <= 0) continue;
      const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
      if (got <= 0) return;
      text.append(buffer, static_cast<size_t>(got));
    }
  };
  auto printed = [&text] { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); };
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(30);
  while (printed() < moment.lines && Clock::now() < giveUp)
    drain(Clock::now() + std::chrono::milliseconds(2));
  drain(Clock::now() + moment.delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the game ended before it was killed (status " << status << ")";
  drain(std::nullopt);
  ::close(fds[0]);
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;  // a line cut off by the kill has no newline and is left out
}

// What the printed lines say the store must hold, and what the level in play had printed when
// the game was killed.
struct Expectation {
  Saved atLastLevelEnd;
  int levelEnds = 0;
  int shotsInPlay = 0;
  int basketsInPlay = 0;
};

class SaveKillTest : public ::testing::Test {
 protected:
  Saved NextLevel(Saved saved) const {
    const auto& levels = content.courts[static_cast<size_t>(saved.zone - 1)].levels;
    if (++saved.level > static_cast<int>(levels.size())) {
      saved.level = 1;
      saved.zone = saved.zone % static_cast<int>(content.courts.size()) + 1;
    }
    return saved;
  }
  int OverallLevel(const Saved& saved) const {
    int level = saved.level;
    for (int zone = 1; zone < saved.zone; ++zone)
      level += static_cast<int>(content.courts[static_cast<size_t>(zone - 1)].levels.size());
    return level;
  }

  Expectation Follow(Saved saved, const std::vector<std::string>& lines) const {
    static const std::regex throwLine(R"(level (\d+) throw \d+: .*: (scored|missed))");
    static const std::regex endLine(R"(level (\d+) (won|lost))");
    Expectation expected{saved};
    std::smatch match;
    for (const std::string& line : lines) {
      if (std::regex_match(line, match, throwLine)) {
        ++expected.shotsInPlay;
        expected.basketsInPlay += match[2] == "scored" ? 1 : 0;
      } else if (std::regex_match(line, match, endLine)) {
        EXPECT_EQ(std::stoi(match[1]), OverallLevel(expected.atLastLevelEnd)) << line;
        Saved& end = expected.atLastLevelEnd;
        end.shots += expected.shotsInPlay;
        end.baskets += expected.basketsInPlay;
        if (match[2] == "won") {
          const Saved next = NextLevel(end);
          end.zone = next.zone;
          end.level = next.level;
        }
        ++expected.levelEnds;
        expected.shotsInPlay = expected.basketsInPlay = 0;
      }
    }
    return expected;
  }

  // Empty when `found` is the state of the last level end printed, or of one more level end of
  // the level in play (its save came before the kill, its line did not).
  std::string Judge(const Saved& found, const Expectation& expected, bool& ahead) const {
    const Saved& end = expected.atLastLevelEnd;
    ahead = false;
    if (found == end) return {};
    const int shots = found.shots - end.shots;
    const int baskets = found.baskets - end.baskets;
    // The level's last throw may have ended it before its line came out.
    const bool throwsFit = shots == expected.shotsInPlay || shots == expected.shotsInPlay + 1;
    const bool basketsFit = baskets >= expected.basketsInPlay &&
                            baskets <= expected.basketsInPlay + (shots - expected.shotsInPlay);
    const Saved won = NextLevel(end);
    const bool progressFits = (found.zone == end.zone && found.level == end.level) ||
                              (found.zone == won.zone && found.level == won.level && baskets > 0);
    if (shots > 0 && throwsFit && basketsFit && progressFits) {
      ahead = true;
      return {};
    }
    return fmt::format(
        "the store holds {}, but the last level end printed left {} ({} throws, {} "
        "baskets of the next level printed since)",
        Show(found), Show(end), expected.shotsInPlay, expected.basketsInPlay);
  }

  Content content = QuickLevels();
};

TEST_F(SaveKillTest, NoKillLosesALevelEndTheBotPrintedNorTearsASave) {
  const int kills = FromEnvironment("HOOPCRAFT_KILLS", 24);
  const unsigned seed = static_cast<unsigned>(FromEnvironment("HOOPCRAFT_KILL_SEED", 19));
  std::mt19937 rng(seed);
  // One kill in six lands while the game starts (opening the store, the first frames); the
  // others a few lines into play, anywhere between one line and the next.
  std::uniform_int_distribution<int> startUpMs(0, 150);
  std::uniform_int_distribution<int> linesIn(1, 6);
  std::uniform_int_distribution<int> afterLineMs(0, 50);
  std::bernoulli_distribution whileStarting(1.0 / 6);
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  std::filesystem::create_directories(data);
  int levelEnds = 0;
  int ahead = 0;
  std::vector<std::string> complaints;
  Saved saved = ReadStore(data / "save.db", complaints);
  for (int kill = 0; kill < kills; ++kill) {
    const bool starting = whileStarting(rng);
    const KillMoment moment =
        starting ? KillMoment{0, std::chrono::milliseconds(startUpMs(rng))}
                 : KillMoment{linesIn(rng), std::chrono::milliseconds(afterLineMs(rng))};
    SCOPED_TRACE(fmt::format("kill {} {} ms after line {} (kill seed {})", kill,
                             moment.delay.count(), moment.lines, seed));
    const std::vector<std::string> lines =
        RunAndKill(content, data, static_cast<uint64_t>(kill) + 1, moment);
    const Expectation expected = Follow(saved, lines);

    complaints.clear();
    const Saved found = ReadStore(data / "save.db", complaints);
    EXPECT_THAT(complaints, ::testing::IsEmpty()) << "the killed store must open cleanly";
    bool wasAhead = false;
    const std::string problem = Judge(found, expected, wasAhead);
    ASSERT_EQ(problem, "") << ::testing::PrintToString(lines);
    levelEnds += expected.levelEnds;
    ahead += wasAhead ? 1 : 0;
    saved = found;
  }
  std::cout << fmt::format(
      "{} kills, {} level ends printed, {} kills between a level end's save and its line\n", kills,
      levelEnds, ahead);
  EXPECT_GE(levelEnds, kills / 3) << "too few level ends to prove anything";
}

}  // namespace
}  // namespace hoopcraft
