/*
 * Plays the built-in game headless through its automation console and checks what each
 * accessibility choice does to settings, layout, motion, signals, assists and text. Launch builds
 * game and console, and nearly all the helpers then send a JSON command through Ask or Ok and read
 * the answer. Tests compare two launches that differ in one saved choice, or change a choice while
 * the game runs. A launch reuses the current data directory unless it asks for a fresh one, so
 * saved choices and progress carry over between launches by default.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_console.h"
#include "app/game_app.h"
#include "core/constants/game_state.h"
#include "core/constants/play_mode.h"
#include "input/power_bar.h"
#include "platform/app/engine.h"
#include "platform/app/graphics.h"
#include "platform/render/rect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/shared/variable.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_walk.h"
#include "scenes/content_loader.h"
#include "shooting/hoop_collision_animation.h"
#include "support/object_at.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using nlohmann::json;
using ::testing::HasSubstr;

const std::string kPage = "UI/OptionsMenu/Accessibility/";
const std::string kGiftPath = "UI/MainMenu/TapToPlay/DailyGift";

// The page's switches: the row, the key it is saved under and the variable it sets.
const struct Choice {
  // The row goes into object paths and the key into the preference store; they are equal in all
  // six entries, but the tests use them separately. Text size is left out because it is one of
  // three numbers, not a switch.
  const char* row;
  const char* key;
  const char* variable;
} kChoices[] = {
    {"LeftHand", "LeftHand", "isLeftHanded"},
    {"ReducedMotion", "ReducedMotion", "isReducedMotion"},
    {"ColourSafe", "ColourSafe", "isColourSafe"},
    {"SlowSweep", "SlowSweep", "isSlowSweep"},
    {"LongSwipe", "LongSwipe", "isLongSwipe"},
    {"OneSwitch", "OneSwitch", "isOneSwitch"},
};

// What one launch changes from the defaults. Tests name just the fields they need, and designated
// initialisers must keep the order of declaration here.
struct Start {
  std::string mode = "swipe";
  uint64_t seed = 1;
  glm::ivec2 screen = platform::Renderer::kHeadlessScreen;
  // Written into prefs.db before the game scene is built.
  std::vector<std::pair<std::string, int32_t>> saved;
  // A new player: a data directory of its own, with no progress.
  bool fresh = false;
};
// The built-in game, headless, with a console on it; started again on the same data directory
// as a player would restart it.
class AccessibilityTest : public ::testing::Test {
 protected:
  void Launch() { Launch(Start{}); }
  void Launch(const Start& start) {
    // The console was built on the old game, so it goes before the game does.
    _console.reset();
    game.reset();
    // The new directory stays the current one, so a later launch that is not fresh continues in
    // it.
    if (start.fresh) _dirs.emplace_back();
    platform::GraphicsOptions graphics = GameApp::Headless();
    graphics.headlessScreen = start.screen;
    game.emplace(GameApp::Options{ContentLoader::BuiltIn().content, Dir(), start.seed, false},
                 graphics);
    // The store is reached through the engine, so the game must exist first. The choices are read
    // when the scene is built, so they must be written before any frame runs.
    for (const auto& [key, value] : start.saved) Prefs().SetInt(key, value);
    game->ChoosePlayMode(start.mode);
    _console.emplace(*game, in, out);
    Ok({{"cmd", "frames"}, {"n", 2}});
  }
  const std::filesystem::path& Dir() const {
    // The fixture's own directory serves until the first fresh launch; after that, the newest one
    // does.
    return _dirs.empty() ? dir.Path() : _dirs.back().Path();
  }

  json Ask(const json& command) { return json::parse(_console->Answer(command.dump())); }
  json Ok(const json& command) {
    json answer = Ask(command);
    // EXPECT, not ASSERT, because the answer has to be returned even after a refusal; the message
    // shows both the command and the reply.
    EXPECT_EQ(answer["ok"], true) << command.dump() << " → " << answer.dump();
    return answer;
  }
  void Click(const std::string& path) { Ok({{"cmd", "click"}, {"path", path}}); }
  void OpenThePage() {
    Click("UI/MainMenu/Options");
    Click("UI/OptionsMenu/AccessibilityLink");
  }
  void CloseThePage() {
    Click(kPage + "Back");
    Click("UI/OptionsMenu/Back");
  }
  json Toggle(const std::string& path, bool on) {
    // The path is relative to the page and the wanted state is given, not flipped: a switch is
    // "LeftHand/Toggle", a text size "TextSize/150".
    return Ok({{"cmd", "toggle"}, {"path", kPage + path}, {"on", on}});
  }
  json Object(const std::string& path) { return Ok({{"cmd", "object"}, {"path", path}}); }
  // A key that was never saved reads as null, which the tests tell apart from a saved 0.
  json Pref(const std::string& key) { return Ok({{"cmd", "pref"}, {"key", key}})["value"]; }
  json Value(const std::string& asset) { return Ok({{"cmd", "get"}, {"asset", asset}})["value"]; }
  void Set(const std::string& asset, const json& value) {
    Ok({{"cmd", "set"}, {"asset", asset}, {"value", value}});
  }
  void Frames(int n) { Ok({{"cmd", "frames"}, {"n", n}}); }
  void Raise(const std::string& channel) { Ok({{"cmd", "raise"}, {"asset", channel}}); }
  // Runs until a ball waits; its advice (null once the level has ended, if that is allowed).
  json AimWhenReady(bool untilTheEnd = false) {
    // One frame per try, so at most 600 frames pass before the wait is given up.
    for (int tries = 0; tries < 600; ++tries) {
      const json answer = Ask({{"cmd", "aim"}});
      // The console refuses `aim` while no ball waits, so Ask is used here; Ok would record each
      // refusal as a failure.
      if (answer["ok"] == true) return answer;
      const json state = Value("gameState");
      if (untilTheEnd && (state == GameState::GameComplete || state == GameState::GameOver)) {
        return nullptr;
      }
      Frames(1);
    }
    ADD_FAILURE() << "no ball came: " << Ask({{"cmd", "aim"}}).dump() << " in "
                  << Value("gameState");
    // This is a null value too, as at a level's end, but a failure has been recorded, so a loop
    // that stops on null ends without passing the test.
    return {};
  }
  // A tap-mode throw with Space (the one switch) or a tap on the court.
  void ThrowAsAdvised(const json& aim, bool withSpace = false) {
    if (aim["mode"] == "tap") {
      // The advice counts frames from the moment it was given, so no other frame may run between
      // asking for the aim and throwing. The aim must be a real answer, not null.
      Frames(aim["frames"]);
      if (withSpace) {
        Ok({{"cmd", "key"}, {"key", "space"}});
      } else {
        Ok({{"cmd", "tap"}, {"x", 0.5}, {"y", 0.4}});
      }
    } else {
      Ok({{"cmd", "swipe"}, {"from", aim["from"]}, {"to", aim["to"]}, {"s", aim["s"]}});
    }
  }

  platform::Engine& Engine() { return game->GetEngine(); }
  platform::PreferenceStore& Prefs() { return *Engine().Service<platform::PreferenceStore>(); }
  platform::GameObject& At(const std::string& path) { return testing::ObjectAt(Engine(), path); }
  template <class C>
  C& Get(const std::string& path) {
    return testing::ComponentAt<C>(Engine(), path);
  }

  testing::TempDir dir;
  std::optional<GameApp> game;
  std::istringstream in;
  std::ostringstream out;

 private:
  // Declared after the game and the streams it was built on, so it is destroyed before them, the
  // same order that Launch keeps by hand.
  std::optional<AutomationConsole> _console;
  std::list<testing::TempDir> _dirs;
};

TEST_F(AccessibilityTest, EachChoiceIsAppliedAndSavedAtOnceAndRestoredAtTheNextStart) {
  Launch();
  OpenThePage();
  for (const Choice& choice : kChoices) {
    SCOPED_TRACE(choice.row);
    EXPECT_EQ(Pref(choice.key), nullptr) << "nothing saved before the player chooses";
    // The Off mark is a second sign beside the switch's own state; it has to vanish when the
    // switch goes on and still be gone after a restart.
    EXPECT_EQ(Object(kPage + choice.row + "/Toggle/Track/Off")["activeSelf"], true);
    EXPECT_EQ(Toggle(std::string(choice.row) + "/Toggle", true)["isOn"], true);
    EXPECT_EQ(Value(choice.variable), true);
    EXPECT_EQ(Pref(choice.key), 1);
    EXPECT_EQ(Object(kPage + choice.row + "/Toggle/Track/Off")["activeSelf"], false);
  }
  EXPECT_EQ(Object(kPage + "TextSize/100")["isOn"], true);
  Toggle("TextSize/150", true);
  EXPECT_EQ(Value("textSizePercent"), 150);
  EXPECT_EQ(Pref("TextSize"), 150);
  EXPECT_EQ(Object(kPage + "TextSize/100")["isOn"], false) << "one size at a time";
  // The saved number is a percentage and the canvas wants a factor, so 150 becomes 1.5, on the
  // menus and the HUD alike.
  EXPECT_FLOAT_EQ(Get<platform::Canvas>("UI").textScale, 1.5f);
  EXPECT_FLOAT_EQ(Get<platform::Canvas>("HUD").textScale, 1.5f);
  // A tap on the size in use leaves it chosen.
  EXPECT_EQ(Toggle("TextSize/150", false)["isOn"], true);
  EXPECT_EQ(Value("textSizePercent"), 150);

  // Not a fresh launch: the same directory is opened again, so whatever holds now was read back
  // from the saved preferences.
  Launch();
  for (const Choice& choice : kChoices) {
    SCOPED_TRACE(choice.row);
    EXPECT_EQ(Value(choice.variable), true) << "restored";
    EXPECT_EQ(Object(kPage + choice.row + "/Toggle")["isOn"], true);
    EXPECT_EQ(Object(kPage + choice.row + "/Toggle/Track/Off")["activeSelf"], false);
  }
  EXPECT_EQ(Value("textSizePercent"), 150);
  EXPECT_FLOAT_EQ(Get<platform::Canvas>("HUD").textScale, 1.5f);
  OpenThePage();
  EXPECT_EQ(Object(kPage + "TextSize/150")["isOn"], true);
  for (const Choice& choice : kChoices) {
    Toggle(std::string(choice.row) + "/Toggle", false);
    // Switching off saves a 0 and does not erase the key, so the player's choice stays distinct
    // from never having chosen.
    EXPECT_EQ(Pref(choice.key), 0) << choice.row;
    EXPECT_EQ(Value(choice.variable), false) << choice.row;
  }
}

TEST_F(AccessibilityTest, AScriptThatWritesAChoiceSavesItAndTheSwitchShowsIt) {
  Launch();
  // The variable is written directly, with the page still closed, so saving cannot depend on a
  // click on the switch.
  Set("isReducedMotion", true);
  Set("textSizePercent", 125);
  EXPECT_EQ(Pref("ReducedMotion"), 1);
  EXPECT_EQ(Pref("TextSize"), 125);
  OpenThePage();
  EXPECT_EQ(Object(kPage + "ReducedMotion/Toggle")["isOn"], true);
  EXPECT_EQ(Object(kPage + "TextSize/125")["isOn"], true);
}

TEST_F(AccessibilityTest, ASavedNumberThatIsNoChoiceIsLoggedAndLeftAlone) {
  Launch({.saved = {{"LeftHand", 7}, {"TextSize", 110}}});
  // Neither 7 nor 110 is a valid choice, so both variables keep their defaults of off and 100.
  EXPECT_EQ(Value("isLeftHanded"), false);
  EXPECT_EQ(Value("textSizePercent"), 100);
  std::string logged;
  // The answer is kept in a named variable because the loop walks a part of it; a temporary would
  // be destroyed before the first event was read.
  const json recorded = Ok({{"cmd", "events"}});
  for (const json& event : recorded["events"]) {
    if (event["kind"] == "log") logged += event.dump() + "\n";
  }
  EXPECT_THAT(logged, HasSubstr("the saved LeftHand is 7, not 0 or 1"));
  EXPECT_THAT(logged, HasSubstr("the saved TextSize is 110, not 100, 125 or 150"));
  EXPECT_EQ(Pref("LeftHand"), 7) << "kept for the player to choose again";
}

// ---- Left hand ---------------------------------------------------------------------------

TEST_F(AccessibilityTest, LeftHandMirrorsTheBarAndTheCornersAndASwipeThrowsAsHardAsBefore) {
  struct Throw {
    platform::Rect bar;
    platform::Rect pause;
    platform::Rect gift;
    platform::Rect modeSwitch;
    glm::vec2 strength;
    json scored;
  };
  auto play = [this](bool leftHanded) {
    // Both hands get the same seed and a fresh directory, and the right hand saves an explicit 0,
    // so the two runs differ in that one value.
    Launch({.seed = 5,
            .screen = {540, 960},
            .saved = {{"LeftHand", leftHanded ? 1 : 0}},
            .fresh = true});
    Click("UI/MainMenu/TapToPlay");
    const json aim = AimWhenReady();
    ThrowAsAdvised(aim);
    // Three seconds let the ball come down, so the score read below includes it.
    Ok({{"cmd", "seconds"}, {"s", 3}});
    return Throw{Get<platform::RectTransform>("HUD/PowerBar").ScreenRect(),
                 Get<platform::RectTransform>("UI/MainMenu/Pause").ScreenRect(),
                 Get<platform::RectTransform>(kGiftPath).ScreenRect(),
                 Get<platform::RectTransform>("UI/MainMenu/PlayMode").ScreenRect(),
                 Get<PowerBar>("HUD/PowerBar").IndicatorValue(),
                 Value("scoredShootCount")};
  };
  const Throw right = play(false);
  const Throw left = play(true);
  EXPECT_GT(right.bar.min.x, 270);
  // Mirroring turns a right edge into a left one: a bar from 480 to 520 on a screen 540 wide moves
  // to 20 to 60.
  EXPECT_NEAR(left.bar.min.x, 540 - right.bar.Max().x, 0.01f) << "the bar mirrored";
  EXPECT_NEAR(left.bar.min.y, right.bar.min.y, 0.01f);
  EXPECT_NEAR(left.pause.min.x, 540 - right.pause.Max().x, 0.01f) << "and the pause button";
  // What hangs under the corner buttons goes with them, each keeping clear of the other.
  EXPECT_NEAR(left.gift.min.x, 540 - right.gift.Max().x, 0.01f);
  EXPECT_NEAR(left.modeSwitch.min.x, 540 - right.modeSwitch.Max().x, 0.01f);
  for (const Throw* hand : {&left, &right}) {
    // Two rectangles are apart when one ends before the other begins on at least one axis;
    // touching edges are allowed.
    const bool apart = hand->gift.Max().x <= hand->modeSwitch.min.x ||
                       hand->modeSwitch.Max().x <= hand->gift.min.x ||
                       hand->gift.Max().y <= hand->modeSwitch.min.y ||
                       hand->modeSwitch.Max().y <= hand->gift.min.y;
    EXPECT_TRUE(apart) << (hand == &left ? "left" : "right") << " hand";
  }
  EXPECT_EQ(left.strength, right.strength) << "the same swipe, the same strength";
  EXPECT_EQ(left.scored, right.scored);
  // Without this, two throws that both missed would also count as equal.
  EXPECT_EQ(left.scored, 1);
}

// ---- Reduced motion ----------------------------------------------------------------------

TEST_F(AccessibilityTest, ReducedMotionKeepsTheCameraAndTheHoopStillAndTheGameAsItWas) {
  struct Run {
    std::vector<std::string> results;  // each throw's result and the frame it came in
    bool cameraMoved = false;
    bool hoopMoved = false;
  };
  auto play = [this](bool reduced) {
    Launch({.seed = 9, .saved = {{"ReducedMotion", reduced ? 1 : 0}}, .fresh = true});
    Run run;
    // Looked up after Launch, because each launch builds new objects. The resting position is
    // taken before play starts, when no basket has shaken the camera yet.
    platform::GameObject& camera = At("Game/Courts/Court1/Camera");
    const glm::vec3 rest = camera.GetTransform().LocalPosition();
    Click("UI/MainMenu/TapToPlay");
    // Four throws at most, fewer if the level ends first, since no ball would come after that.
    for (int thrown = 0; thrown < 4 && Value("gameState") == GameState::GameStarted; ++thrown) {
      ThrowAsAdvised(AimWhenReady());
      const int64_t scored = Value("scoredShootCount");
      const int64_t missed = Value("missedShootCount");
      // Stops at the first frame in which either counter moves, so the frame number noted below is
      // the frame of the result.
      for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        run.cameraMoved |= camera.GetTransform().LocalPosition() != rest;
        if (Value("scoredShootCount") != scored || Value("missedShootCount") != missed) break;
      }
      run.results.push_back(Value("scoredShootCount").dump() + "/" +
                            Value("missedShootCount").dump() + " at frame " +
                            Ask({{"cmd", "frames"}, {"n", 0}})["frame"].dump());
      // The shake of a basket comes after it.
      for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        run.cameraMoved |= camera.GetTransform().LocalPosition() != rest;
      }
    }
    // A ball against the rim: the hoop wobbles, or keeps still.
    platform::GameObject& model = At("Game/Courts/Court1/Turntable/Hoop/Model");
    const glm::quat before = model.GetTransform().LocalRotation();
    // The collision is reported to the hoop's handler directly, so the check does not depend on a
    // throw that happens to hit the rim.
    At("Game/Courts/Court1/Turntable/Hoop/Model/Rim")
        .GetComponent<HoopCollisionAnimation>()
        ->OnCollisionEnter(At("Game/Courts/Court1"));
    Frames(10);
    run.hoopMoved = model.GetTransform().LocalRotation() != before;
    return run;
  };
  const Run moving = play(false);
  const Run still = play(true);
  ASSERT_GE(moving.results.size(), 2u);
  // The frame numbers are part of the strings, so even one frame's delay caused by the setting
  // would show here.
  EXPECT_EQ(still.results, moving.results) << "the same throws, results and timings";
  // The run with full motion must move both camera and hoop; otherwise their stillness in the
  // other run would prove nothing.
  EXPECT_TRUE(moving.cameraMoved) << "a basket shakes the camera";
  EXPECT_FALSE(still.cameraMoved);
  EXPECT_TRUE(moving.hoopMoved) << "the rim's hit wobbles the hoop";
  EXPECT_FALSE(still.hoopMoved);
}

// ---- Colour-safe signals -----------------------------------------------------------------

TEST_F(AccessibilityTest, ColourSafeSignalsAddAShapeToWhatTheColoursTell) {
  const std::string hearts = "Game/Courts/Court1/HoopDisplays/Health/Item";
  Launch();
  Click("UI/MainMenu/TapToPlay");
  // Raising the two channels counts a miss without throwing a ball, so the outcome does not depend
  // on an aim.
  Raise("onShoot");
  Raise("onMissedTheShot");
  Frames(60);
  EXPECT_EQ(Value("missedShootCountInCurrentLevel"), 1);
  auto sprites = [&] {
    std::string shown;
    // The sprite names are joined in order, so the comparison also shows which of the five hearts
    // changed: the last one.
    for (int item = 1; item <= 5; ++item) {
      shown += Object(hearts + std::to_string(item))["sprite"].get<std::string>() + " ";
    }
    return shown;
  };
  EXPECT_EQ(sprites(), "heart heart heart heart heart ") << "the miss told by a darker tint";
  EXPECT_EQ(Object("HUD/PowerBar/limit/edge")["activeSelf"], false);

  Set("isColourSafe", true);
  // No frame runs between the change and the check, so the hearts must follow the variable at
  // once, and go back just as quickly below.
  EXPECT_EQ(sprites(), "heart heart heart heart heartMissed ") << "and now by its shape";
  EXPECT_EQ(Object("HUD/PowerBar/limit/edge")["activeSelf"], true) << "the marker's dark edge";
  Set("isColourSafe", false);
  EXPECT_EQ(sprites(), "heart heart heart heart heart ");
}

// ---- The assists -------------------------------------------------------------------------

TEST_F(AccessibilityTest, TheSlowerSweepRunsAtHalfSpeedAndTheLevelsEndSaysSo) {
  auto advance = [this](bool slow) {
    Launch({.mode = "tap", .saved = {{"SlowSweep", slow ? 1 : 0}}});
    AimWhenReady();
    // Measured from where the sweep stands when a ball is ready, as the gain over the same thirty
    // frames in both runs.
    const double from = Value("power");
    Frames(30);
    return Value("power").get<double>() - from;
  };
  const double normal = advance(false);
  const double slow = advance(true);
  // Two bars that both stood still would also satisfy the half-speed check, so the normal one must
  // have moved clearly.
  ASSERT_GT(normal, 5);
  EXPECT_NEAR(slow, normal / 2, 0.01);
  // What `aim` advises is for the sweep as it runs.
  const json aim = AimWhenReady();
  ThrowAsAdvised(aim);
  Frames(1);
  EXPECT_EQ(Value("allShootCountInCurrentLevel"), 1);
}

TEST_F(AccessibilityTest, TheLevelEndPanelsNameTheAssistOfTheModeInPlay) {
  const struct {
    const char* mode;
    std::vector<std::pair<std::string, int32_t>> saved;
    const char* note;  // nullptr: none
  } cases[] = {
      {"tap", {{"SlowSweep", 1}}, "ASSIST ON: SLOWER SWEEP"},
      {"swipe", {{"LongSwipe", 1}}, "ASSIST ON: LONGER SWIPE"},
      {"swipe", {{"SlowSweep", 1}}, nullptr},
      {"tap", {{"LongSwipe", 1}}, nullptr},
      {"tap", {}, nullptr},
  };
  for (const auto& c : cases) {
    for (const std::string& ending : {GameState::GameComplete, GameState::GameOver}) {
      SCOPED_TRACE(std::string(c.mode) + " " + ending + " " + (c.note ? c.note : "none"));
      // A fresh directory for each of the ten runs: the last case saves nothing and would
      // otherwise find the assist saved by the one before it.
      Launch({.mode = c.mode, .saved = c.saved, .fresh = true});
      Set("gameState", GameState::GameStarted);
      Set("gameState", ending);
      Ok({{"cmd", "seconds"}, {"s", 1.5}});
      const std::string panel =
          ending == GameState::GameComplete ? "UI/GameCompleteMenu/" : "UI/GameOverMenu/";
      EXPECT_EQ(Object(panel + "AssistNote")["active"], c.note != nullptr);
      if (c.note) {
        EXPECT_EQ(Object(panel + "AssistNote/Text")["text"], c.note);
      }
    }
  }
}

// ---- One switch --------------------------------------------------------------------------

TEST_F(AccessibilityTest, OneSwitchPlaysATapLevelAndTheNextOneWithSpaceAlone) {
  Launch({.mode = "tap", .seed = 3});
  AimWhenReady();
  // The switch is off in this first launch, so the key press must leave the throw count at 0.
  Ok({{"cmd", "key"}, {"key", "space"}});
  Frames(2);
  EXPECT_EQ(Value("allShootCountInCurrentLevel"), 0) << "Space throws only for a one-switch player";

  Launch({.mode = "tap", .seed = 3, .saved = {{"OneSwitch", 1}}, .fresh = true});
  for (int thrown = 0; thrown < 20; ++thrown) {
    const json aim = AimWhenReady(true);
    // Null means that the level has ended; the limit of twenty throws keeps a level that never
    // ends from looping on.
    if (aim.is_null()) break;
    ThrowAsAdvised(aim, true);
  }
  ASSERT_EQ(Value("gameState"), GameState::GameComplete) << "the first level, won with Space";
  const json thrown = Value("allShootCount");
  EXPECT_GE(thrown, 3);
  Ok({{"cmd", "seconds"}, {"s", 1.5}});
  ASSERT_EQ(Object("UI/GameCompleteMenu")["active"], true);
  // Space presses the panel's main button (NEXT LEVEL), and throws nothing with it.
  Ok({{"cmd", "key"}, {"key", "space"}});
  Ok({{"cmd", "seconds"}, {"s", 2}});
  EXPECT_EQ(Value("currentLevel"), 2);
  // The same key both throws and presses buttons, so an unchanged count proves that the press on
  // NEXT LEVEL did not also launch a ball.
  EXPECT_EQ(Value("allShootCount"), thrown);
  // The card that may come between two levels closes with Space once it can be closed.
  if (Ok({{"cmd", "ads"}})["showing"] == true) {
    // The card cannot be closed at first, so Space waits until that time is over.
    Ok({{"cmd", "seconds"}, {"s", 5.5}});
    Ok({{"cmd", "key"}, {"key", "space"}});
    Frames(2);
    EXPECT_EQ(Ok({{"cmd", "ads"}})["showing"], false);
  }
  ThrowAsAdvised(AimWhenReady(), true);
  Frames(1);
  EXPECT_EQ(Value("allShootCount"), thrown.get<int>() + 1) << "and the next level's first throw";
}

// ---- Large text --------------------------------------------------------------------------

struct Shown {
  // Path and text are there for the failure messages and lookups, the ink and the layer for the
  // overlap check.
  std::string path;
  std::string text;
  platform::Rect ink;
  // What it is drawn on: the panel it belongs to, or the court (the HUD and the main menu,
  // which show together). A panel covers what lies under it, so only labels on the same layer
  // can run into each other.
  std::string layer;
};

// Where a label's letters lie (canvas units): each line from its pen to its width, from the
// baseline up to the height of a capital (DejaVu's caps and digits stand 0.73 em) and down to a
// descender's depth where the line has one. Lines' boxes, which reach from the font's ascent to
// its descent, would make neighbours that the design sets close together look as if they met.
platform::Rect InkOf(const platform::TextLabel& label, const platform::UiElement& element) {
  const platform::ArrangedText& arranged = label.Arranged();
  const std::u32string text = platform::TextLayout::DecodeUtf8(label.text);
  const float size = label.DrawnFontSize();
  // The corners start reversed and far apart, so the first line replaces both and later lines can
  // only widen the box.
  glm::vec2 low(1e9f);
  glm::vec2 high(-1e9f);
  for (const platform::TextLine& line : arranged.lines) {
    bool descends = false;
    for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      descends |= std::u32string_view(U"gjpqy,").find(arranged.glyphs[g].codepoint) !=
                  std::u32string_view::npos;
    }
    const glm::vec2 pen = element.layout.min + line.origin;
    // The y axis points up from the baseline. At size 40 a line reaches 29.2 above its pen, and
    // 9.6 below it if it has a letter such as g or a comma.
    low = glm::min(low, pen - glm::vec2(0, (descends ? 0.24f : 0.0f) * size));
    high = glm::max(high, pen + glm::vec2(line.width, 0.73f * size));
  }
  return {low, high - low};
}

std::string LayerOf(const platform::GameObject& object) {
  for (const platform::GameObject* at = &object; at != nullptr; at = at->Parent()) {
    // The nearest focus scope above the label names its layer. The main menu's scope is passed
    // over, so its labels end up on the court with those of the HUD.
    if (at->GetComponent<platform::FocusScope>() != nullptr && at->Name() != "MainMenu") {
      return at->Path();
    }
  }
  return "court";
}

// Every label drawn now, with where its ink lies (canvas units), at whatever size it is drawn.
std::vector<Shown> LabelsOnScreen(const platform::Engine& engine) {
  std::vector<Shown> labels;
  for (const platform::UiElement& element : platform::UiWalk::Collect(engine)) {
    const auto* label = element.object->GetComponent<platform::TextLabel>();
    // Labels that are empty or faded out almost completely cannot collide with anything a player
    // sees.
    if (label == nullptr || label->text.empty() || element.alpha < 0.01f) continue;
    labels.push_back(
        {element.object->Path(), label->text, InkOf(*label, element), LayerOf(*element.object)});
  }
  return labels;
}

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  // Neighbours may share up to one unit: with one label ending at 10, another starting at 9 is
  // clear of it and one starting at 8.5 overlaps. Both axes must overlap.
  constexpr float kTouch = 1;
  return a.min.x + kTouch < b.Max().x && b.min.x + kTouch < a.Max().x &&
         a.min.y + kTouch < b.Max().y && b.min.y + kTouch < a.Max().y;
}

TEST_F(AccessibilityTest, At150PercentEveryLabelFitsItsRectangleAndNoneOverlapsAnother) {
  for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1680, 720)}) {
    for (const char* mode : {"swipe", "tap"}) {
      const std::string where =
          std::to_string(screen.x) + "x" + std::to_string(screen.y) + " " + mode;
      // Not fresh, so the four launches share a directory, but mode, screen and text size are set
      // anew each time.
      Launch({.mode = mode, .screen = screen, .saved = {{"TextSize", 150}}});
      const struct {
        const char* name;
        // Each step goes on from the screen the previous one left: settings first resumes from the
        // pause, and level complete first closes the accessibility page. The order of the seven
        // cannot be changed freely.
        std::function<void()> show;
      } screens[] = {
          {"main menu", [] {}},
          {"playing",
           [this] {
             Set("gameState", GameState::GameStarted);
             Frames(60);
           }},
          {"pause", [this] { Click("UI/MainMenu/Pause"); }},
          {"settings",
           [this] {
             Click("UI/PauseMenu/Resume");
             Click("UI/MainMenu/Options");
           }},
          {"accessibility", [this] { Click("UI/OptionsMenu/AccessibilityLink"); }},
          {"level complete",
           [this] {
             CloseThePage();
             Set("gameState", GameState::GameComplete);
             Ok({{"cmd", "seconds"}, {"s", 1.5}});
           }},
          {"level failed",
           [this] {
             Set("gameState", GameState::GameStarted);
             Set("gameState", GameState::GameOver);
             Ok({{"cmd", "seconds"}, {"s", 1.5}});
           }},
      };
      size_t grown = 0;
      size_t seen = 0;
      for (const auto& shown : screens) {
        SCOPED_TRACE(where + ", " + shown.name);
        shown.show();
        const std::vector<Shown> labels = LabelsOnScreen(Engine());
        // With no labels found, the checks below would have nothing to test and would pass.
        ASSERT_FALSE(labels.empty());
        for (const Shown& label : labels) {
          const auto& text = Get<platform::TextLabel>(label.path);
          const platform::Rect box = Get<platform::RectTransform>(label.path).CanvasRect();
          const platform::ArrangedText& arranged = text.Arranged();
          // Half a unit of slack allows for rounding in the measured text.
          EXPECT_LE(arranged.size.x, box.Width() + 0.5f)
              << label.path << " \"" << label.text << "\"";
          EXPECT_LE(arranged.size.y, box.Height() + 0.5f)
              << label.path << " \"" << label.text << "\"";
          ++seen;
          // At 150 percent a label of size 40 would be drawn at 60; it counts as grown from above
          // 48, which leaves out labels held near their old size.
          if (text.DrawnFontSize() > text.fontSize * 1.2f) ++grown;
        }
        for (size_t i = 0; i < labels.size(); ++i) {
          // Starting after `i` compares each pair once and never a label with itself.
          for (size_t j = i + 1; j < labels.size(); ++j) {
            if (labels[i].layer != labels[j].layer) continue;
            // The text-size row draws each size twice, plain and lit, one over the other.
            if (labels[i].text == labels[j].text) continue;
            EXPECT_FALSE(Overlap(labels[i].ink, labels[j].ink))
                << labels[i].path << " \"" << labels[i].text << "\" and " << labels[j].path << " \""
                << labels[j].text << "\"";
          }
        }
      }
      // More than half, counted over all seven screens: of 30 labels seen, 16 must have grown.
      // This keeps labels from passing the fit check by simply staying small.
      EXPECT_GT(grown * 2, seen) << where << ": most labels are drawn larger";
    }
  }
}

}  // namespace
}  // namespace hoopcraft
