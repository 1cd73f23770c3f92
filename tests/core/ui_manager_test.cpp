/*
 * Builds a menu scene of one manager and six named panels, and checks which panel is on, which
 * game state is written and whether time runs after each menu operation. Tests act through the
 * manager's methods, the shared game state and the app's pause and quit signals. Start must come
 * first, as loading the scene is what creates the manager. The manager publishes itself in a
 * static Instance that outlives any one engine, so each test destroys its scene before the next
 * one begins.
 */
#include "core/ui_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/constants/game_state.h"
#include "core/game_over_menu.h"
#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::GameObject;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Not;

// The names are also the names of the objects in the scene. Their order is the order in which
// Shown lists them, so an expectation naming several panels would have to follow it.
const std::vector<std::pair<Menus, const char*>> kPanels = {
    {Menus::MainMenu, "MainMenu"},
    {Menus::GameOverMenu, "GameOverMenu"},
    {Menus::GameCompleteMenu, "GameCompleteMenu"},
    {Menus::OptionsMenu, "OptionsMenu"},
    {Menus::PauseMenu, "PauseMenu"},
    {Menus::LoadingMenu, "LoadingMenu"},
};

// A menu scene reduced to what the manager needs: its object with the six panels, each with a
// canvas group, and the game-over panel's title. The scene is registered, so that quitting can
// reload it.
class UiManagerTest : public ::testing::Test {
 protected:
  static inline const std::string kScene{"Menus"};

  UiManagerTest() {
    engine.Log().SetStderrEnabled(false);
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    Catalogue::Create(engine);
    // The builder writes to the fixture's own members, so after a reload `manager` and `title`
    // point into the new scene and pointers copied earlier do not.
    engine.RegisterScene(kScene, {[this](platform::Engine&) { BuildMenus(); }});
  }
  ~UiManagerTest() override {
    // Another test's engine must not find this one's manager.
    EXPECT_EQ(UiManager::Instance, nullptr);
  }

  // Runs before the fixture's destructor, so the manager is already gone when the destructor
  // checks Instance. Destroying a root shortens the list, which is what ends the loop.
  void TearDown() override {
    while (!engine.Roots().empty()) engine.DestroyNow(*engine.Roots().back());
  }

  // Loads the scene and runs its first frame.
  void Start() {
    engine.LoadScene(kScene);
    runner.Step();
  }

  void BuildMenus() {
    GameObject& root = engine.CreateObject("UI");
    manager = &root.AddComponent<UiManager>();
    auto& assets = engine.Assets();
    manager->gameState = &State();
    manager->onGameQuit = &assets.Get<platform::EventChannel<void>>("onGameQuit");
    manager->onNextLevelButtonClicked =
        &assets.Get<platform::EventChannel<void>>("onNextLevelButtonClicked");
    manager->onRestartLevelButtonClicked =
        &assets.Get<platform::EventChannel<void>>("onRestartLevelButtonClicked");
    for (const auto& [menu, name] : kPanels) {
      // Leaves out the panel a test has named, to give the manager an incomplete scene. It may be
      // any panel but GameOverMenu, to which the title and its menu component are attached below.
      if (name == missingPanel) continue;
      GameObject& panel = engine.CreateObject(name, &root);
      panel.AddComponent<platform::CanvasGroup>();
      // The main panel starts on and the other menus off. The loading panel follows
      // `loadingActive`, which therefore has to be set before the scene is loaded.
      panel.SetActive(menu == Menus::MainMenu || (menu == Menus::LoadingMenu && loadingActive));
    }
    GameObject* gameOver = root.FindChild("GameOverMenu");
    title = &engine.CreateObject("Title", gameOver).AddComponent<platform::TextLabel>();
    auto& menu = gameOver->AddComponent<GameOverMenu>();
    menu.levelText = title;
    menu.currentLevel = &Int("currentLevel");
  }

