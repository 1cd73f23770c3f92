/*
 * Checks the page's console against a running headless game: each JSON command goes in as one line
 * of text and its answer comes back as text, parsed where a field is examined. Commands that read
 * must answer as AutomationConsole does on the same game, and those that would drive the game must
 * be refused and leave it as it was. The remaining tests cover locating a control, reporting
 * faulty input and passing on the host's own report. Frames advance only when a test or the
 * fixture asks for them, so consecutive answers describe the same moment.
 */
#include "app/page_console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "core/constants/game_state.h"
#include "platform/input/pointer.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content_loader.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using nlohmann::json;
using ::testing::HasSubstr;

// The console of the page that plays the game in a browser: it reads, the browser plays.
class PageConsoleTest : public ::testing::Test {
 protected:
  // The console starts the game.
  PageConsoleTest() : game({ContentLoader::BuiltIn().content, dir.Path(), 1, false}) {
    // The body runs after every member initializer, so the console has already started the game
    // when these 30 frames play.
    game.RunFrames(30);
  }

  // An answer that isn't valid JSON makes the parse throw, which fails the test by itself.
  json Ask(const json& command) { return json::parse(console.Answer(command.dump())); }
  int64_t Frame() { return game.GetEngine().Time().FrameCount(); }

  // The order of these three members matters: the game is built with the directory's path and the
  // console with the game, and destruction runs in reverse.
  testing::TempDir dir;
  GameApp game;
  PageConsole console{game, [] { return json{{"frames", 30}, {"storage", "idle"}}; }};
};

// What the page's tests read must be what a script reads from the headless console.
TEST_F(PageConsoleTest, ReadingCommandsAnswerAsTheConsoleDoes) {
  std::istringstream in;
  std::ostringstream out;
  AutomationConsole reference(game, in, out);
  for (const json& command :
       {json{{"cmd", "get"}, {"asset", "gameState"}}, json{{"cmd", "store"}, {"key", "CoinCount"}},
        json{{"cmd", "object"}, {"path", "UI/MainMenu/TapToPlay"}},
        json{{"cmd", "tree"}, {"path", "UI"}}, json{{"cmd", "pref"}, {"key", "MusicVolume"}},
        json{{"cmd", "aim"}}, json{{"cmd", "config"}}, json{{"cmd", "ads"}},
        json{{"cmd", "events"}, {"since", 0}}, json{{"cmd", "get"}, {"asset", "noSuchAsset"}}}) {
    // Raw text is compared, not parsed values, so key order and number formatting must match too.
    // No frame runs between the two answers, so both describe the same state.
    EXPECT_EQ(console.Answer(command.dump()), reference.Answer(command.dump())) << command;
  }
}

// The browser runs the frames and the player's touches play: a command that would run frames
// of its own, script the pointer or change the game would fight them.
TEST_F(PageConsoleTest, CommandsThatRunFramesOrChangeTheGameAreRefusedAndChangeNothing) {
  const int64_t frame = Frame();
  for (const json& command :
       {json{{"cmd", "frames"}, {"n", 10}}, json{{"cmd", "seconds"}, {"s", 1}},
        json{{"cmd", "tap"}, {"x", 0.5}, {"y", 0.2}},
        json{{"cmd", "pointer"}, {"phase", "down"}, {"x", 0.5}, {"y", 0.5}},
        json{{"cmd", "click"}, {"path", "UI/MainMenu/TapToPlay"}},
        json{{"cmd", "set"}, {"asset", "gameState"}, {"value", GameState::GameStarted}},
        json{{"cmd", "raise"}, {"asset", "onScoredTheShot"}}, json{{"cmd", "key"}, {"key", "p"}},
        json{{"cmd", "app"}, {"event", "quit"}}, json{{"cmd", "quit"}},
        json{{"cmd", "screenshot"}, {"file", (dir.Path() / "shot.png").string()}}}) {
    const json answer = Ask(command);
    EXPECT_EQ(answer["ok"], false) << command;
    EXPECT_THAT(
        answer["error"].get<std::string>(),
        HasSubstr("\"" + command["cmd"].get<std::string>() + "\" is not a command of the page"));
  }
  // One frame gives anything a refused command might have left pending, such as a press or a quit,
  // the chance to take effect before the checks below. Had "frames" with n = 10 been obeyed, the
  // count would be at least frame + 11.
  game.RunFrames(1);
  EXPECT_EQ(Frame(), frame + 1) << "no frames ran but the one the test ran";
  EXPECT_EQ(Ask({{"cmd", "get"}, {"asset", "gameState"}})["value"], GameState::Init);
  EXPECT_FALSE(game.GetEngine().QuitRequested());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.png"));
}

