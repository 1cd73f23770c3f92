/*
 * Plays through the menus as a user would, with scripted taps and keys, and checks three things
 * that must change together: the game state, the time scale and the panels on show. The fixture
 * starts the whole game scene with its menus on a headless screen. Helpers find objects by path,
 * tap their centres and bring a level to its end, so a test reads as a list of actions. Variables
 * and channels are shared through the engine's assets, which lets a test also set a state or a
 * level number directly.
 */
#include "scenes/menu_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/constants/game_state.h"
#include "core/menus.h"
#include "core/ui_manager.h"
#include "platform/app/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_input.h"
#include "support/game_world.h"
#include "support/object_at.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::GameObject;
using testing::CourtsOf;
using ::testing::ElementsAre;

// Shown() reports names in this order. The gift menu is not listed, so Shown() does not tell
// whether it is open.
const char* const kPanels[] = {"MainMenu",    "GameOverMenu", "GameCompleteMenu",
                               "OptionsMenu", "PauseMenu",    "LoadingMenu"};

// The game scene with its menus, on the headless UI (a 1080×1920 screen: a canvas unit is a
// pixel), pressed through the pointer's script as a player would.
class MenuSceneTest : public ::testing::Test {
 protected:
  // The tween service, the graphics and the menus are all in place before LoadAndStart, which
  // builds the scene and leaves the first level waiting in Init.
  MenuSceneTest() : world(CourtsOf({3, 2})) {
    world.engine.SetService(std::make_unique<platform::TweenService>(world.engine));
    platform::GraphicsOptions headless;
    headless.headless = true;
    graphics = platform::InstallGraphics(world.engine, headless);
    MenuScene::AddTo(world.scene);
    world.LoadAndStart();
  }

  GameObject& At(const std::string& path) { return testing::ObjectAt(world.engine, path); }
  template <class C>
  C& Get(const std::string& path) {
    return testing::ComponentAt<C>(world.engine, path);
  }
  platform::Button& ButtonAt(const std::string& path) {
    auto* button = At(path).GetComponent<platform::Button>();
    // Throwing makes a missing button fail with its path, where a null pointer would crash the
    // test. EXPECT_NO_THROW in the path test relies on it.
    if (!button) throw std::logic_error("no button at " + path);
    return *button;
  }
  // Looks at each panel's own active flag and not at its parents.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const char* name : kPanels) {
      if (At("UI/" + std::string(name)).ActiveSelf()) shown.emplace_back(name);
    }
    return shown;
  }
  std::string State() { return world.State().Value(); }
  float TimeScale() { return world.engine.Time().TimeScale(); }

  // The middle of an object as the player sees it, in screen pixels.
  glm::vec2 CentreOf(const std::string& path) {
    return Get<platform::RectTransform>(path).ScreenRect().Center();
  }
  // Press and release fall in separate frames, so a tap takes two. Whether the UI took the press
  // is known only for the current frame and has to be saved before the second Step.
  void Tap(glm::vec2 screen) {
    pointer().ScriptPress(screen);
    world.runner.Step();
    pressTaken = graphics.ui->PressTakenThisFrame();
    pointer().ScriptRelease();
    world.runner.Step();
  }
  platform::Pointer& pointer() { return *world.engine.Service<platform::Pointer>(); }
  platform::Keyboard& keyboard() { return *world.engine.Service<platform::Keyboard>(); }

  // Plays the current level to its end by the shot channels.
  void EndLevel(const std::string& end) {
    world.State().SetValue(GameState::GameStarted);
    world.Throw(end == GameState::GameOver ? "onMissedTheShot" : "onScoredTheShot", 3);
    ASSERT_EQ(State(), end);
  }

  testing::GameWorld world;
  platform::Graphics graphics;
  // Belongs to the latest Tap and is overwritten by the next one.
  bool pressTaken = false;
};

TEST_F(MenuSceneTest, TheScreensAreOneUiRootWithSixNamedPanelsAndOnlyTheMainMenuOn) {
  GameObject& root = At(MenuScene::kRootName);
  ASSERT_NE(root.GetComponent<UiManager>(), nullptr);
  // The static instance must be the manager of this scene, not one left by an earlier test.
  EXPECT_EQ(UiManager::Instance, root.GetComponent<UiManager>());
  for (const char* name : kPanels) {
    GameObject& panel = At("UI/" + std::string(name));
    EXPECT_EQ(panel.Parent(), &root) << name;
    EXPECT_NE(panel.GetComponent<platform::CanvasGroup>(), nullptr) << name;
  }
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
  EXPECT_EQ(State(), GameState::Init);
}