  platform::Variable<std::string>& State() {
    return engine.Assets().Get<platform::Variable<std::string>>("gameState");
  }
  platform::Variable<int32_t>& Int(std::string_view name) {
    return engine.Assets().Get<platform::Variable<int32_t>>(name);
  }
  // Throws on a destroyed panel, so that a test stops with a message instead of using a null
  // pointer. A test that expects the panel to be gone asks GetMenuObject itself.
  GameObject& Panel(Menus menu) {
    GameObject* panel = manager->GetMenuObject(menu);
    if (!panel) throw std::logic_error("the panel is gone");
    return *panel;
  }
  platform::CanvasGroup& Group(Menus menu) {
    auto* group = Panel(menu).GetComponent<platform::CanvasGroup>();
    if (!group) throw std::logic_error(Panel(menu).Name() + " has no canvas group");
    return *group;
  }
  float Alpha(Menus menu) { return Group(menu).alpha; }
  // The names of the panels switched on.
  std::vector<std::string> Shown() {
    // Asks through Panel, so it throws once any of the six panels has been destroyed.
    std::vector<std::string> shown;
    for (const auto& [menu, name] : kPanels) {
      if (Panel(menu).ActiveSelf()) shown.emplace_back(name);
    }
    return shown;
  }
  float TimeScale() { return engine.Time().TimeScale(); }
  // Reads the states from the event log, which also shows a state that was written and then
  // replaced. Writing the value already held adds no entry.
  std::vector<std::string> StatesWritten() {
    std::vector<std::string> states;
    for (const auto* event : engine.Events().OfKind("state")) {
      states.push_back((*event->fields)["value"].get<std::string>());
    }
    return states;
  }

  // Declared before the runner, which holds on to it and is constructed from it.
  platform::Engine engine;
  platform::Runner runner{engine};
  UiManager* manager = nullptr;
  platform::TextLabel* title = nullptr;
  bool loadingActive = false;
  std::string missingPanel;
};

TEST_F(UiManagerTest, LoadingWritesInitPublishesTheInstanceAndShowsTheMainMenu) {
  // The state and the time scale are left as a lost and stopped game might leave them, so the Init
  // and the 1 checked below must come from loading the scene.
  State().SetValue(GameState::GameOver);
  engine.Time().SetTimeScale(0);
  Start();
  EXPECT_EQ(UiManager::Instance, manager);
  EXPECT_EQ(State().Value(), GameState::Init);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
  EXPECT_EQ(manager->CurrentMenu(), Menus::MainMenu);
}

TEST_F(UiManagerTest, EachPanelIsFoundByNameAndAnyOtherValueMeansTheMainMenu) {
  Start();
  for (const auto& [menu, name] : kPanels) EXPECT_EQ(Panel(menu).Name(), name);
  // 9 and -1 stand for no menu and must give the main panel. Null is the answer for a panel that
  // existed and was destroyed.
  EXPECT_EQ(manager->GetMenuObject(static_cast<Menus>(9)), &Panel(Menus::MainMenu));
  EXPECT_EQ(manager->GetMenuObject(static_cast<Menus>(-1)), &Panel(Menus::MainMenu));
}

TEST_F(UiManagerTest, AMissingPanelIsASetupErrorNamingIt) {
  missingPanel = "PauseMenu";
  // The error has to come from the loading itself, so that an incomplete scene is noticed before
  // anyone asks for the panel.
  EXPECT_THAT([this] { engine.LoadScene(kScene); },
              ::testing::ThrowsMessage<std::logic_error>(::testing::HasSubstr("'PauseMenu'")));
}

TEST_F(UiManagerTest, ShowMenuSwitchesTheFirstFiveSkipsDestroyedOnesAndLeavesTheLoaderAlone) {
  Start();
  manager->ShowMenu(Menus::OptionsMenu);
  EXPECT_THAT(Shown(), ElementsAre("OptionsMenu"));
  // Switched on by hand, because ShowMenu makes the loader the current menu without touching its
  // switch. It must still be on after the call.
  Panel(Menus::LoadingMenu).SetActive(true);
  manager->ShowMenu(Menus::LoadingMenu);
  EXPECT_EQ(manager->CurrentMenu(), Menus::LoadingMenu);
  EXPECT_THAT(Shown(), ElementsAre("LoadingMenu")) << "the five are off, the loader untouched";

  engine.DestroyNow(Panel(Menus::PauseMenu));
  EXPECT_EQ(manager->GetMenuObject(Menus::PauseMenu), nullptr);
  // Showing a destroyed panel must not upset the manager; the call after it proves that the
  // remaining panels still switch.
  manager->ShowMenu(Menus::PauseMenu);
  manager->ShowMenu(Menus::GameOverMenu);
  // Asks this one panel directly, since Shown would throw now that the pause panel is gone.
  EXPECT_TRUE(Panel(Menus::GameOverMenu).ActiveSelf());
}

