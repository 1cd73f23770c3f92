/*
 * Drives the built-in game through its automation console, one JSON command at a time, and checks
 * both the answers and the engine behind them. The fixture owns the game, the console's two string
 * streams and a temporary directory, and it builds the console on first use. Ok sends a command as
 * text through Ask and expects success, AskLine sends raw text for malformed input, and the
 * session tests feed Run a whole script from the input stream. Game time advances in whole frames
 * at 60 per second, which is why tests can name exact frame numbers.
 */
#include "app/automation_console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "platform/input/pointer.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/storage/persistent_store.h"
#include "platform/storage/preference_store.h"
#include "scenes/content_loader.h"
#include "support/probe.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using Constants::GameState;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The built-in game with a console on it, driven one line at a time.
class AutomationConsoleTest : public ::testing::Test {
 protected:
  // The directory is declared before the game, so it is already constructed when its path is read
  // here.
  AutomationConsoleTest() : game({ContentLoader::BuiltIn().content, dir.Path(), 1, false}) {}

  // Stages and services that a test adds go in before this.
  AutomationConsole& Console() {
    // The first call fixes the moment the console is attached to the game; later calls return the
    // same one, so its state lasts through the test.
    if (!_console) _console.emplace(game, in, out);
    return *_console;
  }
  // The command is dumped to text and the answer parsed back, so a test takes the same route as a
  // typed line. An answer that is not valid JSON throws and fails the test.
  json Ask(const json& command) { return json::parse(Console().Answer(command.dump())); }
  json AskLine(std::string_view line) { return json::parse(Console().Answer(line)); }
  // The answer of a command that must succeed.
  json Ok(const json& command) {
    json answer = Ask(command);
    // The check is not fatal: on a failure the test goes on with the error answer, and the message
    // shows both the command and the answer.
    EXPECT_EQ(answer["ok"], true) << command.dump() << " → " << answer.dump();
    return answer;
  }
  // If the command fails, the answer has no "value" and this returns a JSON null, so the caller's
  // comparison fails as well unless it expects null.
  json Value(std::string_view asset) { return Ok({{"cmd", "get"}, {"asset", asset}})["value"]; }
  // Sends no payload, which suits channels without one and object channels; channels of numbers or
  // vectors refuse such a command.
  void Raise(std::string_view channel) { Ok({{"cmd", "raise"}, {"asset", channel}}); }
  platform::Engine& Engine() { return game.GetEngine(); }

  // Probes write here until the game is torn down.
  std::vector<std::string> journal;
  testing::TempDir dir;
  GameApp game;
  std::istringstream in;
  std::ostringstream out;

 private:
  // Declared last so that it is destroyed first, while the game and the streams it was given are
  // still there.
  std::optional<AutomationConsole> _console;
};

TEST_F(AutomationConsoleTest, ALevelIsPlayedToItsEndAndTheNextOneIsReachedThroughCommandsOnly) {
  EXPECT_EQ(Value("gameState"), GameState::Init);
  // The answer carries the engine's total frame count, not the number just run; they agree here
  // because no frame has run before.
  EXPECT_EQ(Ok({{"cmd", "frames"}, {"n", 10}})["frame"], 10);
  // The first court's first level: 3 baskets, at most 5 misses.
  Ok({{"cmd", "set"}, {"asset", "gameState"}, {"value", GameState::GameStarted}});
  // Four throws with one miss among them: the third basket comes on the fourth throw and ends the
  // level. Each throw raises onShoot first and its result half a second, or 30 frames, later.
  for (const char* result :
       {"onScoredTheShot", "onMissedTheShot", "onScoredTheShot", "onScoredTheShot"}) {
    Raise("onShoot");
    Ok({{"cmd", "seconds"}, {"s", 0.5}});
    Raise(result);
    Ok({{"cmd", "seconds"}, {"s", 0.5}});
  }
  EXPECT_EQ(Value("gameState"), GameState::GameComplete);
  EXPECT_EQ(Value("allShootCount"), 4);
  EXPECT_EQ(Value("currentScore"), 3);
  // 3 baskets out of 4 throws is 75 percent.
  EXPECT_EQ(Value("currentGameShootPercentage"), 75);
  // The whole answer is compared, so this also fixes the type under which the count is saved.
  EXPECT_EQ(Ok({{"cmd", "store"}, {"key", DataKeys::AllTimeArcadeShootCount}}),
            json({{"ok", true}, {"value", 4}, {"type", "int32"}}));

  Raise("onNextLevelButtonClicked");
  // The button's effects are looked at after one more frame.
  Ok({{"cmd", "frames"}, {"n", 1}});
  EXPECT_EQ(Value("gameState"), GameState::Init);
  EXPECT_EQ(Value("currentZoneLevel"), 2);
  EXPECT_EQ(Value("currentLevel"), 2);
  EXPECT_EQ(Ok({{"cmd", "store"}, {"key", DataKeys::CurrentZoneLevel}})["value"], 2);
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "Game/Courts/Court1/Level2"}})["active"], true);
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "Game/Courts/Court1/Level1"}})["active"], false);

  std::vector<std::string> states;
  std::vector<std::string> haptics;
  // Without "since" the answer holds the events from the start of the recording. The state list
  // below begins with GameStarted: the Init that the game starts in is not an event, but the
  // return to Init is.
  const json recorded = Ok({{"cmd", "events"}});
  for (const json& event : recorded["events"]) {
    if (event["kind"] == "state") states.push_back(event["value"]);
    if (event["kind"] == "haptic") haptics.push_back(event["pattern"]);
  }
  EXPECT_THAT(states,
              ElementsAre(GameState::GameStarted, GameState::GameComplete, GameState::Init));
  // The haptic manager's for the basket and the level won, then the game manager's.
  EXPECT_THAT(haptics, ElementsAre("selection", "selection", "success"));
}