TEST_F(PageConsoleTest, LocateGivesAControlsMiddleAndSizeInViewportUnits) {
  const json found = Ask({{"cmd", "locate"}, {"path", "UI/MainMenu/TapToPlay"}});
  ASSERT_EQ(found["ok"], true) << found;
  EXPECT_EQ(found["active"], true);
  // The same point the bot taps.
  platform::Engine& engine = game.GetEngine();
  const auto& rect = *engine.Find("UI/MainMenu/TapToPlay")->GetComponent<platform::RectTransform>();
  const auto& pointer = *engine.Service<platform::Pointer>();
  const glm::vec2 middle = pointer.ToViewport(rect.ScreenRect().Center());
  EXPECT_NEAR(found["center"][0].get<float>(), middle.x, 1e-6);
  EXPECT_NEAR(found["center"][1].get<float>(), middle.y, 1e-6);
  // Sizes are fractions of the screen: a control 270 pixels wide on a 540-pixel screen would give
  // 0.5.
  EXPECT_NEAR(found["size"][0].get<float>(), rect.ScreenRect().size.x / pointer.ScreenSize().x,
              1e-6);
  EXPECT_GT(found["size"][1].get<float>(), 0);

  EXPECT_EQ(Ask({{"cmd", "locate"}, {"path", "UI/GameOverMenu/Retry"}})["active"], false)
      << "a control off the screen says so";
}

TEST_F(PageConsoleTest, FaultsAreNamedAndTheSessionGoesOn) {
  struct Case {
    std::string line;
    std::string error;
  };
  // The expected text need only occur within the error, so a bare "locate: " pins which command
  // complained and leaves the rest of the wording free.
  for (const Case& each : {
           Case{R"({"cmd":"locate","path":"No/Such"})", "locate: no object at \"No/Such\""},
           Case{R"({"cmd":"locate","path":"Game"})", "locate: \"Game\" is not on the screen's UI"},
           Case{R"({"cmd":"locate"})", "locate: "},
           Case{R"({"cmd":"locate","path":"UI","extra":1})", "locate: "},
           Case{R"({"cmd":"page","reset":true})", "page: "},
           Case{"not json", ""},
           Case{R"({"cmd":"fly"})", "\"fly\" is not a command of the page"},
       }) {
    const json answer = json::parse(console.Answer(each.line));
    EXPECT_EQ(answer["ok"], false) << each.line;
    EXPECT_THAT(answer["error"].get<std::string>(), HasSubstr(each.error)) << each.line;
  }
  // The same console object took all the bad lines, so a good answer here shows that none of them
  // left it stuck.
  EXPECT_EQ(Ask({{"cmd", "get"}, {"asset", "gameState"}})["ok"], true);
}

// The report comes from the callback given to the fixture's console, and is expected unchanged
// under "page".
TEST_F(PageConsoleTest, PageAnswersWhatTheHostReports) {
  EXPECT_EQ(Ask({{"cmd", "page"}}),
            (json{{"ok", true}, {"page", {{"frames", 30}, {"storage", "idle"}}}}));
}

}  // namespace
}  // namespace hoopcraft