struct LevelEndCase {
  std::string state;
  Menus menu;
  const char* panel;
};

TEST_F(UiManagerTest, ALevelEndShowsItsPanelOneSecondOfGameTimeLaterWithTimeRunning) {
  Start();
  for (const LevelEndCase& each : std::vector<LevelEndCase>{
           {GameState::GameOver, Menus::GameOverMenu, "GameOverMenu"},
           {GameState::GameComplete, Menus::GameCompleteMenu, "GameCompleteMenu"}}) {
    SCOPED_TRACE(each.state);
    // In the second round the game-over panel is still on from the first. GameStarted has to bring
    // the main panel back, or the check after 59 frames would fail.
    State().SetValue(GameState::GameStarted);
    State().SetValue(each.state);
    // 59 frames make 59/60 s. At half speed the next frame adds 1/120 s, which is still short, and
    // the one after it adds the last 1/120 s.
    runner.Step(59);
    EXPECT_THAT(Shown(), ElementsAre("MainMenu")) << "the court stays in view for a second";
    engine.Time().SetTimeScale(0.5f);
    runner.Step(1);
    EXPECT_THAT(Shown(), ElementsAre("MainMenu")) << "game time: half a frame's worth";
    runner.Step(1);
    EXPECT_THAT(Shown(), ElementsAre(each.panel));
    EXPECT_EQ(manager->CurrentMenu(), each.menu);
    // The scale was 0.5 during the wait, so the 1 was set when the panel opened.
    EXPECT_EQ(TimeScale(), 1);
  }
}

TEST_F(UiManagerTest, TheWaitIsFrozenWithTimeAndOutlivesLaterStatesButNotDeactivation) {
  Start();
  State().SetValue(GameState::GameOver);
  engine.Time().SetTimeScale(0);
  // Five seconds of frames, far more than the wait needs if it were counted in real time.
  runner.Step(300);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu")) << "no game time has passed";

  engine.Time().SetTimeScale(1);
  runner.Step(30);
  // Falls in the middle of the wait: the 30 frames before it and the 30 after it make up the
  // second.
  State().SetValue(GameState::Init);
  runner.Step(30);
  EXPECT_THAT(Shown(), ElementsAre("GameOverMenu")) << "a later state does not cancel the wait";

  State().SetValue(GameState::GameComplete);
  runner.Step(30);
  // Half of the second has passed here. The 120 frames that follow would be enough for a wait that
  // went on as well as for one that began anew, so a panel that stays unchanged means there is
  // none.
  manager->Owner().SetActive(false);
  manager->Owner().SetActive(true);
  runner.Step(120);
  EXPECT_THAT(Shown(), ElementsAre("GameOverMenu")) << "switched off, the wait was dropped";
}

TEST_F(UiManagerTest, TheGameOverPanelNamesTheLevelEachTimeItOpens) {
  Start();
  for (const auto& [level, expected] :
       std::vector<std::pair<int, std::string>>{{7, "LEVEL 7 FAILED"}, {12, "LEVEL 12 FAILED"}}) {
    // In the second round the panel is still open here and names level 7. The title must not
    // follow the new number before the panel opens again.
    Int("currentLevel").SetValue(level);
    State().SetValue(GameState::GameStarted);
    State().SetValue(GameState::GameOver);
    runner.Step(59);
    EXPECT_NE(title->text, expected) << "not before the panel opens";
    runner.Step(1);
    EXPECT_EQ(title->text, expected);
  }
}

TEST_F(UiManagerTest, OptionsStopTimeWhileOpenAndLeavingThemHandsBackTheStateTheyFound) {
  Start();
  // Both states are tried because the way back has to restore the one that was found: a fixed
  // GameStarted would begin play from a menu opened during Init.
  for (const std::string& before : {GameState::GameStarted, GameState::Init}) {
    SCOPED_TRACE(before);
    State().SetValue(before);
    manager->ShowOptionsMenu();
    EXPECT_EQ(State().Value(), GameState::Paused);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_THAT(Shown(), ElementsAre("OptionsMenu"));
    const double gameTime = engine.Time().Time();
    runner.Step(10);
    EXPECT_EQ(engine.Time().Time(), gameTime);

    manager->TurnBackFromOptionsMenu();
    EXPECT_EQ(State().Value(), before) << "opened before the first throw, play has not begun";
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
  }
}