TEST_F(MenuSceneTest, EveryButtonAndPlaceHasItsPathAndNamesAreUniqueAmongSiblings) {
  // These paths must lead to buttons. Those in the second list only have to exist, since they name
  // labels, pictures and places.
  for (const char* path :
       {"UI/MainMenu/Options", "UI/MainMenu/Pause", "UI/MainMenu/TapToPlay",
        "UI/MainMenu/TapToPlay/DailyGift", "UI/GameOverMenu/Retry", "UI/GameCompleteMenu/NextLevel",
        "UI/OptionsMenu/Back", "UI/OptionsMenu/Quit", "UI/PauseMenu/Resume", "UI/GiftMenu/Collect",
        "UI/GiftMenu/Close"}) {
    EXPECT_NO_THROW(ButtonAt(path)) << path;
  }
  for (const char* path : {"UI/MainMenu/Coins",
                           "UI/MainMenu/Baskets/Score",
                           "UI/MainMenu/Zone/Levels",
                           "UI/MainMenu/MissesLeft/Count/Text",
                           "UI/MainMenu/Goal/Text",
                           "UI/MainMenu/CourtName",
                           "UI/MainMenu/Level/Text",
                           "UI/MainMenu/TapToPlay/Prompt",
                           "UI/GiftMenu/Amount",
                           "UI/GameOverMenu/Stats/Score/Value",
                           "UI/PauseMenu/Level",
                           "UI/GameOverMenu/Title",
                           "UI/GameCompleteMenu/Title",
                           "UI/GameCompleteMenu/RewardProgress",
                           "UI/GameCompleteMenu/RewardObject",
                           "UI/GameCompleteMenu/GetReward",
                           "UI/GameCompleteMenu/NextLevel/Coins",
                           "UI/OptionsMenu/Sound/Toggle",
                           "UI/OptionsMenu/Music/Toggle",
                           "UI/OptionsMenu/Vibration/Toggle"}) {
    EXPECT_NE(world.engine.Find(path), nullptr) << path;
  }
  // Walks the whole tree with a stack of its own in place of recursion. The set of names is new
  // for each parent, so "Title" may appear under several panels but not twice under one; a
  // repeated name would make a path ambiguous.
  std::vector<GameObject*> pending{&At(MenuScene::kRootName)};
  while (!pending.empty()) {
    GameObject* object = pending.back();
    pending.pop_back();
    std::set<std::string> names;
    for (const auto& child : object->Children()) {
      EXPECT_TRUE(names.insert(child->Name()).second) << object->Path() << "/" << child->Name();
      pending.push_back(child.get());
    }
  }
}

TEST_F(MenuSceneTest, TheMainMenuShowsTheLevelAndThePromptOnlyWhileTheLevelWaits) {
  auto& level = Get<platform::TextLabel>("UI/MainMenu/Level/Text");
  EXPECT_EQ(level.text, "Level 1");
  EXPECT_TRUE(At("UI/MainMenu/TapToPlay").ActiveSelf());
  // No frame is stepped in this test: the menu has to react within SetValue itself.
  world.State().SetValue(GameState::GameStarted);
  EXPECT_FALSE(At("UI/MainMenu/TapToPlay").ActiveSelf());
  world.Int("currentLevel").SetValue(4);
  EXPECT_EQ(level.text, "Level 4");
  world.State().SetValue(GameState::Init);
  EXPECT_TRUE(At("UI/MainMenu/TapToPlay").ActiveSelf());
}

TEST_F(MenuSceneTest, ATapOnThePromptStartsPlayAndThePromptGoes) {
  // Measured once, before the first tap hides the prompt. The second tap goes to the same point
  // and has to fall through to the court.
  const glm::vec2 prompt = CentreOf("UI/MainMenu/TapToPlay/Prompt");
  Tap(prompt);
  EXPECT_TRUE(pressTaken) << "the UI took the press, so a swipe does not start with it";
  EXPECT_EQ(State(), GameState::GameStarted);
  EXPECT_FALSE(At("UI/MainMenu/TapToPlay").ActiveSelf());
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));

  Tap(prompt);
  EXPECT_FALSE(pressTaken) << "in play the court below is the player's";
}

// The screen is 1080 pixels wide, so x = 540 is its middle, and y = 40 lies close to the top edge.
// The whole-court tap area must not reach up there, or a near miss of a corner button would start
// a game.
TEST_F(MenuSceneTest, ATapOnTheTopRowDoesNotStartPlay) {
  // Between the two corner buttons, above the prompt's area.
  Tap({540, 40});
  EXPECT_EQ(State(), GameState::Init);
}

