/*
 * Runs the real executable in automation mode, feeds it one JSON command a line on standard input
 * and parses each line of its output as one answer. The first answer is the ready line, so the
 * answer to command i (from 0) stands at index i + 1. Together the tests cover progress kept
 * between two runs over one data directory, recovery after malformed input, and output that
 * repeats byte for byte.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/hoopcraft_process.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunHoopcraft;

// The status starts at -1, so a session that was never filled in can't pass for a clean exit.
struct Session {
  int status = -1;
  std::vector<json> answers;  // the ready line first
  std::string out;
  std::string err;
};

// One automation run of the executable over these commands.
Session Automate(const std::filesystem::path& data, const std::vector<json>& commands,
                 std::vector<std::string> extraArgs = {}) {
  // dump() without an indent writes no line breaks, so each command takes exactly one input line.
  std::string input;
  for (const json& command : commands) input += command.dump() + "\n";
  std::vector<std::string> args = {"--headless", "--automation", "--data-dir", data.string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  const auto result = RunHoopcraft(args, {}, input);
  Session session{result.status, {}, result.out, result.err};
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    // Anything on stdout that is not an answer fails the parse and the test.
    session.answers.push_back(json::parse(line));
  }
  return session;
}

// Takes fields by value and adds the name to that copy, so Cmd("quit") becomes {"cmd":"quit"}.
json Cmd(std::string name, json fields = json::object()) {
  fields["cmd"] = std::move(name);
  return fields;
}

// Plays by raising the game's event channels instead of throwing a ball, so the result doesn't
// depend on aim. It holds 2 + 3 × 4 + 6 = 20 commands; the end-to-end test counts back from the
// last ones, so a change at the tail shifts its indices.
std::vector<json> PlayFirstLevel() {
  std::vector<json> script = {
      Cmd("frames", {{"n", 10}}),
      Cmd("set", {{"asset", "gameState"}, {"value", "GameStarted"}}),
  };
  // The first level asks for 3 baskets.
  for (int i = 0; i < 3; ++i) {
    script.push_back(Cmd("raise", {{"asset", "onShoot"}}));
    script.push_back(Cmd("seconds", {{"s", 1}}));
    script.push_back(Cmd("raise", {{"asset", "onScoredTheShot"}}));
    script.push_back(Cmd("seconds", {{"s", 1}}));
  }
  script.push_back(Cmd("get", {{"asset", "gameState"}}));
  script.push_back(Cmd("raise", {{"asset", "onNextLevelButtonClicked"}}));
  script.push_back(Cmd("frames", {{"n", 2}}));
  script.push_back(Cmd("get", {{"asset", "gameState"}}));
  script.push_back(Cmd("store", {{"key", "CurrentZoneLevel"}}));
  script.push_back(Cmd("quit"));
  return script;
}

TEST(AutomationEndToEndTest, AScriptPlaysALevelToTheNextAndTheNextRunFindsTheProgressSaved) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  const std::vector<json> script = PlayFirstLevel();
  const Session played = Automate(data, script);
  ASSERT_EQ(played.status, 0) << played.err;
  ASSERT_EQ(played.answers.size(), script.size() + 1) << played.out;
  EXPECT_EQ(played.answers[0], json({{"ok", true}, {"ready", true}, {"version", "0.1.0"}}));
  for (const json& answer : played.answers) EXPECT_EQ(answer["ok"], true) << answer.dump();
  // With 21 answers, end - 6 is index 15, the answer to the first get after the baskets. end - 3
  // is the get after the next-level click, end - 2 is the store, and the last one answers quit.
  const size_t end = played.answers.size();
  EXPECT_EQ(played.answers[end - 6]["value"], "GameComplete");
  EXPECT_EQ(played.answers[end - 3]["value"], "Init");
  EXPECT_EQ(played.answers[end - 2]["value"], 2);

  // The same data directory is used again, so both values can only come from what the first run
  // saved. The count of 3 matches its three onShoot events.
  const Session resumed = Automate(data, {Cmd("get", {{"asset", "currentZoneLevel"}}),
                                          Cmd("store", {{"key", "AllTimeArcadeShootCount"}})});
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  ASSERT_EQ(resumed.answers.size(), 3u) << "end of input ends the run";
  EXPECT_EQ(resumed.answers[1]["value"], 2);
  EXPECT_EQ(resumed.answers[2]["value"], 3);
}

TEST(AutomationEndToEndTest, MalformedLinesAnswerErrorsAndTheRunEndsCleanlyAtTheEndOfInput) {
  testing::TempDir dir;
  const auto result =
      RunHoopcraft({"--headless", "--automation", "--data-dir", (dir.Path() / "data").string()}, {},
                   "not json\n{\"cmd\":\"frames\",\"n\":\"many\"}\n{\"cmd\":\"frames\",\"n\":4}\n");
  ASSERT_EQ(result.status, 0) << result.err;
  std::istringstream lines(result.out);
  std::vector<json> answers;
  for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
  ASSERT_EQ(answers.size(), 4u) << result.out;
  EXPECT_EQ(answers[1]["ok"], false);
  EXPECT_EQ(answers[2]["ok"], false);
  // The time is copied from the answer itself, so any value passes, while other keys would not.
  // Frame 4 also shows that the two refused lines ran no frames.
  EXPECT_EQ(answers[3], json({{"ok", true}, {"frame", 4}, {"time", answers[3]["time"]}}));
}

TEST(AutomationEndToEndTest, TwoRunsWithTheSameSeedAndCommandsWriteTheSameBytes) {
  std::vector<json> script = {
      Cmd("clock", {{"now", 1'700'000'000}}),
      Cmd("frames", {{"n", 5}}),
      Cmd("set", {{"asset", "gameState"}, {"value", "GameStarted"}}),
      Cmd("swipe", {{"from", {0.5, 0.1}}, {"to", {0.5, 0.6}}}),
      Cmd("raise", {{"asset", "onShoot"}}),
      Cmd("raise", {{"asset", "onMissedTheShot"}}),
      Cmd("seconds", {{"s", 1.5}}),
      Cmd("tree", {{"depth", 3}}),
      Cmd("object", {{"path", "Game/Courts/Court1"}}),
      Cmd("get", {{"asset", "currentGameShootPercentage"}}),
      Cmd("events"),
  };
  auto run = [&script](const std::filesystem::path& data) {
    // A log file that cannot be opened puts the data directory's path into the recorded lines.
    std::filesystem::create_directories(data / "hoopcraft.log");
    return Automate(data, script, {"--seed", "7"});
  };
  testing::TempDir first;
  testing::TempDir second;
  const Session one = run(first.Path() / "data");
  const Session two = run(second.Path() / "data");
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(one.answers.size(), script.size() + 1);
  // The two data directories have different paths, so equal output also needs the real path to be
  // replaced by <data-dir>.
  EXPECT_EQ(one.out, two.out);
  EXPECT_THAT(one.out, HasSubstr("cannot open the log file <data-dir>/hoopcraft.log"));
  EXPECT_THAT(one.out, Not(HasSubstr(first.Path().string())));
  EXPECT_THAT(one.err, HasSubstr(first.Path().string())) << "the log itself keeps the real path";
}

}  // namespace
}  // namespace hoopcraft
