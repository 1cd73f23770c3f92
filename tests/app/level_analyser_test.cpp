/*
 * Tests the analysis that has bots play levels many times and reports how often they win at each
 * skill. The runs use a cut-down copy of the built-in content, passed directly to
 * LevelAnalyser::Run or written to a file for the executable. Flagging is tested apart, on figures
 * made up by hand, so its limits don't depend on play. The last two tests go through the command
 * line and check its output, its files and its complaints about bad flags.
 */
#include "app/level_analyser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/hoopcraft_process.h"
#include "app/win_rate_plot.h"
#include "scenes/content_loader.h"
#include "scenes/default_content.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using ::testing::HasSubstr;
using testing::RunHoopcraft;

// The first court's first two levels and nothing else: an analysis small enough for a test.
nlohmann::json TinyContentJson() {
  nlohmann::json content = nlohmann::json::parse(DefaultContentJson());
  // Both erases start past the part to keep, so the built-in content needs at least one court,
  // with two levels or more.
  content["courts"].erase(content["courts"].begin() + 1, content["courts"].end());
  auto& levels = content["courts"][0]["levels"];
  levels.erase(levels.begin() + 2, levels.end());
  return content;
}

LevelAnalyser::Options TinyAnalysis(int jobs, uint64_t seed) {
  const ContentLoader::Result loaded = ContentLoader::Parse(TinyContentJson().dump());
  EXPECT_TRUE(loaded.Ok()) << (loaded.faults.empty() ? "" : loaded.faults.front());
  LevelAnalyser::Options options;
  options.content = loaded.content;
  options.skills = {0.85f, 0.3f};
  options.runs = 20;
  options.jobs = jobs;
  options.seed = seed;
  return options;
}

// Binary mode gives back the PNG's bytes without line-end translation. A file that can't be opened
// reads as empty, so the checks on its content fail.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each run's seeds follow from the run alone, so the workers' share of the runs changes
// nothing; and every run is counted once, its throws each in one place.
TEST(LevelAnalyserTest, TheSameSeedGivesTheSameFiguresOnOneAndOnFourWorkers) {
  // Starts below zero so that a first report of 0 runs done passes the check. The callback writes
  // it without a lock and is given to the one-worker run alone.
  int64_t lastDone = -1;
  const LevelAnalyser::Result one =
      LevelAnalyser::Run(TinyAnalysis(1, 7), [&lastDone](int64_t done, int64_t total) {
        EXPECT_EQ(total, 2 * 2 * 20);
        EXPECT_GE(done, lastDone);
        lastDone = done;
      });
  EXPECT_EQ(lastDone, 80);
  const LevelAnalyser::Result four = LevelAnalyser::Run(TinyAnalysis(4, 7));
  ASSERT_EQ(one.levels.size(), 2u);
  EXPECT_EQ(one.levels, four.levels);
  EXPECT_EQ(LevelAnalyser::Table(one), LevelAnalyser::Table(four));
  for (const LevelAnalyser::Level& level : one.levels) {
    ASSERT_EQ(level.bySkill.size(), 2u);
    for (const LevelAnalyser::Figures& figures : level.bySkill) {
      EXPECT_EQ(figures.runs, 20);
      EXPECT_LE(figures.wins, figures.runs);
      // A win takes at least as many throws as baskets asked for: with 3 required, 10 wins need 30
      // throws or more.
      EXPECT_GE(figures.throws, static_cast<int64_t>(level.requiredBaskets) * figures.wins);
      EXPECT_LE(figures.misses, figures.throws);
    }
    EXPECT_GT(level.bySkill[0].WinRate(), level.bySkill[1].WinRate())
        << "the better bot wins more often";
  }
}