// One way into the options menu and what must hold after leaving it. The rows share one game and
// run in order, so each must begin from the state that the restart at the end of the loop leaves.
struct RoundTrip {
  const char* name;
  // Commands that bring the game to the state the options are opened from.
  std::vector<json> before;
  // Checked twice, before the options are opened and after they are left.
  std::string state;
  // The panel shown once the options are left and the game has run on.
  std::string panel;
  // Whether "aim" must succeed after the return, that is, whether a ball is ready to be thrown.
  // Only the row in play expects it.
  bool ballWaits;
};

// The options opened from each state a player can open them in, through the console, and left
// again: the game carries on from where it was.
TEST_F(AutomationConsoleTest, LeavingTheOptionsReturnsToTheStateTheyWereOpenedFrom) {
  const json score = {{"cmd", "raise"}, {"asset", "onScoredTheShot"}};
  const std::vector<RoundTrip> cases = {
      {"before the first throw", {}, GameState::Init, "UI/MainMenu/TapToPlay", false},
      {"in play",
       {{{"cmd", "click"}, {"path", "UI/MainMenu/TapToPlay"}}},
       GameState::GameStarted,
       "UI/MainMenu",
       true},
      // The first level asks for 3 baskets; the options open half a second after the third.
      {"in the second after a level ends",
       {{{"cmd", "click"}, {"path", "UI/MainMenu/TapToPlay"}},
        score,
        score,
        score,
        {{"cmd", "seconds"}, {"s", 0.5}}},
       GameState::GameComplete,
       "UI/GameCompleteMenu",
       false},
  };
  for (const RoundTrip& each : cases) {
    SCOPED_TRACE(each.name);
    // Lets the start of the game, or the restart from the row before, settle before this row's
    // commands go in.
    Ok({{"cmd", "frames"}, {"n", 10}});
    for (const json& command : each.before) Ok(command);
    ASSERT_EQ(Value("gameState"), each.state);
    // Taken before the options open and compared with the whole answer afterwards. In the
    // level-end row, ending the level a second time on the way back would change the saved count.
    const json shots = Ok({{"cmd", "store"}, {"key", DataKeys::AllTimeArcadeShootCount}});

    Ok({{"cmd", "click"}, {"path", "UI/MainMenu/Options"}});
    EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "UI/OptionsMenu"}})["active"], true);
    // Two seconds' worth of frames with the options open, longer than the second after a level's
    // end that the third row interrupts.
    Ok({{"cmd", "frames"}, {"n", 120}});
    Ok({{"cmd", "click"}, {"path", "UI/OptionsMenu/Back"}});
    // More than three seconds' worth of frames, so the interrupted level end has time to carry on
    // and show its panel.
    Ok({{"cmd", "frames"}, {"n", 200}});
    EXPECT_EQ(Value("gameState"), each.state);
    EXPECT_EQ(Ok({{"cmd", "object"}, {"path", each.panel}})["active"], true);
    // Goes through Ask because a refusal is the right answer in two of the three rows, and Ok
    // would report it as a failure.
    EXPECT_EQ(Ask({{"cmd", "aim"}})["ok"], each.ballWaits);
    EXPECT_EQ(Ok({{"cmd", "store"}, {"key", DataKeys::AllTimeArcadeShootCount}}), shots)
        << "a level's end is counted once";

    // Brings the shared game back to a fresh level, so that the next row's click on TapToPlay
    // finds the start menu again.
    Raise("onRestartLevelButtonClicked");
  }
  // The game manager's level-end haptics (the haptic manager's selection patterns aside).
  std::vector<std::string> haptics;
  // Read once after all the rows, so a second "success" from any of them would show up here.
  const json recorded = Ok({{"cmd", "events"}});
  for (const json& event : recorded["events"]) {
    if (event["kind"] == "haptic" && event["pattern"] != "selection") {
      haptics.push_back(event["pattern"]);
    }
  }
  EXPECT_THAT(haptics, ElementsAre("success")) << "one level was won, once";
}

TEST_F(AutomationConsoleTest, KeysArePressedForTheNextFrameAsAPlayerAtAKeyboardWould) {
  // The key command runs the frame in which the key is pressed, so no "frames" command is needed
  // and the count is already 1.
  EXPECT_EQ(Ok({{"cmd", "key"}, {"key", "space"}})["frame"], 1);
  EXPECT_EQ(Value("gameState"), GameState::GameStarted) << "TAP TO PLAY";
  Ok({{"cmd", "key"}, {"key", "escape"}});
  EXPECT_EQ(Value("gameState"), GameState::Paused);
  // The four switches, the accessibility link, BACK, QUIT LEVEL, back to BACK, QUIT LEVEL
  // again: Enter presses the focused one, not the main BACK.
  for (const bool shift : {false, false, false, false, false, false, false, true, false}) {
    // Seven steps forward reach QUIT LEVEL, one step back with shift returns to BACK, and the
    // ninth press moves forward to QUIT LEVEL again.
    Ok({{"cmd", "key"}, {"key", "tab"}, {"shift", shift}});
  }
  Ok({{"cmd", "key"}, {"key", "enter"}});
  EXPECT_EQ(Value("gameState"), GameState::Init) << "the level was quit";
  EXPECT_EQ(Ask({{"cmd", "key"}, {"key", "F1"}})["error"],
            "key: field \"key\" must be \"escape\", \"enter\", \"space\", \"tab\" or \"p\", "
            "not \"F1\"");
}

