/*
 * Checks the remote settings, adverts, analytics and crash reports from outside, through JSON
 * commands and the JSON answers to them. Tests that depend on flags, the environment or a restart
 * launch the executable, feed it one command per line and parse one answer per line of its output.
 * The others keep a GameApp in the test process and hand the same commands straight to its
 * console. Both kinds run on temporary data directories, and several tests also read the analytics
 * journal or crash reports left on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_console.h"
#include "app/game_app.h"
#include "app/hoopcraft_process.h"
#include "core/constants/game_state.h"
#include "scenes/content_loader.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using nlohmann::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::RunHoopcraft;

// Takes the fields by value, so adding "cmd" leaves the caller's object alone. Cmd("frames",
// {{"n", 10}}) dumps as {"cmd":"frames","n":10}.
json Cmd(std::string name, json fields = json::object()) {
  fields["cmd"] = std::move(name);
  return fields;
}

// Standard output must hold nothing but answers: json::parse throws on a line that is not JSON, an
// empty one included, and that fails the calling test.
std::vector<json> Answers(const std::string& out) {
  std::vector<json> answers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
  return answers;
}

// Console input that runs frames until the fetch has answered, asking `config` each time.
// Headless frames run back to back, a thousand or more a second, while the fetch takes real
// time (the first one also opens libcurl): the input gives it a few hundred milliseconds.
std::string UntilConfigured() {
  std::string input;
  // 400 rounds of 10 frames make 4000 frames, with 400 chances to see the settings arrive.
  for (int i = 0; i < 400; ++i) {
    input += Cmd("frames", {{"n", 10}}).dump() + "\n" + Cmd("config").dump() + "\n";
  }
  return input;
}

// The first `config` answer with an origin.
json Configured(const std::string& out) {
  // The contains() check skips the answers to `frames` and comes before the lookup, because
  // operator[] on a const object must not be given a missing key. If no answer has an origin the
  // result is a null value, and looking up a key in that as a const json throws, so the caller
  // fails rather than passes.
  for (const json& answer : Answers(out)) {
    if (answer.contains("origin") && !answer["origin"].is_null()) return answer;
  }
  return json();
}

// Serves the same setting under three paths with the values 3, 4 and 5, so the threshold the game
// reports tells which address it fetched from. The routes are registered before the server starts.
class ServicesCommandLineTest : public ::testing::Test {
 protected:
  ServicesCommandLineTest() {
    server.Server().Get("/flag", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"SHOW_AD_PER_X_GAME": 3})", "application/json");
    });
    server.Server().Get("/environment", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"SHOW_AD_PER_X_GAME": 4})", "application/json");
    });
    server.Server().Get("/content", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"SHOW_AD_PER_X_GAME": 5})", "application/json");
    });
    server.Start();
  }

  // Writes the built-in content with its "services" object replaced by one that names the /content
  // route. Repeated calls rewrite the same file in the test's directory. The temporary stream
  // closes at the end of its statement, so the file is complete before its path is returned.
  std::string ContentFile() {
    json content = json::parse(ReadBuiltIn());
    content["services"] = {{"remoteConfigUrl", server.Url("/content")}};
    const auto file = dir.Path() / "content.json";
    std::ofstream(file) << content.dump();
    return file.string();
  }
  static std::string ReadBuiltIn() {
    return testing::ReadAll(std::filesystem::path(HOOPCRAFT_SOURCE_DIR) / "content" /
                            "default.json");
  }

  testing::TempDir dir;
  testing::LoopbackServer server;
};

TEST_F(ServicesCommandLineTest, TheAddressComesFromTheFlagElseTheEnvironmentElseTheContent) {
  const std::string environment = "HOOPCRAFT_REMOTE_CONFIG_URL=" + server.Url("/environment");
  // Each case drops the strongest source of the one before: flag, environment and content give 3,
  // environment and content give 4, content alone gives 5.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    int threshold;
  } cases[] = {
      {{"--remote-config", server.Url("/flag"), "--content", ContentFile()}, {environment}, 3},
      {{"--content", ContentFile()}, {environment}, 4},
      {{"--content", ContentFile()}, {}, 5},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(::testing::PrintToString(each.args));
    std::vector<std::string> args = {"--headless", "--automation"};
    args.insert(args.end(), each.args.begin(), each.args.end());
    // The process gets the whole input up front, so the repeated questions are what gives the
    // fetch time to finish.
    const auto result = RunHoopcraft(args, each.environment, UntilConfigured());
    ASSERT_EQ(result.status, 0) << result.err;
    const json answer = Configured(result.out);
    EXPECT_EQ(answer["origin"], "remote") << result.err;
    EXPECT_EQ(answer["threshold"], each.threshold);
  }
}

TEST_F(ServicesCommandLineTest, WithNoAddressAnywhereNothingIsFetched) {
  // Uses the same long input as the runs with a server, so a fetch would have had its time to show
  // up in the answers.
  const auto result = RunHoopcraft({"--headless", "--automation"}, {}, UntilConfigured());
  ASSERT_EQ(result.status, 0) << result.err;
  const json answer = Configured(result.out);
  EXPECT_EQ(answer["origin"], "default");
  EXPECT_EQ(answer["address"], nullptr);
  // The default of 2 differs from the 3, 4 and 5 that the fixture's server hands out, so it cannot
  // be mistaken for a fetched value.
  EXPECT_EQ(answer["threshold"], 2);
  EXPECT_THAT(result.err, HasSubstr("No settings loaded this session; using default values."));
}

// Matches only part of the error output. The case with the environment variable checks just that
// the message names the variable as the source of the bad address.
TEST(ServicesFlagTest, AddressesThatCannotBeUsedExitWithStatus2) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string message;
  } cases[] = {
      {{"--remote-config", "ftp://example.com/c.json"},
       {},
       "--remote-config: \"ftp://example.com/c.json\" cannot be used: only http:// and https:// "
       "addresses are used"},
      {{"--analytics-url", "https:///events"},
       {},
       "--analytics-url: \"https:///events\" cannot be used: the address names no host"},
      {{}, {"HOOPCRAFT_REMOTE_CONFIG_URL=file:///etc/passwd"}, "$HOOPCRAFT_REMOTE_CONFIG_URL: "},
      {{"--autoplay", "--splash"}, {}, "--autoplay starts in the game: leave out --splash"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(::testing::PrintToString(each.args));
    std::vector<std::string> args = {"--headless", "--frames", "1"};
    // The --autoplay case goes without --frames, leaving the clash with --splash as the one under
    // test.
    if (each.args.size() == 2 && each.args[0] == "--autoplay") args = {"--headless"};
    args.insert(args.end(), each.args.begin(), each.args.end());
    const auto result = RunHoopcraft(args, each.environment);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr(each.message));
  }
}

TEST(ServicesFlagTest, HeadlessRunsStartWithTheSplashOnlyWhenAsked) {
  // `events` comes last because the loop below reads only the final answer.
  const std::string input = Cmd("seconds", {{"s", 4.5}}).dump() + "\n" + Cmd("events").dump();
  for (const bool splash : {false, true}) {
    std::vector<std::string> args = {"--headless", "--automation"};
    if (splash) args.push_back("--splash");
    const auto result = RunHoopcraft(args, {}, input);
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> scenes;
    // Copies the array out, since the vector returned by Answers is gone at the end of this
    // statement.
    const json events = Answers(result.out).back()["events"];
    for (const json& event : events) {
      if (event["kind"] == "scene")
        scenes.push_back(event["name"].get<std::string>() + " " + event["mode"].get<std::string>());
    }
    if (splash) {
      // With the splash, 4.5 seconds is long enough for the start-up scene to bring in the game
      // scene behind it.
      EXPECT_THAT(scenes, ElementsAre("Startup single", "Game background"));
    } else {
      EXPECT_THAT(scenes, ElementsAre("Game single"));
    }
  }
}

TEST(CrashReportEndToEndTest, AGameKilledByAFatalSignalLeavesAReportThatTheNextStartFinds) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  // The running game is sent SIGSEGV once its crash reports are on (their folder exists).
  const std::string command =
      "env HOOPCRAFT_REMOTE_CONFIG_URL= " + testing::Quoted(HOOPCRAFT_BINARY) +
      " --headless --data-dir " + testing::Quoted(data.string()) + " 2>/dev/null & game=$!; " +
      "for i in $(seq 200); do [ -d " + testing::Quoted((data / "crashes").string()) +
      " ] && break; sleep 0.05; done; sleep 0.2; kill -SEGV $game; wait $game";
  // The shell polls for the crash folder up to 200 times, 0.05 s apart, so about 10 s at most,
  // then sends the signal. Its last command is `wait`, so the status is the game's own: a death by
  // signal 11 is reported as 128 + 11 = 139, not 0.
  const int status = std::system(command.c_str());
  ASSERT_NE(status, 0) << "the game crashed";
  // Must use the same data directory, as that is where the killed run left its report.
  const auto next = RunHoopcraft({"--headless", "--frames", "1", "--data-dir", data.string()});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_THAT(next.err, HasSubstr("the last run crashed (SIGSEGV); its report is kept in "));
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(data / "crashes")) {
    if (entry.path().extension() == ".txt") kept.push_back(entry.path());
  }
  // Stops here unless there is exactly one report, because the next line reads kept[0].
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_THAT(testing::ReadAll(kept[0]), HasSubstr("signal: 11 (SIGSEGV)\nbuild: hoopcraft "));
  EXPECT_THAT(testing::ReadAll(data / "analytics.jsonl"), HasSubstr("\"event\":\"crash\""));
}

// The built-in game with a console on it, in this process.
class ServicesConsoleTest : public ::testing::Test {
 protected:
  ServicesConsoleTest()
      : game({ContentLoader::BuiltIn().content, dir.Path(), 1, false}), console(game, in, out) {
    // Pins the clock, which lets a test compare an event's time with an exact number.
    Ok(Cmd("clock", {{"now", 1'700'000'000}}));
    Ok(Cmd("frames", {{"n", 10}}));
  }

  // Bypasses the `in` and `out` streams. Use it where a refusal is expected; Ok() records a
  // failure for one but still returns the answer.
  json Ask(const json& command) { return json::parse(console.Answer(command.dump())); }
  json Ok(const json& command) {
    json answer = Ask(command);
    EXPECT_EQ(answer["ok"], true) << command.dump() << " → " << answer.dump();
    return answer;
  }
  // Wins without throwing a ball: it sets the state and raises the shot and basket events three
  // times, the number the first level asks for. The 1.5 seconds afterwards let the game finish the
  // level before a caller looks at menus or events.
  void WinTheFirstLevel() {
    Ok(Cmd("set", {{"asset", "gameState"}, {"value", GameState::GameStarted}}));
    for (int i = 0; i < 3; ++i) {
      Ok(Cmd("raise", {{"asset", "onShoot"}}));
      Ok(Cmd("raise", {{"asset", "onScoredTheShot"}}));
    }
    Ok(Cmd("seconds", {{"s", 1.5}}));
  }
  // Returns the events as dumped text, so callers parse an entry again to read its fields.
  std::vector<std::string> Kinds(const json& events, const std::string& kind) {
    std::vector<std::string> found;
    for (const json& event : events["events"]) {
      if (event["kind"] == kind) found.push_back(event.dump());
    }
    return found;
  }

  // The order of these members matters: the game is built on the directory's path and the console
  // on the game and both streams. Destruction runs the other way, console first and directory
  // last.
  testing::TempDir dir;
  GameApp game;
  std::istringstream in;
  std::ostringstream out;
  AutomationConsole console;
};

TEST_F(ServicesConsoleTest, AHouseAdvertShowsAfterAFinishedGameAndThePlayerClosesIt) {
  // The count starts at the threshold, 2 of 2, so the first finished game is already due an
  // advert. The whole object is compared, so an added field also fails here.
  EXPECT_EQ(Ok(Cmd("ads")), json({{"ok", true},
                                  {"ready", false},
                                  {"showing", false},
                                  {"gamesCounted", 2},
                                  {"threshold", 2}}));
  WinTheFirstLevel();
  EXPECT_EQ(Ok(Cmd("ads"))["ready"], true) << "loaded by now";
  Ok(Cmd("click", {{"path", "UI/GameCompleteMenu/NextLevel"}}));
  json ads = Ok(Cmd("ads"));
  EXPECT_EQ(ads["showing"], true);
  EXPECT_EQ(ads["gamesCounted"], 0);
  EXPECT_EQ(Ok(Cmd("get", {{"asset", "gameState"}}))["value"], GameState::Init);
  EXPECT_EQ(json::parse(Kinds(Ok(Cmd("events")), "timescale").back())["value"], 0)
      << "the game waits for the advert";
  // Asks through Ask() because the refusal is the expected answer.
  const json refused = Ask(Cmd("click", {{"path", "HouseAdvert/Close"}}));
  EXPECT_EQ(refused["error"], "click: \"HouseAdvert/Close\" is inactive in the hierarchy")
      << "not before the countdown";
  // The countdown goes on while the game's time scale is 0; otherwise the button would never
  // become active.
  Ok(Cmd("seconds", {{"s", 5}}));
  Ok(Cmd("click", {{"path", "HouseAdvert/Close"}}));
  EXPECT_EQ(Ok(Cmd("ads"))["showing"], false);
  EXPECT_EQ(Ok(Cmd("object", {{"path", "HouseAdvert"}}))["exists"], false);
  EXPECT_EQ(json::parse(Kinds(Ok(Cmd("events")), "timescale").back())["value"], 1);

  const json events = Ok(Cmd("events"));
  std::vector<std::string> adverts;
  for (const json& event : events["events"]) {
    if (event["kind"] == "advert") adverts.push_back(event["event"]);
    if (event["kind"] == "advert" && event["event"] == "shown") {
      EXPECT_EQ(event["card"], "court:Riverside") << "the court the player has not reached";
    }
  }
  // One full round and no more: the next advert has not loaded yet and needs the 1.5 seconds
  // below.
  EXPECT_THAT(adverts, ElementsAre("loaded", "shown", "closed"));
  Ok(Cmd("seconds", {{"s", 1.5}}));
  EXPECT_EQ(Ok(Cmd("ads"))["ready"], true) << "the next one has loaded";
}

TEST_F(ServicesConsoleTest, TheProgressionEventsAreInTheEventsAndTheJournal) {
  WinTheFirstLevel();
  const json events = Ok(Cmd("events"));
  const std::vector<std::string> analytics = Kinds(events, "analytics");
  // Stops the test before index 2 could read past the end.
  ASSERT_EQ(analytics.size(), 3u);
  const json complete = json::parse(analytics[2]);
  EXPECT_EQ(complete["status"], "complete");
  EXPECT_EQ(complete["progression"], json({"new-mechanics", "level-1", "missed: 0"}));
  EXPECT_EQ(complete["score"], 3);
  EXPECT_EQ(complete["time"], 1'700'000'000);
  EXPECT_FALSE(complete.contains("install"));
  // Looks for compact JSON, with no space after the commas or colons; the space in "missed: 0"
  // belongs to the string itself.
  EXPECT_THAT(testing::ReadAll(dir.Path() / "analytics.jsonl"),
              HasSubstr(R"("progression":["new-mechanics","level-1","missed: 0"])"));
}

TEST_F(ServicesConsoleTest, TheOptionsPanelsSwitchTurnsAnalyticsOffForGood) {
  Ok(Cmd("click", {{"path", "UI/MainMenu/Options"}}));
  const std::string path = "UI/OptionsMenu/Analytics/Toggle";
  EXPECT_EQ(Ok(Cmd("object", {{"path", path}}))["isOn"], true);
  EXPECT_EQ(Ok(Cmd("toggle", {{"path", path}, {"on", false}}))["isOn"], false);
  EXPECT_EQ(Ok(Cmd("pref", {{"key", "Analytics.Enabled"}}))["value"], 0);
  EXPECT_EQ(Ok(Cmd("object", {{"path", path + "/Track/Off"}}))["activeSelf"], true);
  Ok(Cmd("click", {{"path", "UI/OptionsMenu/Back"}}));
  // Taken after the switch is off and before the level is won, so comparing the whole file shows
  // that the win added nothing.
  const std::string before = testing::ReadAll(dir.Path() / "analytics.jsonl");
  WinTheFirstLevel();
  EXPECT_EQ(testing::ReadAll(dir.Path() / "analytics.jsonl"), before);
  EXPECT_EQ(Kinds(Ok(Cmd("events")), "analytics").size(), 1u)
      << "only the activation from before the switch";
}

}  // namespace
}  // namespace hoopcraft