// The level's end is written once: written again on the way back, everything that counts a
// level's end would count it twice.
TEST_F(UiManagerTest, OptionsOrAPauseInTheSecondAfterALevelEndKeepItEndedAndItsPanelFollows) {
  Start();
  struct Stop {
    const char* name;
    std::function<void(UiManager&)> stop;
    std::function<void(UiManager&)> back;
    Menus menu;
  };
  // The options and the pause each have their own way in and out, but must treat a level that has
  // ended alike, so both run through the same steps.
  const std::vector<Stop> stops = {
      {"options", [](UiManager& ui) { ui.ShowOptionsMenu(); },
       [](UiManager& ui) { ui.TurnBackFromOptionsMenu(); }, Menus::OptionsMenu},
      {"pause", [](UiManager& ui) { ui.ShowPauseMenu(); }, [](UiManager& ui) { ui.ResumeGame(); },
       Menus::PauseMenu},
  };
  for (const Stop& each : stops) {
    SCOPED_TRACE(each.name);
    // Begins a new round, since GameComplete written over the one left by the first pass would be
    // no change.
    State().SetValue(GameState::Init);
    State().SetValue(GameState::GameStarted);
    State().SetValue(GameState::GameComplete);
    // Counted after the level's end is written, so that any state event from the stop or the way
    // back would raise the number.
    const size_t written = StatesWritten().size();
    // Uses up half of the second before time stops. The 120 frames below then pass at a time scale
    // of 0 and use up nothing of the other half.
    runner.Step(30);
    each.stop(*manager);
    EXPECT_EQ(State().Value(), GameState::GameComplete);
    EXPECT_EQ(TimeScale(), 0);
    runner.Step(120);
    EXPECT_EQ(manager->CurrentMenu(), each.menu) << "the wait stops with time";

    each.back(*manager);
    EXPECT_EQ(State().Value(), GameState::GameComplete);
    EXPECT_EQ(StatesWritten().size(), written) << "no state was written on the way";
    EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
    // 30 frames of the wait passed before the stop, so 29 more leave it one short and the next one
    // opens the panel. A wait begun anew would need 60.
    runner.Step(29);
    EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
    runner.Step(1);
    EXPECT_THAT(Shown(), ElementsAre("GameCompleteMenu")) << "the rest of the second, then";
  }
}

// A state written while the game stood paused (a level that ended, a restart) is newer than
// the one remembered.
TEST_F(UiManagerTest, LeavingAPauseNeverUndoesAStateWrittenMeanwhile) {
  Start();
  State().SetValue(GameState::GameStarted);
  manager->ShowOptionsMenu();
  // Replaces the Paused that opening the options wrote. The remembered GameStarted may no longer
  // be put back, or the lost level would be in play again.
  State().SetValue(GameState::GameOver);
  manager->TurnBackFromOptionsMenu();
  EXPECT_EQ(State().Value(), GameState::GameOver);

  State().SetValue(GameState::GameStarted);
  manager->ShowPauseMenu();
  State().SetValue(GameState::Init);
  manager->ResumeGame();
  EXPECT_EQ(State().Value(), GameState::Init);
}

// `state` is where the case starts and where it must end, `paused` the state expected in the
// background, and `shown` the panels expected there and after coming back.
struct AppPauseCase {
  std::string state;
  bool opensOptions;
  std::string paused;
  std::vector<std::string> shown;
};