// A line to send and a piece of the error it must give. The error is matched as a substring, so
// long lists of commands or limits can be cut short in the table.
struct BadLine {
  std::string line;
  std::string error;
};

TEST_F(AutomationConsoleTest, AMalformedLineAnswersAnErrorThatSaysWhatIsWrongAndTheSessionGoesOn) {
  // Some rows probe limits. 3000000000 is a whole number but exceeds the 32-bit maximum of
  // 2147483647. The 100000 open brackets must be refused for their depth, whereas 40 brackets
  // inside a quoted name are plain text and must not count as nesting, even with an escaped quote
  // after them. Names of 5000 characters come back cut to 80 and an ellipsis, which keeps the
  // answers short.
  const std::vector<BadLine> cases = {
      {"hello", "not JSON: parse error at line 1, column 1"},
      {R"({"cmd":"frames","n":1)", "not JSON: "},
      {"", "empty line"},
      {"[1, 2]", "a command is a JSON object with a \"cmd\", not [1,2]"},
      {R"({"n":1})", "the command has no \"cmd\" field"},
      {R"({"cmd":7})", "\"cmd\" must be a string, not 7"},
      {R"({"cmd":"jump"})", "unknown command \"jump\" (commands: frames, seconds, until"},
      {R"({"cmd":"frames"})", "frames: field \"n\" is missing (a whole number from 0 to"},
      {R"({"cmd":"frames","n":"ten"})", "frames: field \"n\" must be a whole number"},
      {R"({"cmd":"frames","n":-1})", "frames: field \"n\" must be a whole number from 0"},
      {R"({"cmd":"frames","n":1.5})", "frames: field \"n\" must be a whole number"},
      {R"({"cmd":"frames","n":1e30})", "frames: field \"n\" must be a whole number"},
      {R"({"cmd":"frames","n":1,"count":2})", "frames: unknown field \"count\" (its fields: n)"},
      {R"({"cmd":"seconds","s":-0.5})", "seconds: field \"s\" must be a number from 0"},
      {R"({"cmd":"swipe","from":[0.5],"to":[0.5,0.5]})",
       "swipe: field \"from\" must be [x, y] with each from 0 to 1, not [0.5]"},
      {R"({"cmd":"tap","x":640,"y":0.5})",
       "tap: field \"x\" must be a number from 0 to 1, not 640"},
      {R"({"cmd":"pointer","phase":"hover","x":0.5,"y":0.5})",
       "pointer: field \"phase\" must be \"down\", \"move\" or \"up\""},
      {R"({"cmd":"get","asset":"noSuchThing"})", "get: no shared asset \"noSuchThing\""},
      {R"({"cmd":"get","asset":"onShoot"})",
       "get: onShoot is an object channel; get reads variables, constants and lists"},
      {R"({"cmd":"set","asset":"currentZone","value":"2"})",
       "set: currentZone is an int variable: the value must be a whole number"},
      {R"({"cmd":"set","asset":"currentZone","value":3000000000})",
       "set: currentZone is an int variable: the value must be a whole number"},
      {R"({"cmd":"set","asset":"shootingRange","value":1})",
       "set: shootingRange is a float constant; only variables can be set"},
      {R"({"cmd":"set","asset":"hoopPosition","value":[1,2]})",
       "set: hoopPosition is a vector3 variable: the value must be [x, y, z], not [1,2]"},
      {R"({"cmd":"set","asset":"shootingObject","value":"No/Such"})",
       "set: no object at \"No/Such\""},
      {R"({"cmd":"set","asset":"shootingObject","value":"Game/Courts"})",
       "set: shootingObject must hold an object to throw: \"Game/Courts\" has no rigid body"},
      {R"({"cmd":"set","asset":"shootingObject","value":null})",
       "set: shootingObject must hold an object to throw, not null"},
      {R"({"cmd":"set","asset":"gameState","value":"nonsense"})",
       "set: gameState is one of \"Init\", \"GameStarted\", \"GameOver\", \"GameComplete\" or "
       "\"Paused\", not \"nonsense\""},
      {R"({"cmd":"raise","asset":"gameState"})",
       "raise: gameState is a string variable; only channels can be raised"},
      {R"({"cmd":"raise","asset":"onGesturing"})",
       "raise: onGesturing is a vector2 channel: it needs a payload, [x, y]"},
      {R"({"cmd":"raise","asset":"onCoinPicked","payload":"many"})",
       "raise: onCoinPicked is an int channel: the payload must be a whole number"},
      {R"({"cmd":"raise","asset":"onRewardOpened","payload":1})",
       "raise: onRewardOpened is a channel without payload: give no payload"},
      {R"({"cmd":"raise","asset":"onShoot","payload":"ball"})", "raise: no ball has been placed"},
      {R"({"cmd":"raise","asset":"onShoot","payload":"Game/Nope"})",
       "raise: no object at \"Game/Nope\""},
      {R"({"cmd":"until","asset":"gameState","equals":3,"max_s":1})",
       "until: gameState is a string variable: it can never equal 3"},
      {R"({"cmd":"until","asset":"zonesList","equals":3,"max_s":1})",
       "until: zonesList is a zone list; until compares variables and constants"},
      {R"({"cmd":"tree","path":"Game/Nope"})", "tree: no object at \"Game/Nope\""},
      {R"({"cmd":"tree","depth":0})", "tree: field \"depth\" must be a whole number from 1"},
      {R"({"cmd":"store"})", "store: field \"key\" is missing (a string)"},
      {R"({"cmd":"app","event":"sleep"})", "app: field \"event\" must be \"pause\", \"resume\""},
      {R"({"cmd":"clock"})", "clock: field \"now\" or \"advance\" is missing"},
      {R"({"cmd":"clock","now":1,"advance":2})", "clock: give \"now\" or \"advance\", not both"},
      {R"({"cmd":"aim"})", "aim: no ball is waiting"},
      {R"({"cmd":"screenshot","file":"shot.png"})",
       "screenshot: the null renderer draws no pixels"},
      {std::string(100000, '['), "the command nests deeper than 32 levels"},
      {R"({"cmd":"get","asset":"currentZone","asset":"currentLevel"})",
       "the field \"asset\" is given twice; give each field once"},
      {R"({"cmd":"set","asset":"hoopPosition","value":{"x":1,"x":2}})",
       "the field \"x\" is given twice"},
      {R"({"cmd":"frames","n":1e999})", "not JSON: number overflow parsing '1e999'"},
      {R"({"cmd":"get","asset":")" + std::string(5000, 'a') + R"("})",
       "get: no shared asset \"" + std::string(80, 'a') + "…\""},
      {R"({"cmd":"frames","n":1,")" + std::string(5000, 'n') + R"(":2})",
       "frames: unknown field \"" + std::string(80, 'n') + "…\" (its fields: n)"},
      {R"({"cmd":"get","asset":")" + std::string(40, '[') + R"(\"{"})",
       "get: no shared asset \"" + std::string(40, '[') + "\"{\""},
  };
  for (const BadLine& each : cases) {
    SCOPED_TRACE(each.line);
    const json answer = AskLine(each.line);
    EXPECT_EQ(answer["ok"], false);
    // The default makes an answer without an error text fail the match, where a plain lookup on
    // this const value would not be valid.
    EXPECT_THAT(answer.value("error", ""), HasSubstr(each.error));
    // Exactly "ok" and "error": a failed command returns no frame number or partial result beside
    // them.
    EXPECT_EQ(answer.size(), 2u) << answer.dump();
  }
  EXPECT_FALSE(Console().Ended());
  // The table includes a "frames" command with a valid n of 1 beside an unknown field, so a total
  // of 2 also shows that fields are checked before anything runs.
  EXPECT_EQ(Ok({{"cmd", "frames"}, {"n", 2}})["frame"], 2) << "no bad line ran a frame";
  EXPECT_EQ(Value("currentZone"), 1) << "no bad line wrote anything";
  EXPECT_EQ(Value("gameState"), GameState::Init);
  EXPECT_EQ(Value("shootingObject"), "Game/Courts/Court1/Ball");
}

