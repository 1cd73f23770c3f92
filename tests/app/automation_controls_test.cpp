/*
 * Checks the console's commands for the UI (click, toggle, object, tap and screenshot) against a
 * game that carries a small test menu. The fixture hands BuildMenu to the game as a stage after
 * the courts, then each test sends JSON commands straight to the console and reads its JSON
 * answers. The menu's buttons and its toggle write what happens to them into one shared list, so a
 * test can compare what the console answers with what the controls received. Member order matters:
 * listeners, console and game each use members declared above them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_console.h"
#include "app/game_app.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "scenes/content_loader.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using nlohmann::json;
using platform::GameObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The game with a small menu beside it, laid out on the headless 1080 × 1920 screen:
//
//   Bench               Canvas (beside the game's own menus, and over them)
//     Menu              CanvasGroup (alpha 0.5)
//       Play            Button, Image (Play icon), centred, 400 × 200 (the other controls
//                       are small and away from it)
//         Label         TextLabel "Tap to play"
//       Locked          Button, not interactable
//       Sound           Toggle (on)
//       Title           TextLabel only
//     Hidden            switched off
//       Back            Button
//     Ghost             CanvasGroup that lets presses through
//       Through         Button
//     Frozen            CanvasGroup, not interactable
//       Stuck           Button
//   Loose               Button outside any canvas
class AutomationControlsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir has to stay declared above game, whose
  // initializer reads its path.
  AutomationControlsTest() : game({ContentLoader::BuiltIn().content, dir.Path(), 1, false}) {
    // The stage is added before the console exists, so no command can reach the game without the
    // menu being registered.
    game.Scene().AddStage(GameScene::Stage::AfterCourts,
                          [this](platform::Engine& engine) { BuildMenu(engine); });
    console.emplace(game, in, out);
  }

  void BuildMenu(platform::Engine& engine) {
    GameObject& ui = engine.CreateObject("Bench");
    ui.AddComponent<platform::Canvas>();
    GameObject& menu = engine.CreateObject("Menu", &ui);
    menu.AddComponent<platform::CanvasGroup>().alpha = 0.5f;
    GameObject& play = engine.CreateObject("Play", &menu);
    play.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {400, 200});
    play.AddComponent<platform::Image>(glm::vec4(1, 0.5f, 0, 1),
                                       platform::Sprite::FromIcon(platform::Icon::Play));
    Listen(play.AddComponent<platform::Button>(), "play");
    engine.CreateObject("Label", &play).AddComponent<platform::TextLabel>("Tap to play");
    // Listen returns the button it was given, so the lock can be set in the same statement. The
    // listener stays attached so that a click that wrongly got through would show up in heard.
    Listen(Button(engine, "Locked", menu, {0.5f, 0.2f}), "locked").interactable = false;
    // Nothing sets the toggle's state, so it starts on, and the first command asking for off is a
    // real change.
    auto& sound = Control(engine, "Sound", menu, {0.5f, 0.8f}).AddComponent<platform::Toggle>();
    _subscriptions.push_back(sound.onValueChanged.Observe(
        [this](bool on) { heard.push_back(on ? "sound on" : "sound off"); }));
    engine.CreateObject("Title", &menu).AddComponent<platform::TextLabel>("Hoopcraft");
    GameObject& hidden = engine.CreateObject("Hidden", &ui);
    Listen(Button(engine, "Back", hidden, {0.2f, 0.2f}), "back");
    // Back itself stays switched on. Only its parent is off, so the console has to look up the
    // hierarchy to find it inactive.
    hidden.SetActive(false);
    GameObject& ghost = engine.CreateObject("Ghost", &ui);
    ghost.AddComponent<platform::CanvasGroup>().blocksRaycasts = false;
    Listen(Button(engine, "Through", ghost, {0.8f, 0.2f}), "through");
    GameObject& frozen = engine.CreateObject("Frozen", &ui);
    frozen.AddComponent<platform::CanvasGroup>().interactable = false;
    Listen(Button(engine, "Stuck", frozen, {0.8f, 0.8f}), "stuck");
    Listen(engine.CreateObject("Loose").AddComponent<platform::Button>(), "loose");
  }
  // A small control of its own, away from the centre and from the other controls.
  static GameObject& Control(platform::Engine& engine, const std::string& name, GameObject& parent,
                             glm::vec2 anchor) {
    GameObject& object = engine.CreateObject(name, &parent);
    object.AddComponent<platform::RectTransform>().Place(anchor, {100, 100});
    return object;
  }
  // It shares its name with the component type, so inside this class the type has to be written
  // platform::Button.
  static platform::Button& Button(platform::Engine& engine, const std::string& name,
                                  GameObject& parent, glm::vec2 anchor) {
    return Control(engine, name, parent, anchor).AddComponent<platform::Button>();
  }
  // The lambda copies name because the parameter is gone by the time a click arrives; this stays
  // valid since the subscriptions end with the fixture.
  platform::Button& Listen(platform::Button& button, std::string name) {
    _subscriptions.push_back(
        button.onClick.Observe([this, name] { heard.push_back(name + " clicked"); }));
    return button;
  }

  json Ask(const json& command) { return json::parse(console->Answer(command.dump())); }
  // The expectation isn't fatal: a refused command is reported with its answer, and the answer
  // still goes back to the caller.
  json Ok(const json& command) {
    json answer = Ask(command);
    EXPECT_EQ(answer["ok"], true) << command.dump() << " → " << answer.dump();
    return answer;
  }

  // Written by the menu's listeners until the game is torn down.
  std::vector<std::string> heard;
  testing::TempDir dir;
  GameApp game;
  std::istringstream in;
  std::ostringstream out;
  // Optional because it is built in the constructor's body, after the stage is added. Declared
  // below game, in and out, it is destroyed before them.
  std::optional<AutomationConsole> console;

 private:
  // Declared last and so destroyed first, while game and heard still exist.
  std::vector<platform::Subscription> _subscriptions;
};

TEST_F(AutomationControlsTest, ClickPressesAUsableButtonInTheNextFrame) {
  // Read before the click is sent, so an answer of before + 1 means that the click ran exactly one
  // frame.
  const int64_t before = game.GetEngine().Time().FrameCount();
  EXPECT_EQ(Ok({{"cmd", "click"}, {"path", "Bench/Menu/Play"}})["frame"], before + 1);
  EXPECT_THAT(heard, ElementsAre("play clicked"));
}

TEST_F(AutomationControlsTest, ClickRefusesWhatAPlayerCouldNotPressAndNothingIsClicked) {
  // Each path fails for its own reason. Locked is blocked by its own setting, while Stuck is
  // blocked only by the group above it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Bench/Menu/Nothing", "click: no object at \"Bench/Menu/Nothing\""},
      {"Bench/Hidden/Back", "click: \"Bench/Hidden/Back\" is inactive in the hierarchy"},
      {"Bench/Menu/Title", "click: \"Bench/Menu/Title\" has no button"},
      {"Bench/Menu/Sound", "click: \"Bench/Menu/Sound\" has no button"},
      {"Bench/Menu/Locked", "click: \"Bench/Menu/Locked\" is not interactable"},
      {"Bench/Frozen/Stuck", "click: \"Bench/Frozen/Stuck\" is not interactable"},
      {"Bench/Ghost/Through", "click: \"Bench/Ghost/Through\" cannot be pressed"},
      {"Loose", "click: \"Loose\" cannot be pressed: it is outside a canvas"},
  };
  const int64_t before = game.GetEngine().Time().FrameCount();
  for (const auto& [path, error] : cases) {
    SCOPED_TRACE(path);
    const json answer = Ask({{"cmd", "click"}, {"path", path}});
    EXPECT_EQ(answer["ok"], false);
    // The fallback to an empty text turns a missing error into a plain mismatch instead of an
    // exception.
    EXPECT_THAT(answer.value("error", ""), HasSubstr(error));
  }
  // Checked after the loop, so one wrong click or frame in any of the cases fails here.
  EXPECT_THAT(heard, ElementsAre());
  EXPECT_EQ(game.GetEngine().Time().FrameCount(), before) << "a refused click runs no frame";
}

TEST_F(AutomationControlsTest, ToggleTapsOnlyAToggleThatShowsTheOtherState) {
  EXPECT_EQ(Ok({{"cmd", "toggle"}, {"path", "Bench/Menu/Sound"}, {"on", false}})["isOn"], false);
  // The toggle is already off, so this asks for no change: three commands leave only two entries
  // in heard.
  EXPECT_EQ(Ok({{"cmd", "toggle"}, {"path", "Bench/Menu/Sound"}, {"on", false}})["isOn"], false);
  EXPECT_EQ(Ok({{"cmd", "toggle"}, {"path", "Bench/Menu/Sound"}, {"on", true}})["isOn"], true);
  EXPECT_THAT(heard, ElementsAre("sound off", "sound on"));
  EXPECT_THAT(Ask({{"cmd", "toggle"}, {"path", "Bench/Menu/Play"}, {"on", true}})["error"],
              "toggle: \"Bench/Menu/Play\" has no toggle");
  EXPECT_THAT(Ask({{"cmd", "toggle"}, {"path", "Bench/Menu/Sound"}})["error"],
              "toggle: field \"on\" is missing (true or false)");
}

TEST_F(AutomationControlsTest, ObjectReportsWhatTheUiShows) {
  const json play = Ok({{"cmd", "object"}, {"path", "Bench/Menu/Play"}});
  EXPECT_EQ(play["alpha"], 0.5) << "the menu's group fades it";
  EXPECT_EQ(play["sprite"], "Play");
  // These values are exact in binary, so the float colour compares equal to the doubles here.
  EXPECT_EQ(play["color"], json({1.0, 0.5, 0.0, 1.0}));
  EXPECT_EQ(play["fill"], 1.0);
  EXPECT_EQ(play["interactable"], true);
  // The text sits on the child Label, and a parent's report doesn't take it over.
  EXPECT_FALSE(play.contains("text"));
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "Bench/Menu/Play/Label"}})["text"], "Tap to play");
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "Bench/Menu/Locked"}})["interactable"], false);
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "Bench/Frozen/Stuck"}})["interactable"], false);
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "Bench/Menu/Sound"}})["isOn"], true);
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "Bench/Hidden/Back"}})["active"], false);
  EXPECT_FALSE(Ok({{"cmd", "object"}, {"path", "Loose"}}).contains("alpha"))
      << "outside a canvas nothing fades it";
}

TEST_F(AutomationControlsTest, ATapOnAButtonReachesItThroughTheUiAsAFingerWould) {
  Ok({{"cmd", "tap"}, {"x", 0.5}, {"y", 0.5}});
  // This lands near a corner, outside Play. The tap is still answered with ok, but heard gains
  // nothing, so the single entry comes from the first tap.
  Ok({{"cmd", "tap"}, {"x", 0.05}, {"y", 0.05}});
  EXPECT_THAT(heard, ElementsAre("play clicked"));
}

TEST_F(AutomationControlsTest, AScreenshotNeedsARendererThatDrawsPixels) {
  EXPECT_EQ(Ask({{"cmd", "screenshot"}, {"file", (dir.Path() / "shot.png").string()}})["error"],
            "screenshot: the null renderer draws no pixels: nothing to capture");
}

}  // namespace
}  // namespace hoopcraft
