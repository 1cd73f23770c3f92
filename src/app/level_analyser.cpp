/*
 * Measures how hard each level is by letting the bot play it over and over, then turns the counts
 * into flags, a text table and CSV. Run pairs each level with each skill as a block and numbers
 * the runs of all blocks as one list of items. Forked workers play their share of the items and
 * write a RunRecord for each into a pipe of their own. The parent polls the pipes, adds each
 * record to its block's figures and reaps the workers. Nothing but the pipes joins the processes,
 * so the item number is what ties a record to its level and skill.
 */
#include "app/level_analyser.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "app/bot.h"
#include "app/game_app.h"
#include "app/level_start.h"
#include "core/constants/data_keys.h"
#include "platform/storage/store_snapshot.h"
#include "platform/storage/store_value_type.h"
#include "services/remote_config_manager.h"

namespace hoopcraft {

namespace {

using Outcome = PlayByPlay::Outcome;

// What a worker sends back for each run: fixed-size, so that a read never splits one.
struct RunRecord {
  // The parent divides this by the runs per block to find where the record belongs. It travels as
  // 32 bits, so item numbers must stay below 2^32.
  uint32_t item = 0;
  uint8_t won = 0;
  uint8_t unfinished = 0;
  uint16_t misses = 0;
  std::array<uint16_t, PlayByPlay::kOutcomes> outcomes{};
};

// One level at one skill.
struct Block {
  size_t level = 0;  // index into Result::levels
  size_t skill = 0;
};

platform::StoredValue Int32Value(int32_t value) {
  platform::StoredValue stored;
  stored.type = std::string(platform::StoreValueTypeName(platform::StoreValueType::Int32));
  stored.kind = platform::StoredValue::Kind::Integer;
  stored.integer = value;
  return stored;
}

// A player's save that has reached `level` of `court` and no further.
platform::StoreSnapshot SaveAt(int court, int level) {
  platform::StoreSnapshot save;
  save.persistent = false;
  save.values[Constants::DataKeys::CurrentZone] = Int32Value(court);
  save.values[Constants::DataKeys::CurrentZoneLevel] = Int32Value(level);
  return save;
}

// Folds level, skill and run into the analysis seed one after another. Court 2, level 7 goes in as
// 2007, so level numbers up to 999 keep courts from sharing a value. The skill goes in by its
// index, so reordering the skills changes the seeds.
uint64_t RunSeed(uint64_t seed, const LevelAnalyser::Level& level, size_t skill, int run) {
  uint64_t value = LevelStart::SeedFor(seed, level.court * 1000 + level.level);
  value = LevelStart::SeedFor(value, static_cast<int64_t>(skill));
  return LevelStart::SeedFor(value, run);
}

RunRecord PlayRun(const LevelAnalyser::Options& options, const LevelAnalyser::Level& level,
                  size_t skill, int run) {
  const uint64_t seed = RunSeed(options.seed, level, skill, run);
  GameApp::Options game;
  game.content = options.content;
  game.seed = seed;
  game.logToStderr = false;
  game.recording = GameApp::EventRecording::Recent;
  game.save = SaveAt(level.court, level.level);
  game.prefs = platform::StoreSnapshot{{}, false};
  game.keepReplays = false;
  game.fastForward = true;
  game.mode = options.mode;
  GameApp app(std::move(game), GameApp::Headless());
  app.Start();
  RunRecord record;
  // This must listen before the bot plays, or throws would go uncounted. It writes to `record` by
  // reference, so `record` is declared first and outlives it.
  PlayByPlay lines(app.GetEngine(), [&record](const PlayByPlay::Throw& shot) {
    uint16_t& count = record.outcomes[static_cast<size_t>(shot.outcome)];
    count = static_cast<uint16_t>(count + 1);
    if (!shot.scored) record.misses = static_cast<uint16_t>(record.misses + 1);
  });
  Bot::Options play;
  play.skill = options.skills[skill];
  play.levels = 1;
  play.seed = seed;
  play.keepThrows = false;
  play.throws = LevelAnalyser::kThrowCap;
  Bot bot(app.GetEngine(), play);
  const bool played = bot.Play();
  record.won = bot.Result().levelsWon > 0 ? 1 : 0;
  // Unfinished when the bot stalled, or when it stopped with nothing won or lost: 0 + 0 is 0, so
  // this becomes 1 even though Play returned true.
  record.unfinished = !played || bot.Result().levelsWon + bot.Result().levelsLost == 0 ? 1 : 0;
  return record;
}

// ---- Workers ---------------------------------------------------------------------------------

struct Work {
  std::vector<Block> blocks;
  int runs = 0;
  // Multiplied in 64 bits: 30000 blocks of 100000 runs make 3000000000 items, too many for an int.
  int64_t Items() const { return static_cast<int64_t>(blocks.size()) * runs; }
};

// Goes on where a short write stopped and tries again after a signal. Another failure ends the
// process with status 3, which Run counts as a failed worker, so call this in a worker only.
void WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ::_exit(3);
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

// In the worker process: every `jobs`-th item from `first`, each sent as it is played.
[[noreturn]] void Worker(const LevelAnalyser::Options& options, const LevelAnalyser::Result& result,
                         const Work& work, int first, int fd) {
  int status = 0;
  try {
    // With 4 jobs, the worker whose `first` is 1 plays items 1, 5, 9 and so on. Together the
    // workers cover each item once, and a slow level's runs are spread over them.
    for (int64_t item = first; item < work.Items(); item += options.jobs) {
      // With 200 runs a block, item 812 is run 12 of block 4.
      const Block& block = work.blocks[static_cast<size_t>(item / work.runs)];
      RunRecord record = PlayRun(options, result.levels[block.level], block.skill,
                                 static_cast<int>(item % work.runs));
      record.item = static_cast<uint32_t>(item);
      WriteAll(fd, &record, sizeof record);
    }
  } catch (const std::exception& error) {
    fmt::print(stderr, "hoopcraft analyse: worker {}: {}\n", first + 1, error.what());
    // The status tells the parent. Leaving by _exit below skips the exit handlers and stdio
    // buffers copied from the parent, which would otherwise be run or printed a second time.
    status = 4;
  }
  ::close(fd);
  ::_exit(status);
}

// Throws are summed from the outcomes, so the outcomes' shares add up to 1 whenever anything was
// thrown.
void Add(LevelAnalyser::Figures& figures, const RunRecord& record) {
  ++figures.runs;
  figures.wins += record.won;
  figures.unfinished += record.unfinished;
  figures.misses += record.misses;
  for (size_t i = 0; i < record.outcomes.size(); ++i) {
    figures.outcomes[i] += record.outcomes[i];
    figures.throws += record.outcomes[i];
  }
}

LevelAnalyser::Result Outline(const LevelAnalyser::Options& options) {
  LevelAnalyser::Result result;
  result.skills = options.skills;
  for (size_t c = 0; c < options.content.courts.size(); ++c) {
    const Content::Court& court = options.content.courts[c];
    result.courtNames.push_back(court.name);
    for (size_t l = 0; l < court.levels.size(); ++l) {
      LevelAnalyser::Level level;
      level.court = static_cast<int>(c + 1);
      level.level = static_cast<int>(l + 1);
      level.requiredBaskets = court.levels[l].requiredBasketCount;
      level.missesAllowed = court.levels[l].maxFailedBasketCount;
      // The slots must exist before records arrive, as Run indexes them by skill.
      level.bySkill.resize(options.skills.size());
      result.levels.push_back(std::move(level));
    }
  }
  return result;
}

}  // namespace

double LevelAnalyser::Figures::Share(PlayByPlay::Outcome outcome) const {
  return throws > 0 ? static_cast<double>(outcomes[static_cast<size_t>(outcome)]) / throws : 0;
}

LevelAnalyser::Result LevelAnalyser::Run(const Options& options, const Progress& progress) {
  // Zero runs would lead to a division by zero, zero jobs would start no worker, and no skills
  // would leave nothing to play.
  if (options.runs < 1 || options.jobs < 1 || options.skills.empty()) {
    throw std::invalid_argument("the analysis needs a run, a worker and a skill at least");
  }
  Result result = Outline(options);
  Work work;
  work.runs = options.runs;
  // With 2 skills, block 5 is level index 2 at skill index 1. Workers get this list through the
  // fork, so it is complete before the first one starts.
  for (size_t level = 0; level < result.levels.size(); ++level) {
    for (size_t skill = 0; skill < options.skills.size(); ++skill) {
      work.blocks.push_back({level, skill});
    }
  }
  const int64_t total = work.Items();
  struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
  };
  std::vector<Child> children;
  // No more workers than items: 8 jobs for 3 items start 3. Without levels no worker starts and
  // the bare outline is returned.
  for (int job = 0; job < options.jobs && job < total; ++job) {
    int fds[2];
    if (::pipe(fds) != 0)
      throw std::runtime_error(fmt::format("no pipe: {}", std::strerror(errno)));
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(fmt::format("no worker: {}", std::strerror(errno)));
    if (pid == 0) {
      ::close(fds[0]);
      // The fork copied the read ends of earlier workers' pipes. Left open here, they would keep
      // those workers from noticing that the parent had gone.
      for (const Child& other : children) ::close(other.fd);
      Worker(options, result, work, job, fds[1]);
    }
    ::close(fds[1]);
    // The parent's write end is closed by now, so later workers do not inherit it and the pipe
    // reports its end once this worker exits.
    children.push_back({pid, fds[0], {}});
  }