TEST_F(AutomationConsoleTest, RunWritesTheReadyLineThenOneAnswerPerLineUntilQuit) {
  // The first line ends in a carriage return and a newline, the second is not JSON, and the last
  // stands after "quit" and must stay unread.
  in.str(
      "{\"cmd\":\"frames\",\"n\":3}\r\n"
      "nonsense\n"
      "{\"cmd\":\"get\",\"asset\":\"currentZone\"}\n"
      "{\"cmd\":\"quit\"}\n"
      "{\"cmd\":\"frames\",\"n\":100}\n");
  EXPECT_EQ(Console().Run(), 0);
  std::vector<json> lines;
  std::istringstream written(out.str());
  for (std::string line; std::getline(written, line);) lines.push_back(json::parse(line));
  // The ready line and four answers. The bad line gets its own answer and does not end the
  // session; the line after "quit" gets none.
  ASSERT_EQ(lines.size(), 5u) << out.str();
  EXPECT_EQ(lines[0], json({{"ok", true}, {"ready", true}, {"version", "0.1.0"}}));
  EXPECT_EQ(lines[1]["frame"], 3) << "a Windows line end is read as an end of line";
  EXPECT_EQ(lines[2]["ok"], false);
  EXPECT_EQ(lines[3]["value"], 1);
  EXPECT_EQ(lines[4], json({{"ok", true}}));
  EXPECT_EQ(Engine().Time().FrameCount(), 3) << "nothing is read after quit";
}

TEST_F(AutomationConsoleTest, EndOfInputEndsTheSession) {
  in.str("{\"cmd\":\"frames\",\"n\":1}");  // no newline at the end
  EXPECT_EQ(Console().Run(), 0);
  const std::string written = out.str();
  // One newline ends the ready line and one ends the answer, so the last command is carried out
  // even though its input line was never terminated.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2);
  EXPECT_EQ(Engine().Time().FrameCount(), 1);
}