TEST(LevelAnalyserTest, FlagsLevelsTooHardOrTooEasyAtTheUsualSkill) {
  LevelAnalyser::Result result;
  result.skills = {0.5f, LevelAnalyser::kFlagSkill};
  // The figures go at index 1 because kFlagSkill is second in result.skills; the two lists run in
  // parallel.
  const auto LevelWith = [](int wins, int runs) {
    LevelAnalyser::Level level;
    level.bySkill.resize(2);
    level.bySkill[1].wins = wins;
    level.bySkill[1].runs = runs;
    return level;
  };
  // The cases sit on both sides of each limit: 39 of 200 is 19.5% and too hard, 40 is 20% and
  // passes; 198 is 99% and passes, 199 is 99.5% and too easy.
  const struct {
    int wins;
    int runs;
    const char* flag;
  } cases[] = {{0, 200, "too hard"}, {39, 200, "too hard"},  {40, 200, ""},
               {198, 200, ""},       {199, 200, "too easy"}, {200, 200, "too easy"}};
  for (const auto& each : cases) {
    EXPECT_EQ(LevelAnalyser::Flag(result, LevelWith(each.wins, each.runs)), each.flag)
        << each.wins << " of " << each.runs;
  }
  // kFlagSkill is no longer in the list, so even 0 wins of 200 give no flag.
  result.skills = {0.5f, 0.9f};
  EXPECT_EQ(LevelAnalyser::Flag(result, LevelWith(0, 200)), "") << "no figures at 0.85";
}

// Through the executable: the table on stdout, a progress bar on stderr, the CSV and the PNG.
TEST(LevelAnalyserTest, TheCommandPrintsTheTableAndWritesTheCsvAndThePlot) {
  testing::TempDir dir;
  const std::filesystem::path content = dir.Path() / "tiny.json";
  std::ofstream(content) << TinyContentJson().dump();
  const std::filesystem::path out = dir.Path() / "out";
  // 2 levels at 2 skills with 5 runs each make the 20 runs expected on the progress bar.
  const auto result =
      RunHoopcraft({"analyse", "--content", content.string(), "--runs", "5", "--jobs", "2",
                    "--skill", "0.85", "--skill", "1", "--seed", "3", "--out", out.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("Schoolyard (court 1)"));
  EXPECT_THAT(result.err, HasSubstr("] 20/20 runs"));
  const std::string csv = ReadAll(out / "analysis.csv");
  std::istringstream lines(csv);
  std::string header;
  std::getline(lines, header);
  EXPECT_THAT(header, HasSubstr("court,court_name,level,required_baskets,misses_allowed,skill"));
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_THAT(line, ::testing::StartsWith("1,\"Schoolyard\","));
    ++rows;
  }
  EXPECT_EQ(rows, 4) << "two levels at two skills";
  // The first eight bytes of a PNG are its fixed signature; the picture itself isn't compared.
  EXPECT_EQ(ReadAll(out / "analysis.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(LevelAnalyserTest, BadFlagsSayWhatIsWrongAndExitWithStatus2) {
  const struct {
    std::vector<std::string> args;
    // Looked for anywhere in the error output. The seed case shows that -1 is refused, not wrapped
    // round to a huge unsigned number.
    std::string problem;
  } cases[] = {
      {{"--runs", "0"}, "--runs: \"0\" is not a number of runs (1 to 100000)"},
      {{"--jobs", "x"}, "--jobs: \"x\" is not a number of workers (1 to 256)"},
      {{"--skill", "1.5"}, "--skill: \"1.5\" is not a skill (a number from 0 to 1)"},
      {{"--mode", "kick"}, "--mode: \"kick\" is not a play mode (swipe or tap)"},
      {{"--seed", "-1"}, "--seed: \"-1\" is not a seed"},
  };
  for (const auto& each : cases) {
    std::vector<std::string> args{"analyse"};
    args.insert(args.end(), each.args.begin(), each.args.end());
    const auto result = RunHoopcraft(args);
    EXPECT_EQ(result.status, 2) << each.problem;
    EXPECT_THAT(result.err, HasSubstr(each.problem));
  }
}

}  // namespace
}  // namespace hoopcraft