  int64_t done = 0;
  if (progress) progress(done, total);
  size_t open = children.size();
  while (open > 0) {
    std::vector<pollfd> polls;
    for (const Child& child : children) {
      if (child.fd >= 0) polls.push_back({child.fd, POLLIN, 0});
    }
    // Waits without a time limit. After an interrupting signal revents is still 0 for each pipe,
    // so the loop below skips them and polls again.
    if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
      throw std::runtime_error(fmt::format("waiting for the workers: {}", std::strerror(errno)));
    }
    for (Child& child : children) {
      if (child.fd < 0) continue;
      const auto polled = std::find_if(polls.begin(), polls.end(),
                                       [&](const pollfd& p) { return p.fd == child.fd; });
      if (polled == polls.end() || polled->revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(child.fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // End of file or a read error both retire the pipe. Records lost this way show up below, as
      // `done` falls short of `total`.
      if (got <= 0) {
        ::close(child.fd);
        child.fd = -1;
        --open;
        continue;
      }
      // A read may stop in the middle of a record. The tail stays in `pending` until the next read
      // completes it.
      child.pending.append(buffer, static_cast<size_t>(got));
      while (child.pending.size() >= sizeof(RunRecord)) {
        RunRecord record;
        std::memcpy(&record, child.pending.data(), sizeof record);
        child.pending.erase(0, sizeof record);
        const Block& block = work.blocks[record.item / static_cast<uint32_t>(work.runs)];
        Add(result.levels[block.level].bySkill[block.skill], record);
        ++done;
      }
      if (progress) progress(done, total);
    }
  }
  bool failed = false;
  for (const Child& child : children) {
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  // Both are checked: a worker may fail after sending all its records, or records may be missing
  // though the statuses look good.
  if (failed || done != total) {
    throw std::runtime_error(fmt::format("a worker failed: {} of {} runs came back", done, total));
  }
  return result;
}

// ---- Flags and tables --------------------------------------------------------------------------

std::string LevelAnalyser::Flag(const Result& result, const Level& level) {
  for (size_t skill = 0; skill < result.skills.size(); ++skill) {
    // Skills are floats, so they are matched within a tolerance rather than exactly.
    if (std::fabs(result.skills[skill] - kFlagSkill) > 1e-6f) continue;
    const double rate = level.bySkill[skill].WinRate();
    // The bounds themselves pass. Of 200 runs, 39 wins (0.195) are too hard and 40 (0.20) are not;
    // 199 (0.995) are too easy and 198 (0.99) are not.
    if (rate < kTooHard) return "too hard";
    if (rate > kTooEasy) return "too easy";
    return {};
  }
  return {};
}

namespace {

// The headings in Table and Csv list the outcomes in this order; change all three together.
constexpr Outcome kOutcomeOrder[] = {Outcome::Scored, Outcome::Rim,  Outcome::Backboard,
                                     Outcome::Short,  Outcome::Long, Outcome::Blocked};

std::string Percent(double share) {
  return fmt::format("{:.1f}%", share * 100);
}

}  // namespace

std::string LevelAnalyser::Table(const Result& result) {
  std::string text;
  for (size_t court = 0; court < result.courtNames.size(); ++court) {
    text += fmt::format("{}{} (court {})\n", court == 0 ? "" : "\n", result.courtNames[court],
                        court + 1);
    text += fmt::format(
        "{:>5} {:>7} {:>6} {:>5} {:>6} {:>6} {:>6} {:>6} {:>6} {:>6} {:>6} {:>6} "
        "{:>7}  {}\n",
        "level", "baskets", "misses", "skill", "won", "throws", "missed", "scored", "rim", "board",
        "short", "long", "blocked", "");
    for (const Level& level : result.levels) {
      if (level.court != static_cast<int>(court + 1)) continue;
      const std::string flag = Flag(result, level);
      for (size_t skill = 0; skill < result.skills.size(); ++skill) {
        const Figures& figures = level.bySkill[skill];
        // Only a level's first row carries its number, its limits and its flag, though the flag is
        // judged at kFlagSkill, which may be another row.
        const bool first = skill == 0;
        std::string row = fmt::format(
            "{:>5} {:>7} {:>6} {:>5.2f} {:>6} {:>6.1f} {:>6.1f}",
            first ? std::to_string(level.level) : "",
            first ? std::to_string(level.requiredBaskets) : "",
            first ? (level.missesAllowed > 0 ? std::to_string(level.missesAllowed) : "any") : "",
            result.skills[skill], Percent(figures.WinRate()), figures.MeanThrows(),
            figures.MeanMisses());
        for (const Outcome outcome : kOutcomeOrder) {
          // The width comes from the second argument, matching the heading's 7 for "blocked" and 6
          // for the others.
          row += fmt::format(" {:>{}}", Percent(figures.Share(outcome)),
                             outcome == Outcome::Blocked ? 7 : 6);
        }
        if (first && !flag.empty()) row += "  " + flag;
        if (figures.unfinished > 0) row += fmt::format("  ({} unfinished)", figures.unfinished);
        text += row + "\n";
      }
    }
  }
  return text;
}

std::string LevelAnalyser::Csv(const Result& result) {
  std::string text =
      "court,court_name,level,required_baskets,misses_allowed,skill,runs,wins,win_rate,"
      "mean_throws,mean_misses,scored,rim,backboard,short,long,blocked,unfinished,flag\n";
  for (const Level& level : result.levels) {
    const std::string flag = Flag(result, level);
    for (size_t skill = 0; skill < result.skills.size(); ++skill) {
      const Figures& figures = level.bySkill[skill];
      std::string name = result.courtNames[static_cast<size_t>(level.court - 1)];
      // A court's name is the content's: quoted, with its quotes doubled.
      std::string quoted = "\"";
      // A court named The "Cage" becomes "The ""Cage""", so commas and quotes in names do not
      // split the field.
      for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      quoted += "\"";
      text += fmt::format("{},{},{},{},{},{:.2f},{},{},{:.4f},{:.3f},{:.3f}", level.court, quoted,
                          level.level, level.requiredBaskets, level.missesAllowed,
                          result.skills[skill], figures.runs, figures.wins, figures.WinRate(),
                          figures.MeanThrows(), figures.MeanMisses());
      for (const Outcome outcome : kOutcomeOrder) {
        text += fmt::format(",{:.4f}", figures.Share(outcome));
      }
      text += fmt::format(",{},{}\n", figures.unfinished, flag);
    }
  }
  return text;
}

}  // namespace hoopcraft