TEST_F(AutomationConsoleTest, SecondsAndUntilRunWholeFramesAndUntilStopsWhenTheValueIsMet) {
  EXPECT_EQ(Ok({{"cmd", "seconds"}, {"s", 0.5}})["frame"], 30);
  // 0.01 s is 0.6 of a frame and is rounded up to one, so a short positive wait still moves the
  // game on.
  EXPECT_EQ(Ok({{"cmd", "seconds"}, {"s", 0.01}})["frame"], 31) << "⌈0.6⌉ frames";

  auto& score = Engine().Assets().Get<platform::Variable<int32_t>>("currentScore");
  // The timer runs on engine time, so it can fire only while "until" is running frames: 0.25 s is
  // 15 of them.
  const platform::Subscription later = Engine().Timers().After(0.25f, [&] { score.SetValue(4); });
  const json met = Ok({{"cmd", "until"}, {"asset", "currentScore"}, {"equals", 4}, {"max_s", 2}});
  EXPECT_EQ(met["met"], true);
  // The wait stops at frame 46, well short of the 120 frames that two seconds would allow.
  EXPECT_EQ(met["frame"], 31 + 15);

  const json already =
      Ok({{"cmd", "until"}, {"asset", "currentScore"}, {"equals", 4.0}, {"max_s", 2}});
  EXPECT_EQ(already["met"], true) << "a number compares by value";
  EXPECT_EQ(already["frame"], 46) << "a value already met runs no frame";

  // A wait that runs out is not an error: the answer is still ok, with "met" false, after the full
  // 30 frames.
  const json missed =
      Ok({{"cmd", "until"}, {"asset", "gameState"}, {"equals", "GameOver"}, {"max_s", 0.5}});
  EXPECT_EQ(missed["met"], false);
  EXPECT_EQ(missed["frame"], 46 + 30);
  // With a limit of 0 no frame can run, so the value has to be compared before the first frame.
  EXPECT_EQ(
      Ok({{"cmd", "until"}, {"asset", "shootingRange"}, {"equals", 1.0}, {"max_s", 0}})["met"],
      true)
      << "constants can be waited on too";
}

// The pointer as the game sees it in each frame.
struct PointerFrame {
  // "down" and "up" mark the frame in which the change happens, while "held" describes the state;
  // in the release frame "up" is set and "held" is not.
  bool down, held, up;
  glm::vec2 at;
};

TEST_F(AutomationConsoleTest, SwipeTapAndPointerScriptThePointerFrameByFrameInViewportUnits) {
  platform::Pointer& pointer = *Engine().Service<platform::Pointer>();
  std::vector<PointerFrame> frames;
  // Takes one sample in each frame's physics phase, so the size of the list is also the number of
  // frames that a command ran.
  const platform::Subscription sampler = Engine().Phase(platform::FramePhase::Physics).Observe([&] {
    frames.push_back(
        {pointer.WentDown(), pointer.Held(), pointer.WentUp(), pointer.ViewportPosition()});
  });
  // Positions pass through float interpolation and unit conversion, so they are compared within a
  // small distance instead of exactly.
  auto near = [](glm::vec2 a, glm::vec2 b) { return glm::distance(a, b) < 1e-4f; };

  Ok({{"cmd", "swipe"}, {"from", {0.5, 0.1}}, {"to", {0.3, 0.7}}, {"s", 0.05}});
  ASSERT_EQ(frames.size(), 6u) << "press, 3 moves (⌈0.05 × 60⌉), a frame at rest, release";
  EXPECT_TRUE(frames[0].down && near(frames[0].at, {0.5f, 0.1f}));
  // The first of three moves covers a third of the way: x goes from 0.5 to about 0.433 and y from
  // 0.1 to 0.3.
  EXPECT_TRUE(frames[1].held && near(frames[1].at, {0.5f - 0.2f / 3, 0.1f + 0.2f}));
  EXPECT_TRUE(frames[3].held && near(frames[3].at, {0.3f, 0.7f}));
  // The pointer rests at the end point for a frame before the release, so this sample repeats the
  // one before it.
  EXPECT_TRUE(frames[4].held && near(frames[4].at, {0.3f, 0.7f}));
  EXPECT_TRUE(frames[5].up && !frames[5].held && near(frames[5].at, {0.3f, 0.7f}));

  frames.clear();
  const json tapped = Ok({{"cmd", "tap"}, {"x", 0.25}, {"y", 0.75}});
  ASSERT_EQ(frames.size(), 2u);
  // The swipe's 6 frames and the tap's 2 add up, since the answer counts from the start of the
  // game.
  EXPECT_EQ(tapped["frame"], 8);
  EXPECT_TRUE(frames[0].down && near(frames[0].at, {0.25f, 0.75f}));
  EXPECT_TRUE(frames[1].up);

  frames.clear();
  // Only sets what the pointer will do; the press is seen in the frame that the next command runs.
  // Each phase here is therefore followed by a single frame.
  Ok({{"cmd", "pointer"}, {"phase", "down"}, {"x", 0}, {"y", 1}});
  EXPECT_TRUE(frames.empty()) << "pointer runs no frame";
  Ok({{"cmd", "frames"}, {"n", 1}});
  Ok({{"cmd", "pointer"}, {"phase", "move"}, {"x", 1}, {"y", 0}});
  Ok({{"cmd", "frames"}, {"n", 1}});
  // Takes no position: the release happens where the last move left the pointer, at (1, 0).
  Ok({{"cmd", "pointer"}, {"phase", "up"}});
  Ok({{"cmd", "frames"}, {"n", 1}});
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(frames[0].down && near(frames[0].at, {0, 1}));
  // Viewport y grows upwards and screen y grows downwards, so viewport (0, 1) is pixel (0, 0).
  EXPECT_EQ(pointer.FromViewport({0, 1}), glm::vec2(0, 0)) << "top left in screen pixels";
  EXPECT_TRUE(frames[1].held && near(frames[1].at, {1, 0}));
  EXPECT_TRUE(frames[2].up && near(frames[2].at, {1, 0}));
}

