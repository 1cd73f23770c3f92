#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/menus.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace platform

// The screen controller of the game scene. Its object's direct children are the six panels,
// named after the Menus values ("MainMenu", "GameOverMenu", "GameCompleteMenu", "OptionsMenu",
// "PauseMenu", "LoadingMenu"), each with a CanvasGroup; all six must be there when it loads.
//
// It shows one of the first five panels at a time, following the game state: the main menu in
// "Init" and "GameStarted", the game-over or level-complete panel one second of game time after
// the level ends. The buttons call its operations; it never advances or reloads a level
// itself, it raises the channels the game manager and the advert counter listen to.
//
// The options and the pause stop the game and hand back the state they found: opened before
// the first throw, going back waits for it again; opened in the second after a level ends,
// the level stays ended (its state is never written a second time, which would count the
// level's statistics again) and its panel follows once time runs again. The app going to the
// background in play pauses it behind the pause panel; coming back leaves it paused.
//
// Service used: platform::TweenService (the loader fades; required when they run).
class UiManager : public platform::ComponentOf<UiManager> {
 public:
  using Callback = std::function<void()>;

  // Seconds of the loader fades.
  float menuFadeTime = 0.3f;
  platform::EventChannel<void>* onGameQuit = nullptr;
  platform::EventChannel<void>* onNextLevelButtonClicked = nullptr;
  platform::EventChannel<void>* onRestartLevelButtonClicked = nullptr;
  platform::Variable<std::string>* gameState = nullptr;

  // The instance loaded last, for panels that are not wired to it (the daily gift's); nullptr
  // once that instance is destroyed.
  static inline UiManager* Instance = nullptr;

  void OnLoad() override;
  void OnStart() override;
  void OnDeactivate() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

  // Switches on the requested panel among the first five and every other one off (panels that
  // no longer exist are skipped); the loading panel is left as it is.
  void ShowMenu(Menus menu);
  // The panel's object (nullptr once destroyed); a value outside 1…5 gives the main menu's.
  platform::GameObject* GetMenuObject(Menus menu) const;
  // The panel last asked for by ShowMenu.
  Menus CurrentMenu() const { return _currentMenu; }

  void ShowLoader(Callback onDone = {});
  void HideLoader(Callback onDone = {});

  void RestartGame();
  // Raises onGameQuit, then reloads the active scene. Outside a frame the reload happens at
  // once and destroys this component: the caller must not touch it afterwards.
  void QuitGame();
  // Shows the options over a stopped game; see SuspendPlay for the state.
  void ShowOptionsMenu();
  // Shows the main menu, hands back the state the options found (see ResumeFromPause) and
  // lets time run.
  void TurnBackFromOptionsMenu();
  // Remembers the state and enters "Paused" (see SuspendPlay); shows no panel and leaves time
  // running.
  void PauseGame();
  // PauseGame with the pause panel over a stopped court: the pause button, and the app going
  // to the background during play.
  void ShowPauseMenu();
  // Returns to the state PauseGame remembered (if any), restores time and shows the main menu.
  void ResumeGame();
  void ShowMainMenu();
  void LoadNextLevel();

  void HandleOnGameStateChanged(const std::string& state);

 private:
  platform::GameObject& FindPanel(const char* name) const;
  platform::CanvasGroup& GroupOf(platform::GameObject* panel, const char* role) const;
  void FadeCurrentMenu(float alpha, Callback onDone);
  void ShowMenuAfterLevelEnd(Menus menu);
  // Enters "Paused", remembering the state it leaves. A second pause keeps the state from
  // before the first; a level that has ended keeps its state.
  void SuspendPlay();
  // Writes back what SuspendPlay remembered, unless something else has written the state
  // since (a level ended or restarted meanwhile stands).
  void ResumeFromPause();
  void SetTimeScale(float scale) const;

  platform::Transform* _transform = nullptr;
  platform::ObjectRef _mainMenu;
  platform::ObjectRef _gameOverMenu;
  platform::ObjectRef _gameCompleteMenu;
  platform::ObjectRef _optionsMenu;
  platform::ObjectRef _pauseMenu;
  platform::ObjectRef _loadingMenu;
  // Empty when nothing is remembered: before the first pause, after each resume, and while a
  // level that has ended is paused.
  std::optional<std::string> _gameStateBeforePause;
  Menus _currentMenu = Menus::MainMenu;
  // The pending one-second waits after level ends, by number; each removes itself once fired.
  std::map<uint64_t, platform::Subscription> _menuTimerSubscribers;
  uint64_t _lastMenuTimer = 0;
};

}  // namespace hoopcraft