TEST_F(UiManagerTest, TheAppGoingToTheBackgroundInPlayPausesItAndComingBackLeavesItPaused) {
  const std::vector<AppPauseCase> cases = {
      {GameState::GameStarted, false, GameState::Paused, {"PauseMenu"}},
      {GameState::Init, false, GameState::Init, {"MainMenu"}},
      {GameState::GameOver, false, GameState::GameOver, {"MainMenu"}},
      {GameState::GameStarted, true, GameState::Paused, {"OptionsMenu"}},
  };
  Start();
  for (const AppPauseCase& each : cases) {
    SCOPED_TRACE(each.state + (each.opensOptions ? " with the options open" : ""));
    State().SetValue(GameState::Init);
    // No frame is run in this loop, so the wait that GameOver begins never ends and the main panel
    // stays on.
    State().SetValue(each.state);
    if (each.opensOptions) manager->ShowOptionsMenu();
    // In the last case the options have already paused the game. The signal must neither open the
    // pause panel over them nor remember Paused in place of GameStarted, which is checked after
    // the way back.
    engine.SendAppPause(true);
    EXPECT_EQ(State().Value(), each.paused);
    EXPECT_THAT(Shown(), ::testing::ElementsAreArray(each.shown));
    if (each.paused == GameState::Paused) {
      EXPECT_EQ(TimeScale(), 0);
    }
    engine.SendAppPause(false);
    EXPECT_EQ(State().Value(), each.paused) << "coming back alone never starts play";
    EXPECT_THAT(Shown(), ::testing::ElementsAreArray(each.shown));

    // Each case leaves by the way that fits its panel. Init and GameOver were not paused and need
    // none.
    if (each.opensOptions) manager->TurnBackFromOptionsMenu();
    if (each.shown[0] == "PauseMenu") manager->ResumeGame();
    EXPECT_EQ(State().Value(), each.state);
    EXPECT_EQ(TimeScale(), 1);
  }
}

TEST_F(UiManagerTest, PauseChangesOnlyTheStateAndResumeReturnsToIt) {
  Start();
  State().SetValue(GameState::GameStarted);
  // Writes Paused and nothing else, unlike ShowPauseMenu, which also stops time and opens the
  // pause panel.
  manager->PauseGame();
  EXPECT_EQ(State().Value(), GameState::Paused);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu")) << "no panel changes on pause";
  EXPECT_EQ(TimeScale(), 1) << "and time runs on";

  // Time and panel are set by hand, as PauseGame left both alone, to show that ResumeGame puts
  // back the time scale and the main panel along with the state.
  engine.Time().SetTimeScale(0);
  manager->ShowMenu(Menus::PauseMenu);
  manager->ResumeGame();
  EXPECT_EQ(State().Value(), GameState::GameStarted);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));
}

TEST_F(UiManagerTest, APausePressedTwiceStillResumesPlay) {
  Start();
  State().SetValue(GameState::GameStarted);
  manager->PauseGame();
  // The second press finds Paused as the current state. If it remembered that, ResumeGame would go
  // back to Paused and play could not go on.
  manager->PauseGame();
  manager->ResumeGame();
  EXPECT_EQ(State().Value(), GameState::GameStarted);
}

// With nothing remembered there is no state to go back to: writing one would put the game in
// a state that means nothing.
TEST_F(UiManagerTest, ResumeWithoutAPauseBeforeItLeavesTheStateAsItIs) {
  Start();
  State().SetValue(GameState::GameStarted);
  engine.Time().SetTimeScale(0);
  manager->ShowMenu(Menus::PauseMenu);
  manager->ResumeGame();
  EXPECT_EQ(State().Value(), GameState::GameStarted);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_THAT(Shown(), ElementsAre("MainMenu"));

  // A resume uses up what the pause remembered.
  manager->PauseGame();
  manager->ResumeGame();
  State().SetValue(GameState::GameOver);
  // No pause came since the last resume, so there is nothing to go back to. A GameStarted still
  // remembered from then must not replace the GameOver.
  manager->ResumeGame();
  EXPECT_EQ(State().Value(), GameState::GameOver);
  EXPECT_THAT(StatesWritten(), Each(Not(std::string())));
}

TEST_F(UiManagerTest, ButtonOperationsRaiseTheirChannels) {
  Start();
  std::vector<std::string> raised;
  auto& assets = engine.Assets();
  // `name` is captured by value, because the parameter is gone by the time the channel is raised.
  // `raised` is declared before the subscriptions and so outlives them.
  auto note = [&](const char* name) {
    return assets.Get<platform::EventChannel<void>>(name).Observe(
        [&raised, name] { raised.emplace_back(name); });
  };
  const platform::Subscription next = note("onNextLevelButtonClicked");
  const platform::Subscription restart = note("onRestartLevelButtonClicked");
  manager->LoadNextLevel();
  manager->RestartGame();
  EXPECT_THAT(raised, ElementsAre("onNextLevelButtonClicked", "onRestartLevelButtonClicked"));
  EXPECT_EQ(State().Value(), GameState::Init) << "the manager leaves the levels to others";
}