TEST_F(AutomationConsoleTest, GetSetAndRaiseSpeakEachKindOfAssetInJson) {
  EXPECT_EQ(Ok({{"cmd", "get"}, {"asset", "zonesList"}}),
            json({{"ok", true},
                  {"kind", "zone list"},
                  {"count", 3},
                  {"items", {"Schoolyard", "Riverside", "Downtown Arena"}}}));
  EXPECT_EQ(Ok({{"cmd", "get"}, {"asset", "cameraOffsetPosition"}})["value"], json({0.0, 1.1, 2.6}))
      << "floats read as the decimals they were written as";
  EXPECT_EQ(Value("shootingObject"), "Game/Courts/Court1/Ball") << "the court in play's ball";

  // A value to set and the value expected back, both in the answer to "set" and from a separate
  // "get".
  struct Write {
    std::string asset;
    json value;
    json readBack;
  };
  const std::vector<Write> writes = {
      {"coinCount", 250, 250},
      {"power", 0.1, 0.1},
      {"isVibrationEnabled", false, false},
      {"gameState", GameState::Paused, GameState::Paused},
      {"hoopPosition", {1, 2.5, -3}, {1.0, 2.5, -3.0}},
      {"shootingObject", "Game/Courts/Court2/Ball", "Game/Courts/Court2/Ball"},
  };
  for (const Write& each : writes) {
    SCOPED_TRACE(each.asset);
    EXPECT_EQ(Ok({{"cmd", "set"}, {"asset", each.asset}, {"value", each.value}})["value"],
              each.readBack);
    EXPECT_EQ(Value(each.asset), each.readBack);
  }

  std::vector<std::string> heard;
  auto& assets = Engine().Assets();
  // Collects the channels' calls as text in one list, so the order across channels of different
  // types can be checked too.
  auto hear = [&heard](std::string text) { heard.push_back(std::move(text)); };
  const platform::Subscription subscriptions[] = {
      assets.Get<platform::EventChannel<glm::vec2>>("onGestureEnd")
          .Observe([&](const glm::vec2& v) {
            hear("strength " + std::to_string(v.x) + " " + std::to_string(v.y));
          }),
      assets.Get<platform::EventChannel<int32_t>>("onCoinPicked").Observe([&](const int32_t& n) {
        hear("coins " + std::to_string(n));
      }),
      assets.Get<platform::EventChannel<platform::GameObject*>>("onBallHitToTheRim")
          .Observe([&](platform::GameObject* const& ball) {
            // An object channel raised without a payload delivers a null object, and the listener
            // must cope with it.
            hear("rim " + (ball ? ball->Path() : std::string("nothing")));
          }),
      assets.Get<platform::EventChannel<void>>("onRewardOpened").Observe([&] { hear("reward"); }),
  };
  Ok({{"cmd", "raise"}, {"asset", "onGestureEnd"}, {"payload", {-0.5, 80}}});
  Ok({{"cmd", "raise"}, {"asset", "onCoinPicked"}, {"payload", 5}});
  Ok({{"cmd", "raise"}, {"asset", "onBallHitToTheRim"}, {"payload", "Game/Courts"}});
  Ok({{"cmd", "raise"}, {"asset", "onBallHitToTheRim"}});
  Ok({{"cmd", "raise"}, {"asset", "onRewardOpened"}});
  // std::to_string writes floating-point numbers with six decimals, hence -0.500000 and 80.000000.
  EXPECT_THAT(heard, ElementsAre("strength -0.500000 80.000000", "coins 5", "rim Game/Courts",
                                 "rim nothing", "reward"));
}

