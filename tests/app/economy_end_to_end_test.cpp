/*
 * Plays whole sessions of the executable by feeding it JSON commands on standard input and reading
 * one JSON reply per output line. A test queues commands on a Script, labelling those whose
 * answers it needs, then Play runs them in a fresh process and returns a Run to look the answers
 * up in. Levels are won by raising the shot and score events, not by aiming throws. Playing a
 * second script on the same data directory shows what the first one saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/hoopcraft_process.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using nlohmann::json;
using testing::RunHoopcraft;

// A console session whose answers can be looked up by the label given to a command.
class Script {
 public:
  Script& Add(json command, const std::string& label = "") {
    // Stored before the push, so the size is the index the command is about to get. A label used
    // twice points to the later command.
    if (!label.empty()) _labels[label] = _commands.size();
    _commands.push_back(std::move(command));
    return *this;
  }
  Script& Cmd(std::string name, json fields = json::object(), const std::string& label = "") {
    fields["cmd"] = std::move(name);
    return Add(std::move(fields), label);
  }

  // Wins the current level as a referee would see it: `baskets` throws that score.
  Script& WinLevel(int baskets) {
    // The main menu must be showing, so a caller presses NextLevel between two levels.
    Cmd("click", {{"path", "UI/MainMenu/TapToPlay"}});
    Cmd("frames", {{"n", 2}});
    // A basket takes four commands and one second of game time, so WinLevel(3) queues 2 + 12 + 1 =
    // 15 commands; labels spare the tests from counting them.
    for (int i = 0; i < baskets; ++i) {
      Cmd("raise", {{"asset", "onShoot"}});
      Cmd("seconds", {{"s", 0.5}});
      Cmd("raise", {{"asset", "onScoredTheShot"}});
      Cmd("seconds", {{"s", 0.5}});
    }
    // The panel a second later, and the bar's count-up.
    return Cmd("seconds", {{"s", 1.6}});
  }

  struct Run {
    int status = -1;
    std::vector<json> answers;
    std::string err;
    std::map<std::string, size_t> labels;
    const json& operator[](const std::string& label) const {
      // One line of output comes before the first command's answer, hence the + 1: "start balance"
      // is command 1 and its answer is answers[2]. An unknown label or an answer that never came
      // throws std::out_of_range.
      return answers.at(labels.at(label) + 1);
    }
  };

  Run Play(const std::filesystem::path& data) const {
    std::string input;
    // dump() without an indent stays on one line and escapes newlines inside strings, so a line is
    // exactly one command.
    for (const json& command : _commands) input += command.dump() + "\n";
    const auto result =
        RunHoopcraft({"--headless", "--automation", "--data-dir", data.string()}, {}, input);
    Run run{result.status, {}, result.err, _labels};
    std::istringstream lines(result.out);
    // Output that isn't JSON makes parse throw, which fails the test.
    for (std::string line; std::getline(lines, line);) run.answers.push_back(json::parse(line));
    return run;
  }

 private:
  std::vector<json> _commands;
  std::map<std::string, size_t> _labels;
};

TEST(EconomyEndToEndTest, LevelsPayCoinsTheFullBarUnlocksTheNextBallAndBothSurviveARestart) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  Script first;
  first.Cmd("frames", {{"n", 5}})
      .Cmd("get", {{"asset", "coinCount"}}, "start balance")
      .Cmd("object", {{"path", "Economy/Coin"}}, "coin template")
      .Cmd("object", {{"path", "Game/Courts/Court2/Level2/Bomb1"}}, "a bomb")
      .WinLevel(3)
      .Cmd("object", {{"path", "UI/GameCompleteMenu/Title"}}, "title")
      .Cmd("object", {{"path", "UI/GameCompleteMenu/RewardProgress/Bar/Percent"}}, "bar")
      .Cmd("click", {{"path", "UI/GameCompleteMenu/NextLevel"}})
      .Cmd("frames", {{"n", 2}})
      .Cmd("get", {{"asset", "coinCount"}}, "paid")
      .Cmd("store", {{"key", "CoinCount"}}, "saved");
  // At 25 a win these two bring the bar to 75, and the fourth win fills it. Baskets run 3, 4, 4,
  // 3, so the tenth falls in the third level (7 before it, 11 after).
  for (const int baskets : {4, 4}) {
    first.WinLevel(baskets).Cmd("click", {{"path", "UI/GameCompleteMenu/NextLevel"}});
  }
  first.WinLevel(3)
      .Cmd("object", {{"path", "UI/GameCompleteMenu/GetReward"}}, "reward offered")
      .Cmd("object", {{"path", "Coin"}}, "a coin on the court")
      .Cmd("click", {{"path", "UI/GameCompleteMenu/GetReward"}})
      .Cmd("frames", {{"n", 2}})
      .Cmd("get", {{"asset", "shootingObject"}}, "unlocked")
      .Cmd("click", {{"path", "UI/GameCompleteMenu/NextLevel"}})
      .Cmd("click", {{"path", "UI/MainMenu/TapToPlay"}})
      .Cmd("frames", {{"n", 3}})
      .Cmd("object", {{"path", "Volleyball"}}, "next ball")
      .Cmd("store", {{"key", "CurrentRewardObjectIndex"}}, "index saved")
      .Cmd("quit");
  const Script::Run played = first.Play(data);
  ASSERT_EQ(played.status, 0) << played.err;
  // Covers the output line ahead of the answers as well, which must also report ok.
  for (const json& answer : played.answers) ASSERT_EQ(answer["ok"], true) << answer.dump();
  EXPECT_EQ(played["start balance"]["value"], 50);
  EXPECT_EQ(played["coin template"]["activeSelf"], false);
  EXPECT_EQ(played["a bomb"]["exists"], true);
  EXPECT_EQ(played["title"]["text"], "LEVEL 1 COMPLETE");
  EXPECT_EQ(played["bar"]["text"], "%25");
  EXPECT_EQ(played["paid"]["value"], 60);
  EXPECT_EQ(played["saved"]["value"], 60);
  EXPECT_EQ(played["reward offered"]["active"], true);
  EXPECT_EQ(played["a coin on the court"]["active"], true) << "made on the tenth basket";
  EXPECT_EQ(played["unlocked"]["value"], "Throwables/Volleyball");
  EXPECT_EQ(played["next ball"]["active"], true) << "the next ball thrown is the volleyball";
  EXPECT_EQ(played["index saved"]["value"], 1);

  Script second;
  second.Cmd("frames", {{"n", 5}})
      .Cmd("get", {{"asset", "coinCount"}}, "balance")
      .Cmd("object", {{"path", "UI/MainMenu/Coins/Count"}}, "shown")
      .Cmd("get", {{"asset", "shootingObject"}}, "thrown")
      .Cmd("quit");
  const Script::Run resumed = second.Play(data);
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(resumed["balance"]["value"], 90) << "50 to start and 10 for each of four levels";
  EXPECT_EQ(resumed["shown"]["text"], "90") << "on the main menu from the start";
  EXPECT_EQ(resumed["thrown"]["value"], "Throwables/Volleyball");
}

// Unlike the test above, no button is pressed on the card: the coins and the bar must be saved by
// the win itself.
TEST(EconomyEndToEndTest, AGameClosedOnTheLevelCompleteCardKeepsTheLevelsCoinsAndItsBar) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  Script first;
  first.Cmd("frames", {{"n", 5}}).WinLevel(3).Cmd("quit");
  const Script::Run played = first.Play(data);
  ASSERT_EQ(played.status, 0) << played.err;

  Script second;
  second.Cmd("frames", {{"n", 5}})
      .Cmd("get", {{"asset", "coinCount"}}, "balance")
      .Cmd("get", {{"asset", "currentZoneLevel"}}, "level")
      .Cmd("store", {{"key", "CurrentRewardProgress"}}, "bar")
      .Cmd("quit");
  const Script::Run resumed = second.Play(data);
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(resumed["level"]["value"], 2) << "the won level is behind the player";
  EXPECT_EQ(resumed["balance"]["value"], 60) << "and so are its coins";
  EXPECT_EQ(resumed["bar"]["value"], 25);
}

}  // namespace
}  // namespace hoopcraft