TEST_F(UiManagerTest, QuitRaisesOnGameQuitBeforeTheSceneIsReloaded) {
  Start();
  State().SetValue(GameState::GameStarted);
  // Turns false once the object is destroyed, which lets the test see whether the old scene is
  // still there without touching the object.
  const platform::ObjectRef oldUi = manager->Owner().Ref();
  // Kept because the reload makes BuildMenus overwrite `manager`. After QuitGame the old pointer
  // is only compared, as its object has been destroyed.
  UiManager* oldManager = manager;
  std::vector<std::string> journal;
  // Notes what a listener finds at the moment of the raise: the old scene still alive and the
  // state still GameStarted. After the reload it would find Init.
  const platform::Subscription quit =
      engine.Assets().Get<platform::EventChannel<void>>("onGameQuit").Observe([&] {
        journal.push_back(std::string(oldUi ? "old scene alive" : "old scene gone") + ", " +
                          State().Value());
      });
  oldManager->QuitGame();
  EXPECT_THAT(journal, ElementsAre("old scene alive, GameStarted"));
  EXPECT_FALSE(oldUi) << "the scene was reloaded";
  ASSERT_NE(manager, oldManager);
  EXPECT_EQ(UiManager::Instance, manager);
  EXPECT_EQ(State().Value(), GameState::Init);
}

TEST_F(UiManagerTest, TheAppQuittingWritesInit) {
  Start();
  State().SetValue(GameState::GameStarted);
  engine.SendAppQuit();
  EXPECT_EQ(State().Value(), GameState::Init);
}

TEST_F(UiManagerTest, AnInactiveLoadingPanelAtStartIsLeftAlone) {
  Start();
  runner.Step(60);
  EXPECT_FALSE(Panel(Menus::LoadingMenu).ActiveSelf());
  EXPECT_EQ(Alpha(Menus::MainMenu), 1) << "HideLoader would have faded the current panel";
}

TEST_F(UiManagerTest, AnActiveLoadingPanelAtStartIsHidden) {
  loadingActive = true;
  Start();
  // Hiding the loader works through alpha: its panel stays switched on and turns invisible, while
  // the current panel is faded to 0 over `menuFadeTime`.
  EXPECT_TRUE(Panel(Menus::LoadingMenu).ActiveSelf());
  EXPECT_EQ(Alpha(Menus::LoadingMenu), 0);
  // The extra 0.05 s is three frames, which lets the fade reach its end before the check.
  runner.RunSeconds(manager->menuFadeTime + 0.05);
  EXPECT_EQ(Alpha(Menus::MainMenu), 0);
}

TEST_F(UiManagerTest, TheLoaderFadesTheCurrentPanelOverTheFadeTimeThenCallsBack) {
  Start();
  manager->ShowMenu(Menus::PauseMenu);
  // Both values start opposite to what is expected: the loader's has to drop from 1 to 0 at once,
  // while the pause panel's has to climb from 0 to 1 over the fade.
  Group(Menus::PauseMenu).alpha = 0;
  Group(Menus::LoadingMenu).alpha = 1;
  int shown = 0;
  manager->ShowLoader([&shown] { ++shown; });
  EXPECT_TRUE(Panel(Menus::LoadingMenu).ActiveSelf());
  EXPECT_EQ(Alpha(Menus::LoadingMenu), 0);
  // Nine frames in, the fade is part of the way and the callback must not have run. After 18
  // frames, or 0.3 s, the fade is over and the callback has run once.
  runner.Step(9);
  EXPECT_GT(Alpha(Menus::PauseMenu), 0);
  EXPECT_LT(Alpha(Menus::PauseMenu), 1);
  EXPECT_EQ(shown, 0);
  runner.Step(9);
  EXPECT_EQ(Alpha(Menus::PauseMenu), 1);
  EXPECT_EQ(shown, 1);

  int hidden = 0;
  manager->HideLoader([&hidden] { ++hidden; });
  runner.Step(18);
  EXPECT_EQ(Alpha(Menus::PauseMenu), 0);
  EXPECT_EQ(hidden, 1);
  // The callback is optional, so a fade without one has to run to its end with nothing to call.
  manager->HideLoader();
  runner.Step(18);
}

}  // namespace
}  // namespace hoopcraft