TEST_F(AutomationConsoleTest, ObjectAndTreeReportPlaceActivityAndChildren) {
  // Builds the console before the test touches the engine directly. Otherwise the first Ok would
  // build it, after Find has already been used.
  Console();
  platform::GameObject& court = *Engine().Find("Game/Courts/Court2");
  // The court is moved but its child Level3 is the object asked about, so the expected numbers
  // show that position and rotation are reported in world space.
  court.GetTransform().SetPosition({1, 2, 3});
  court.GetTransform().SetEulerAngles({0, 90, 0});
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "Game/Courts/Court2/Level3"}}),
            json({{"ok", true},
                  {"exists", true},
                  {"activeSelf", false},
                  {"active", false},
                  {"position", {1.0, 2.0, 3.0}},
                  {"rotation", {0.0, 90.0, 0.0}}}));
  // For "object" a missing path is a valid question with the answer false, whereas "tree" treats
  // it as an error.
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "Game/Courts/Court9"}}),
            json({{"ok", true}, {"exists", false}}));

  // The throwables and the coins come before the game's root, whose balls choose among them;
  // the game-wide effects, the HUD (and whatever else the scene adds) follow it.
  const json roots = Ok({{"cmd", "tree"}})["children"];
  // A minimum and not an exact count, because the scene may add more roots after these.
  ASSERT_GE(roots.size(), 5u);
  EXPECT_EQ(roots[0]["name"], "Throwables");
  EXPECT_EQ(roots[1]["name"], "Economy");
  EXPECT_EQ(roots[2],
            json({{"name", "Game"}, {"activeSelf", true}, {"active", true}, {"childCount", 1}}));
  EXPECT_EQ(roots[3]["name"], "Effects");
  EXPECT_EQ(roots[4]["name"], "HUD");
  // A depth of 2 lists the courts and their own children. The default used above stops at the
  // first level, where only a childCount stands for what lies below.
  const json courts = Ok({{"cmd", "tree"}, {"path", "Game/Courts"}, {"depth", 2}})["children"];
  ASSERT_EQ(courts.size(), 3u);
  EXPECT_EQ(courts[1]["name"], "Court2");
  // Court2 is not the court in play, so it is off, and everything below it counts as inactive.
  EXPECT_EQ(courts[1]["active"], false);
  // The court's parts (shooter, camera, ground, hoop on its turntable, shooting areas, ball,
  // floor markings, finger line, defender, the displays round the hoop), then its 7 levels,
  // each with its obstacle rules.
  EXPECT_EQ(courts[1]["children"].size(), 17u);
  EXPECT_EQ(courts[1]["children"][0]["name"], "Shooter");
  EXPECT_EQ(courts[1]["children"][8]["name"], "Defender");
  EXPECT_EQ(courts[1]["children"][9]["name"], "HoopDisplays");
  EXPECT_EQ(courts[1]["children"][10],
            json({{"name", "Level1"}, {"activeSelf", true}, {"active", false}, {"childCount", 1}}))
      << "its court is off";
}

TEST_F(AutomationConsoleTest, StoreAndPrefReadWhatIsSavedWithItsTypeOrNull) {
  Console();
  auto& store = *Engine().Service<platform::PersistentStore>();
  // 2 to the power of 40 does not fit in 32 bits, so the value survives only if it is stored and
  // answered as an int64. The shifted 1 is typed for the same reason.
  store.SaveInt64(DataKeys::LastDailyGiftTime, int64_t{1} << 40);
  store.SaveBool(DataKeys::VibrationEnabled, false);
  store.SaveString(DataKeys::SelectedCourtName, "Riverside");
  // Preferences are a separate store, read with "pref" and not with "store".
  Engine().Service<platform::PreferenceStore>()->SetInt(DataKeys::CalculatedDailyCoinCount, 30);

  auto stored = [this](const std::string& key) { return Ok({{"cmd", "store"}, {"key", key}}); };
  EXPECT_EQ(stored(DataKeys::LastDailyGiftTime),
            json({{"ok", true}, {"value", int64_t{1} << 40}, {"type", "int64"}}));
  EXPECT_EQ(stored(DataKeys::VibrationEnabled)["value"], false);
  EXPECT_EQ(stored(DataKeys::SelectedCourtName)["value"], "Riverside");
  // A key that was never saved is no error: value and type are both null, which keeps it apart
  // from a saved false or 0.
  EXPECT_EQ(stored("NeverSaved"), json({{"ok", true}, {"value", nullptr}, {"type", nullptr}}));
  EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", DataKeys::CalculatedDailyCoinCount}})["value"], 30);
  EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "NeverSet"}})["value"], nullptr);
}

TEST_F(AutomationConsoleTest, EventsSinceASequenceNumberAndTheDataDirectoryReadsTheSameEveryRun) {
  Console();
  // The menus set time going when the scene's first frame starts: past that, time stays stopped.
  Ok({{"cmd", "frames"}, {"n", 1}});
  // The sequence number of the newest event. Asking from here later hides what was recorded during
  // start-up.
  const uint64_t start = Ok({{"cmd", "events"}})["last"];
  // The temporary directory's path differs from run to run, so the console must put a fixed
  // placeholder in its place for the answers to be comparable.
  Engine().Log().Warning("cannot read {}/save.db", dir.Path().string());
  Engine().Time().SetTimeScale(0);
  Ok({{"cmd", "frames"}, {"n", 2}});
  const json answer = Ok({{"cmd", "events"}, {"since", start}});
  // The warning and the change of time scale, and nothing more: the two frames run with time
  // stopped add no events of their own.
  ASSERT_EQ(answer["events"].size(), 2u) << answer.dump();
  // The frame is 1 because the warning was logged after the first frame and before the next two.
  EXPECT_EQ(answer["events"][0], json({{"seq", start + 1},
                                       {"frame", 1},
                                       {"kind", "log"},
                                       {"level", "warning"},
                                       {"line", "cannot read <data-dir>/save.db"}}));
  EXPECT_EQ(answer["events"][1]["kind"], "timescale");
  EXPECT_EQ(answer["events"][1]["value"], 0.0);
  EXPECT_EQ(answer["last"], start + 2);
  // "since" excludes the number it is given, so a caller can pass the previous "last" and get only
  // newer events, or an empty list.
  EXPECT_EQ(Ok({{"cmd", "events"}, {"since", start + 2}})["events"], json::array());
}

