/*
 * Checks the tap mode, in which a power sweeps by itself and the moment of the tap decides the
 * throw. The first tests cover how the mode is chosen, saved and switched, and how taps on
 * controls are kept from the court. The rest play it, by console commands, by a script that
 * restarts the executable with a growing list of commands, and by the bot with and without errors
 * in its timing. Mode choices have to be made before a game starts, so fixtures and tests make
 * them straight after constructing it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_console.h"
#include "app/bot.h"
#include "app/game_app.h"
#include "app/hoopcraft_process.h"
#include "app/swipe_shot_advisor.h"
#include "core/constants/game_state.h"
#include "core/constants/play_mode.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content_loader.h"
#include "shooting/shooter.h"
#include "shooting/shooter_v3.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using Constants::PlayMode;
using nlohmann::json;
using ::testing::HasSubstr;
using testing::Lines;
using ::testing::StartsWith;

// A failed load is recorded as a test failure, yet the content is still returned.
Content BuiltIn() {
  const ContentLoader::Result loaded = ContentLoader::BuiltIn();
  EXPECT_TRUE(loaded.Ok());
  return loaded.content;
}

// ---- Choosing the mode -----------------------------------------------------------------------

class PlayModeChoiceTest : public ::testing::Test {
 protected:
  // Closes the previous game before opening the next on the same directory, so a second call acts
  // as a restart. An empty mode leaves the choice to what is saved. A given one has to be passed
  // on before Start(), as ChoosePlayMode throws afterwards.
  std::optional<GameApp>& Open(const std::string& mode = "") {
    game.reset();
    game.emplace(GameApp::Options{BuiltIn(), dir.Path(), 1, false});
    if (!mode.empty()) game->ChoosePlayMode(mode);
    game->Start();
    Runner().Step();
    return game;
  }
  // Makes a new runner on each call, so it always steps the engine of the game now open, even
  // after Open() has replaced it.
  platform::Runner Runner() { return platform::Runner(game->GetEngine()); }
  platform::Engine& Engine() { return game->GetEngine(); }
  std::string Mode() {
    return Engine().Assets().Get<platform::Variable<std::string>>("playMode").Value();
  }
  platform::GameObject* Find(const std::string& path) { return Engine().Find(path); }
  bool Shown(const std::string& path) {
    platform::GameObject* object = Find(path);
    return object != nullptr && object->ActiveInHierarchy();
  }
  void Press(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    auto& pointer = *Engine().Service<platform::Pointer>();
    // Presses the centre of the control's rectangle on screen. The press gets a frame before the
    // release, and two more follow for the click to take effect.
    pointer.ScriptPress(Find(path)->GetComponent<platform::RectTransform>()->ScreenRect().Center());
    Runner().Step();
    pointer.ScriptRelease();
    Runner().Step(2);
  }
  // Tells "nothing saved" from a saved mode: nullopt against 0 for swipe and 1 for tap.
  std::optional<int32_t> SavedChoice() {
    auto& prefs = *Engine().Service<platform::PreferenceStore>();
    if (!prefs.HasKey(PlayMode::PreferenceKey)) return std::nullopt;
    return prefs.GetInt(PlayMode::PreferenceKey, -1);
  }

  testing::TempDir dir;
  std::optional<GameApp> game;
};

TEST_F(PlayModeChoiceTest, TheMainMenusSwitchBuildsTheGameForTheOtherModeAndRemembersIt) {
  Open();
  EXPECT_EQ(Mode(), PlayMode::Swipe) << "a first run swipes";
  EXPECT_NE(Shooter::Active(Engine()), nullptr);
  EXPECT_TRUE(Shown("HUD/PowerBar"));

  // The game is rebuilt while it runs, so the shooter has to be looked up again afterwards.
  Press("UI/MainMenu/PlayMode/Switch");
  EXPECT_EQ(Mode(), PlayMode::Tap);
  EXPECT_EQ(SavedChoice(), 1);
  // The two modes use different shooter types, and only the one in play has an active shooter.
  EXPECT_EQ(Shooter::Active(Engine()), nullptr);
  ASSERT_NE(ShooterV3::Active(Engine()), nullptr) << "the courts are built again";
  EXPECT_TRUE(ShooterV3::Active(Engine())->TakesTaps());
  EXPECT_TRUE(Shown("HUD/PowerMeter"));
  EXPECT_FALSE(Shown("HUD/PowerBar"));
  EXPECT_EQ(Engine().Assets().Get<platform::Variable<std::string>>("gameState").Value(),
            GameState::Init);

  // The next run finds the choice; a run told otherwise plays that and leaves the choice.
  Open();
  EXPECT_EQ(Mode(), PlayMode::Tap);
  EXPECT_NE(ShooterV3::Active(Engine()), nullptr);
  // A mode given for one run wins over the saved one without replacing it, so the saved 1 is still
  // there.
  Open("swipe");
  EXPECT_EQ(Mode(), PlayMode::Swipe);
  EXPECT_NE(Shooter::Active(Engine()), nullptr);
  EXPECT_EQ(SavedChoice(), 1);

  // Back to swiping from the menu.
  Open();
  Press("UI/MainMenu/PlayMode/Switch");
  EXPECT_EQ(Mode(), PlayMode::Swipe);
  EXPECT_EQ(SavedChoice(), 0);
  EXPECT_NE(Shooter::Active(Engine()), nullptr);
}

TEST_F(PlayModeChoiceTest, TheSwitchShowsOnlyWhileALevelWaitsForItsFirstThrow) {
  Open("tap");
  const platform::GameObject* lit = Find("UI/MainMenu/PlayMode/Switch/Tap");
  const platform::GameObject* unlit = Find("UI/MainMenu/PlayMode/Switch/Swipe");
  // Which half of the switch is lit shows only in the alpha of its image: not 0 for the mode in
  // play, 0 for the other.
  EXPECT_NE(lit->GetComponent<platform::Image>()->color.a, 0) << "the mode in play is lit";
  EXPECT_EQ(unlit->GetComponent<platform::Image>()->color.a, 0);
  ASSERT_TRUE(Shown("UI/MainMenu/PlayMode/Switch"));
  // The first tap on the court throws, starts the level and takes the switch away.
  auto& pointer = *Engine().Service<platform::Pointer>();
  // The position is given as fractions of the viewport, here halfway across and 0.3 along the
  // height, where no control takes the press.
  pointer.ScriptPress(pointer.FromViewport({0.5f, 0.3f}));
  Runner().Step();
  pointer.ScriptRelease();
  Runner().Step();
  EXPECT_EQ(Engine().Assets().Get<platform::Variable<std::string>>("gameState").Value(),
            GameState::GameStarted);
  EXPECT_FALSE(Shown("UI/MainMenu/PlayMode/Switch"));
}

TEST_F(PlayModeChoiceTest, APressAControlOverTheCourtTakesThrowsNothing) {
  Open("tap");
  // A card with a button over the middle of the court, as a panel might show.
  platform::GameObject& card = Engine().CreateObject("Card", Find("UI"));
  // 600 by 400 around the centre: it covers the first tap at (0.5, 0.5) but not the second at
  // (0.5, 0.25).
  card.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {600, 400});
  card.AddComponent<platform::Button>();
  // The card was created by hand in a running game, so it is woken before the first tap reaches
  // it.
  Engine().AwakenNewObjects();
  auto& pointer = *Engine().Service<platform::Pointer>();
  auto tapAt = [&](glm::vec2 viewport) {
    pointer.ScriptPress(pointer.FromViewport(viewport));
    Runner().Step();
    pointer.ScriptRelease();
    Runner().Step();
  };
  tapAt({0.5f, 0.5f});
  // A ball still spawned means nothing was thrown; the throw below makes it false.
  EXPECT_TRUE(ShooterV3::Active(Engine())->IsObjectSpawned()) << "the button took it";
  tapAt({0.5f, 0.25f});
  EXPECT_FALSE(ShooterV3::Active(Engine())->IsObjectSpawned()) << "the court's own tap throws";
}

TEST_F(PlayModeChoiceTest, ASavedChoiceTheGameDoesNotKnowPlaysSwipeAndSaysSo) {
  {
    // The inner block ends before the game opens the same prefs.db.
    platform::Logger log;
    log.SetStderrEnabled(false);
    // 7 is neither of the saved values the game uses, 0 and 1.
    platform::PreferenceStore::Open(dir.Path() / "prefs.db", log)
        ->SetInt(PlayMode::PreferenceKey, 7);
  }
  Open();
  EXPECT_EQ(Mode(), PlayMode::Swipe);
  bool warned = false;
  // The warning is looked for among the engine's recorded log events, and one line that mentions
  // the number is enough.
  for (const auto* event : Engine().Events().OfKind("log")) {
    warned = warned ||
             (*event->fields)["line"].get<std::string>().find("play mode 7") != std::string::npos;
  }
  EXPECT_TRUE(warned);
  EXPECT_THROW(game->ChoosePlayMode("tap"), std::logic_error) << "once started";
  // Uses a directory of its own, since `game` is still open on the first one.
  GameApp other(GameApp::Options{BuiltIn(), dir.Path() / "other", 1, false});
  EXPECT_THROW(other.ChoosePlayMode("flick"), std::invalid_argument);
}

// ---- Playing ---------------------------------------------------------------------------------

// The console, in process, as a script drives it: ask where the sweep will be, run that many
// frames, tap.
class TapConsoleTest : public ::testing::Test {
 protected:
  TapConsoleTest() : game(GameApp::Options{BuiltIn(), dir.Path(), 1, false}) {
    game.ChoosePlayMode("tap");
  }
  // Built on first use, after the constructor has chosen the mode.
  AutomationConsole& Console() {
    if (!_console) _console.emplace(game, in, out);
    return *_console;
  }
  json Ask(const json& command) { return json::parse(Console().Answer(command.dump())); }
  json Ok(const json& command) {
    json answer = Ask(command);
    EXPECT_EQ(answer["ok"], true) << command.dump() << " → " << answer.dump();
    return answer;
  }

  testing::TempDir dir;
  GameApp game;
  std::istringstream in;
  std::ostringstream out;

 private:
  // Declared after the game and the streams it is given, so it goes before them.
  std::optional<AutomationConsole> _console;
};

TEST_F(TapConsoleTest, AimNamesThePowerAndTheFramesToItAndSaysWhyWhenATapWouldNotCount) {
  Ok({{"cmd", "frames"}, {"n", 3}});
  const json aim = Ok({{"cmd", "aim"}});
  EXPECT_EQ(aim["mode"], "tap");
  EXPECT_EQ(aim["power"], 50.0);
  const int frames = aim["frames"];
  EXPECT_GT(frames, 0);
  // Runs exactly the advised number of frames; one more or less would leave the sweep off its
  // mark.
  Ok({{"cmd", "frames"}, {"n", frames}});
  EXPECT_EQ(Ok({{"cmd", "aim"}})["frames"], 0) << "the sweep has come to it";
  // The sweep moves in steps of a frame, so it comes close to 50 rather than exactly on it.
  EXPECT_NEAR(Ok({{"cmd", "get"}, {"asset", "power"}})["value"].get<double>(), 50, 0.34);

  // The "ball" payload is the ball waiting, and then the one thrown.
  const ShooterV3* shooter = ShooterV3::Active(game.GetEngine());
  // Filled in by the observer below, which has to be in place before the event is raised.
  platform::GameObject* heard = nullptr;
  const platform::Subscription listening =
      game.GetEngine()
          .Assets()
          .Get<platform::EventChannel<platform::GameObject*>>("onBallHitToTheRim")
          .Observe([&heard](platform::GameObject* object) { heard = object; });
  Ok({{"cmd", "raise"}, {"asset", "onBallHitToTheRim"}, {"payload", "ball"}});
  EXPECT_EQ(heard, shooter->LastPlacedObject());

  Ok({{"cmd", "tap"}, {"x", 0.5}, {"y", 0.3}});
  EXPECT_EQ(Ok({{"cmd", "get"}, {"asset", "gameState"}})["value"], GameState::GameStarted);
  EXPECT_EQ(Ask({{"cmd", "aim"}})["error"], "aim: no ball is waiting");
  // The next ball comes 2.8 s after the throw, while the camera moves (2.6 s to 3.1 s).
  Ok({{"cmd", "seconds"}, {"s", 2.9}});
  // 2.9 s falls between the new ball at 2.8 s and the camera's stop at 3.1 s, so the camera is the
  // only reason left to refuse.
  EXPECT_EQ(Ask({{"cmd", "aim"}})["error"],
            "aim: the camera is moving to the next position; taps count once it stops");
  // Brings the time to 3.4 s, with the ball there and the camera still, so that the pause alone
  // explains the next refusal.
  Ok({{"cmd", "seconds"}, {"s", 0.5}});
  Ok({{"cmd", "key"}, {"key", "p"}});
  EXPECT_EQ(Ask({{"cmd", "aim"}})["error"],
            "aim: the game is \"Paused\": taps throw only in \"Init\" and \"GameStarted\"");
}

TEST(TapAutomationTest, AScriptThatTapsWhenAimSaysWinsTheFirstLevelThroughTheExecutable) {
  // Each run replays the taps found so far and asks where the next one goes: the same seed and
  // commands give the same game.
  testing::TempDir dir;
  std::vector<json> commands = {{{"cmd", "frames"}, {"n", 5}}};
  // The three questions are added to this run's input but not to `commands`, so they are not
  // replayed. Their answers are the last three: aim, state and basket count, in that order. Each
  // attempt has its own data directory and so starts as a first run.
  auto run = [&dir, &commands](int attempt) {
    std::string input;
    for (const json& command : commands) input += command.dump() + "\n";
    input += json({{"cmd", "aim"}}).dump() + "\n";
    input += json({{"cmd", "get"}, {"asset", "gameState"}}).dump() + "\n";
    input += json({{"cmd", "get"}, {"asset", "scoredShootCountInCurrentLevel"}}).dump() + "\n";
    const auto result =
        testing::RunHoopcraft({"--headless", "--automation", "--mode", "tap", "--data-dir",
                               (dir.Path() / std::to_string(attempt)).string()},
                              {}, input);
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<json> answers;
    for (const std::string& line : Lines(result.out)) answers.push_back(json::parse(line));
    return answers;
  };
  std::vector<json> answers;
  // Ten attempts are just enough at the game's usual pace. After a throw the answers at 2, 2.5 and
  // 3 s are refusals and the one at 3.5 s is an aim, so throws fall on attempts 0, 4 and 8, and
  // attempt 9 finds the level won. Slower balls or camera moves would need a higher limit.
  for (int attempt = 0; attempt < 10; ++attempt) {
    answers = run(attempt);
    ASSERT_GE(answers.size(), 3u);
    if (answers[answers.size() - 2]["value"] == GameState::GameComplete) break;
    // Refers into `answers`, so it is good only until the next run replaces them.
    const json& aim = answers[answers.size() - 3];
    if (aim["ok"] != true) {
      // Between throws: the next ball comes, the camera moves.
      commands.push_back({{"cmd", "seconds"}, {"s", 0.5}});
      continue;
    }
    ASSERT_EQ(aim["mode"], "tap");
    // First the frames the advice asked for, then the tap, with nothing in between that would let
    // the sweep move on.
    commands.push_back({{"cmd", "frames"}, {"n", aim["frames"]}});
    commands.push_back({{"cmd", "tap"}, {"x", 0.5}, {"y", 0.3}});
    commands.push_back({{"cmd", "seconds"}, {"s", 2}});
  }
  EXPECT_EQ(answers[answers.size() - 2]["value"], GameState::GameComplete);
  EXPECT_EQ(answers.back()["value"], 3) << "the first level's three baskets";
}

TEST(TapAutoplayTest, AtFullSkillTheBotWinsFiveLevelsTappingOnTheLine) {
  const auto result = testing::RunHoopcraft(
      {"--headless", "--autoplay", "--mode", "tap", "--skill", "1", "--levels", "5"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_FALSE(lines.empty());
  // Matches only throws that scored, aimed at 50.0 and tapped with no timing error. A miss or a
  // late tap would not count and would leave the total below 19.
  const std::regex throwLine(
      R"(level (\d+) throw (\d+): power 50\.0, tapped at (\d+\.\d) \(([+-]\d+\.\d), \+0 ms\): scored)");
  int throws = 0;
  int won = 0;
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_match(line, match, throwLine)) {
      ++throws;
      // Group 4 is the signed distance from the aimed power. It need not be 0, because a tap can
      // only fall on a frame.
      EXPECT_LE(std::abs(std::stod(match[4].str())), 0.4) << "the frame nearest 50: " << line;
    } else if (line.ends_with(" won")) {
      ++won;
    }
  }
  EXPECT_EQ(won, 5);
  // The first five levels ask for 3 + 4 + 4 + 3 + 5 baskets.
  EXPECT_EQ(throws, 19) << result.out;
  // Counts the same throws as the loop, this time from the bot's own summary.
  EXPECT_THAT(lines.back(),
              StartsWith("summary: 19 throws, 19 baskets (100.0%), 5 levels won, 0 lost, "));
}

TEST(TapBotTest, EachTapComesAsEarlyOrLateAsTheSkillDrawsAndThrowsWithThePowerOfThatMoment) {
  testing::TempDir dir;
  Content content = BuiltIn();
  // Leaves one court with a single level, so the game's progress does not change the conditions
  // while throws are collected.
  content.courts.resize(1);
  content.courts[0].levels.assign(1, {Content::kBasketIconCount, false, 0});
  // A ball soon after each throw, swept fast: only the taps' timing matters here.
  content.startingValues["waitBeforeMovingToTheNextPosition"] = 0.2f;
  content.startingValues["waitBeforeSpawningNextObject"] = 0.3f;
  content.startingValues["cameraAnimationDuration"] = 0.1f;
  content.startingValues["shootingSensitivity"] = 4.0f;
  GameApp game({content, dir.Path(), 3, false});
  game.ChoosePlayMode("tap");
  game.Start();
  Bot::Options options;
  options.skill = 0.6f;  // σ = 60 ms
  // Set far above what 50 throws can win, so that the throw limit ends the run.
  options.levels = 1000;
  options.throws = 50;
  options.thinkSeconds = 0.05;
  Bot bot(game.GetEngine(), options);
  ASSERT_TRUE(bot.Play());
  ASSERT_EQ(bot.Throws().size(), 50u);
  double squares = 0;
  // The base sweep of 20 % a second times the shootingSensitivity of 4 set above; change the two
  // together.
  const double percentPerSecond = 20 * 4.0;
  for (const Bot::Throw& shot : bot.Throws()) {
    // Squared, so early and late taps add up instead of cancelling out. For the check below, a tap
    // 0.06 s off should throw about 80 × 0.06 = 4.8 points away from 50, near 45.2 or 54.8.
    squares += shot.timing * shot.timing;
    // The sweep passes 50 at 80 % a second: the power of the throw tells how far off it was,
    // to within the frame the tap fell in.
    EXPECT_NEAR(std::fabs(shot.thrown - 50), percentPerSecond * std::fabs(shot.timing), 0.67)
        << Bot::Describe(shot);
  }
  // The root mean square of 50 random errors only comes near the 60 ms they are drawn with, so
  // anything from 45 to 75 ms passes. The divisor has to match the number of throws asserted
  // above.
  EXPECT_NEAR(std::sqrt(squares / 50), 0.060, 0.015);
}

}  // namespace
}  // namespace hoopcraft