// Runs the round trip twice, once from a waiting level and once from play, because Back must
// restore the state from before the pause and not a fixed one.
TEST_F(MenuSceneTest, TheOptionsButtonOpensTheOptionsAndBackReturnsToWhereThePlayerWas) {
  Tap(CentreOf("UI/MainMenu/Options"));
  EXPECT_EQ(State(), GameState::Paused);
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_THAT(Shown(), ElementsAre("OptionsMenu"));
  Tap(CentreOf("UI/OptionsMenu/Back"));
  EXPECT_EQ(State(), GameState::Init) << "before the first throw, the level still waits";
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
  // The prompt's own flag is not enough here: its parent, the main menu, was hidden meanwhile and
  // must be back as well.
  EXPECT_TRUE(At("UI/MainMenu/TapToPlay").ActiveInHierarchy());

  Tap(CentreOf("UI/MainMenu/TapToPlay/Prompt"));
  Tap(CentreOf("UI/MainMenu/Options"));
  Tap(CentreOf("UI/OptionsMenu/Back"));
  EXPECT_EQ(State(), GameState::GameStarted);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
}

// One key press, with the state and the panels expected after the frame that handles it.
struct KeyStep {
  platform::Key key;
  std::string state;
  std::vector<std::string> shown;
};

// A player at a desktop keyboard: Space or Enter for each panel's main button, Esc to go back
// (and, from the court, to the options), P to pause and to go on.
TEST_F(MenuSceneTest, TheKeysPressEachPanelsMainButtonGoBackAndPause) {
  using platform::Key;
  // Every step starts where the one before it ended, so the order is part of the test. The second
  // Space changes nothing, because in play there is no main button to press. Escape means two
  // things: from a panel it returns to the earlier state, from the court it opens the options.
  // Enter in the options acts as Back.
  const std::vector<KeyStep> steps = {
      {Key::Escape, GameState::Paused, {"OptionsMenu"}},
      {Key::Escape, GameState::Init, {"MainMenu"}},
      {Key::Space, GameState::GameStarted, {"MainMenu"}},
      {Key::Space, GameState::GameStarted, {"MainMenu"}},
      {Key::P, GameState::Paused, {"PauseMenu"}},
      {Key::P, GameState::GameStarted, {"MainMenu"}},
      {Key::P, GameState::Paused, {"PauseMenu"}},
      {Key::Escape, GameState::GameStarted, {"MainMenu"}},
      {Key::Escape, GameState::Paused, {"OptionsMenu"}},
      {Key::Enter, GameState::GameStarted, {"MainMenu"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    keyboard().ScriptPress(steps[i].key);
    // One frame is enough for a key to take effect, even with the game paused.
    world.runner.Step();
    EXPECT_EQ(State(), steps[i].state);
    EXPECT_THAT(Shown(), ::testing::ElementsAreArray(steps[i].shown));
  }
}

TEST_F(MenuSceneTest, AtALevelsEndEscLeavesThePanelAndEnterOrSpacePressesItsButton) {
  EndLevel(GameState::GameOver);
  // The panel comes up a second after the level ends, so the wait is needed before any key can
  // reach it.
  world.runner.RunSeconds(1);
  ASSERT_THAT(Shown(), ElementsAre("GameOverMenu"));
  // Both keys lead out of a pause elsewhere. Here they must do nothing, or a lost level could be
  // resumed.
  for (platform::Key ignored : {platform::Key::Escape, platform::Key::P}) {
    keyboard().ScriptPress(ignored);
    world.runner.Step();
  }
  EXPECT_THAT(Shown(), ElementsAre("GameOverMenu")) << "a lost level is not sent back into play";
  EXPECT_EQ(State(), GameState::GameOver);
  keyboard().ScriptPress(platform::Key::Enter);
  world.runner.Step();
  EXPECT_EQ(State(), GameState::Init) << "retried";

  // The retry has started the level's counts again, so three baskets now win the level that was
  // just lost.
  EndLevel(GameState::GameComplete);
  world.runner.RunSeconds(1);
  keyboard().ScriptPress(platform::Key::Space);
  world.runner.Step();
  EXPECT_THAT(world.ActiveLevels(), ElementsAre("1/2")) << "on to the next level";
}

TEST_F(MenuSceneTest, TabMovesAFocusAmongTheShownPanelsButtonsButNotOverTheCourt) {
  auto& focus = *world.engine.Service<platform::UiFocus>();
  std::vector<std::string> order;
  // The order is compared by path. TapToPlay is a button too but is missing from the list, since
  // it covers the court.
  for (platform::Selectable* control : focus.FocusOrder()) order.push_back(control->Owner().Path());
  EXPECT_THAT(order, ElementsAre("UI/MainMenu/Options", "UI/MainMenu/Pause",
                                 "UI/MainMenu/TapToPlay/DailyGift", "UI/MainMenu/PlayMode/Switch"))
      << "the court-wide tap area takes no ring";
  // All three keys are handled in order within the single frame below: the first Tab focuses
  // Options, the second Pause, and Enter presses Pause.
  keyboard().ScriptPress(platform::Key::Tab);
  keyboard().ScriptPress(platform::Key::Tab);
  keyboard().ScriptPress(platform::Key::Enter);
  world.runner.Step();
  EXPECT_THAT(Shown(), ElementsAre("PauseMenu")) << "the second stop is the pause button";
  // A focus left on a hidden button would let the next Enter press something the player cannot
  // see.
  EXPECT_EQ(focus.Focused(), nullptr) << "its panel went, and the focus with it";
}

TEST_F(MenuSceneTest, PauseShowsThePausePanelOverAStoppedCourtAndResumeReturnsToPlay) {
  world.State().SetValue(GameState::GameStarted);
  Tap(CentreOf("UI/MainMenu/Pause"));
  EXPECT_EQ(State(), GameState::Paused);
  // The time scale is checked beside the state because either could change without the other: a
  // paused state with time still running would let the ball fly on.
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_THAT(Shown(), ElementsAre("PauseMenu"));
  Tap(CentreOf("UI/PauseMenu/Resume"));
  EXPECT_EQ(State(), GameState::GameStarted);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
}

TEST_F(MenuSceneTest, ALostLevelShowsItsPanelASecondLaterAndRetryRestartsIt) {
  // The number is set by hand, so the title can only come from the variable and not from the level
  // that is really active, which is still 1/1.
  world.Int("currentLevel").SetValue(7);
  EndLevel(GameState::GameOver);
  // After 59 frames the panel must still be hidden and with the 60th it must show, which pins the
  // delay to one second exactly.
  world.runner.Step(59);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
  world.runner.Step(1);
  EXPECT_THAT(Shown(), ElementsAre("GameOverMenu"));
  EXPECT_EQ(Get<platform::TextLabel>("UI/GameOverMenu/Title").text, "LEVEL 7 FAILED");

  Tap(CentreOf("UI/GameOverMenu/Retry"));
  EXPECT_EQ(State(), GameState::Init);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
  EXPECT_TRUE(At("UI/MainMenu/TapToPlay").ActiveSelf());
  // Retry stays on the same level, whatever number the variable was given above.
  EXPECT_THAT(world.ActiveLevels(), ElementsAre("1/1"));
}

TEST_F(MenuSceneTest, AWonLevelShowsItsPanelAndNextLevelAdvances) {
  EndLevel(GameState::GameComplete);
  world.runner.RunSeconds(1);
  EXPECT_THAT(Shown(), ElementsAre("GameCompleteMenu"));
  Tap(CentreOf("UI/GameCompleteMenu/NextLevel"));
  EXPECT_EQ(State(), GameState::Init);
  // Leaving by the button moves the game on to level 2 of court 1, and the label has to follow.
  EXPECT_THAT(world.ActiveLevels(), ElementsAre("1/2"));
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
  EXPECT_EQ(Get<platform::TextLabel>("UI/MainMenu/Level/Text").text, "Level 2");
}

TEST_F(MenuSceneTest, QuitRaisesOnGameQuitAndStartsTheSceneAfreshAtTheEndOfTheFrame) {
  world.State().SetValue(GameState::GameStarted);
  int quits = 0;
  // Keeps the handler connected until the test ends. Its counter is declared above it and so
  // outlives it.
  const platform::Subscription quit =
      world.engine.Assets().Get<platform::EventChannel<void>>("onGameQuit").Observe([&quits] {
        ++quits;
      });
  // A reference that turns false once its object is destroyed. It shows that quitting builds a new
  // UI; comparing paths could not, as the new root has the same name.
  const platform::ObjectRef oldUi = At("UI").Ref();
  // Quit is reached through the options, which pause the game. The fresh scene therefore also has
  // to bring the time scale back from 0 to 1.
  Tap(CentreOf("UI/MainMenu/Options"));
  Tap(CentreOf("UI/OptionsMenu/Quit"));
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(oldUi);
  EXPECT_EQ(State(), GameState::Init);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
}

}  // namespace
}  // namespace hoopcraft