TEST_F(AutomationConsoleTest, AppEventsReachTheComponentsAndQuitEndsTheSession) {
  // Added before the first Console() call, as the fixture requires, so that the listener is part
  // of the scene.
  game.Scene().AddStage(GameScene::Stage::AfterCourts, [this](platform::Engine& engine) {
    engine.CreateObject("Listener").AddComponent<testing::Probe>(&journal, "listener");
  });
  Console();
  // Drops whatever the probe wrote while the scene was starting, leaving only the calls made by
  // the app commands.
  journal.clear();
  Ok({{"cmd", "app"}, {"event", "pause"}});
  Ok({{"cmd", "app"}, {"event", "resume"}});
  EXPECT_FALSE(Console().Ended());
  Ok({{"cmd", "app"}, {"event", "quit"}});
  EXPECT_THAT(journal, ElementsAre("listener.OnAppPause(true)", "listener.OnAppPause(false)",
                                   "listener.OnAppQuit"));
  // Only "quit" ends the session; after pause and resume it was still open.
  EXPECT_TRUE(Console().Ended());
}

TEST_F(AutomationConsoleTest, TheGameAskingToQuitEndsTheSessionAfterTheAnswer) {
  Console();
  const platform::Subscription quit =
      Engine().Timers().After(0.1f, [this] { Engine().RequestQuit(); });
  // 0.1 s is 6 frames, so the command stops early out of the 600 asked for, and it still answers
  // ok with the frame it reached.
  EXPECT_EQ(Ok({{"cmd", "frames"}, {"n", 600}})["frame"], 6) << "no frame after the request";
  EXPECT_TRUE(Console().Ended());
}

TEST_F(AutomationConsoleTest, TheClockIsSetAndMovedInSeconds) {
  // "now" sets the clock outright and "advance" moves it from where it stands, backwards when
  // negative: adding 86,400 and then taking off 400 leaves 1,700,086,000.
  EXPECT_EQ(Ok({{"cmd", "clock"}, {"now", 1'700'000'000}})["now"], 1'700'000'000);
  EXPECT_EQ(Ok({{"cmd", "clock"}, {"advance", 86'400}})["now"], 1'700'086'400);
  EXPECT_EQ(Ok({{"cmd", "clock"}, {"advance", -400}})["now"], 1'700'086'000);
  // The engine's own clock is read as well, to show that the command changed what the game sees
  // and not just the answer.
  EXPECT_EQ(Engine().LocalClock().NowLocalSeconds(), 1'700'086'000);
}

// A shooter's advisor as the shooter work will provide it.
class FixedAdvisor : public ShotAdvisor {
 public:
  // Keeps its own copy of the advice but only points at the ball, which must outlive the advisor's
  // use.
  FixedAdvisor(std::optional<AimAdvice> advice, platform::GameObject* ball)
      : _advice(std::move(advice)), _ball(ball) {}
  // Gives the same advice on every call, whatever the game is doing, so the expected answer
  // depends on the test alone.
  std::optional<AimAdvice> Aim() const override { return _advice; }
  platform::GameObject* LastPlacedBall() const override { return _ball; }

 private:
  std::optional<AimAdvice> _advice;
  platform::GameObject* _ball;
};

TEST_F(AutomationConsoleTest, AimAndTheBallPayloadComeFromTheShootersAdvisor) {
  Console();
  platform::GameObject& ball = Engine().CreateObject("Ball");
  // The ball is created outside the scene's own set-up, so the test has to awaken it itself.
  Engine().AwakenNewObjects();
  AimAdvice swipe{AimAdvice::Swipe{{0.1f, 62}, {0.5f, 0.1f}, {0.52f, 0.45f}, 0.2f}};
  // The game takes ownership of the advisor, and each later call puts another in its place.
  game.SetShotAdvisor(std::make_unique<FixedAdvisor>(swipe, &ball));
  EXPECT_EQ(Ok({{"cmd", "aim"}}), json({{"ok", true},
                                        {"mode", "swipe"},
                                        {"strength", {0.1, 62.0}},
                                        {"from", {0.5, 0.1}},
                                        {"to", {0.52, 0.45}},
                                        {"s", 0.2}}));

  platform::GameObject* shot = nullptr;
  const platform::Subscription listening =
      Engine().Assets().Get<platform::EventChannel<platform::GameObject*>>("onShoot").Observe(
          [&shot](platform::GameObject* const& each) { shot = each; });
  // Here "ball" is a keyword and not a path: it stands for the advisor's LastPlacedBall, and the
  // listener must receive that very object.
  Ok({{"cmd", "raise"}, {"asset", "onShoot"}, {"payload", "ball"}});
  EXPECT_EQ(shot, &ball);

  game.SetShotAdvisor(
      std::make_unique<FixedAdvisor>(AimAdvice{AimAdvice::Tap{50, 12, 11.6}}, &ball));
  // The tap's third number, 11.6, does not appear in the answer, which carries only the power and
  // the whole number of frames.
  EXPECT_EQ(Ok({{"cmd", "aim"}}),
            json({{"ok", true}, {"mode", "tap"}, {"power", 50.0}, {"frames", 12}}));

  // With no advice the command fails, so the error is read through Ask.
  game.SetShotAdvisor(std::make_unique<FixedAdvisor>(std::nullopt, nullptr));
  EXPECT_EQ(Ask({{"cmd", "aim"}})["error"], "aim: no ball is waiting");
}

}  // namespace
}  // namespace hoopcraft
