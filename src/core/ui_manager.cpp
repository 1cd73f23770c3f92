#include "core/ui_manager.h"

#include <stdexcept>
#include <utility>

#include "core/constants/game_state.h"
#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/canvas_group.h"

namespace hoopcraft {

using Constants::GameState;
using platform::GameObject;

namespace {

constexpr double kLevelEndMenuDelay = 1.0;

}  // namespace

// ---- Life ----------------------------------------------------------------------------------

void UiManager::OnLoad() {
  Instance = this;
  gameState->SetValue(GameState::Init);
  _transform = &GetTransform();
  _mainMenu = FindPanel("MainMenu").Ref();
  _gameOverMenu = FindPanel("GameOverMenu").Ref();
  _gameCompleteMenu = FindPanel("GameCompleteMenu").Ref();
  _optionsMenu = FindPanel("OptionsMenu").Ref();
  _pauseMenu = FindPanel("PauseMenu").Ref();
  _loadingMenu = FindPanel("LoadingMenu").Ref();
}

GameObject& UiManager::FindPanel(const char* name) const {
  GameObject* panel = Owner().FindChild(name);
  if (!panel) {
    throw std::logic_error("UiManager on '" + Owner().Path() + "' has no panel named '" + name +
                           "'");
  }
  return *panel;
}

void UiManager::OnStart() {
  UntilDestroyed(
      gameState->Observe([this](const std::string& state) { HandleOnGameStateChanged(state); }));
  HandleOnGameStateChanged(gameState->Value());
  if (_loadingMenu && _loadingMenu->ActiveSelf()) HideLoader();
}

void UiManager::OnDeactivate() {
  // A level-end panel still waiting is dropped: nothing may switch panels while the menus are
  // switched off.
  _menuTimerSubscribers.clear();
}

void UiManager::OnDestroy() {
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) tweens->KillTarget(this);
  if (Instance == this) Instance = nullptr;
}

void UiManager::OnAppPause(bool paused) {
  // A throw in the air must not land while the player is away. Back again, the pause panel
  // waits for them: returning alone never starts play.
  if (paused && gameState->Value() == GameState::GameStarted) ShowPauseMenu();
}

void UiManager::OnAppQuit() {
  gameState->SetValue(GameState::Init);
}

// ---- Panels --------------------------------------------------------------------------------

void UiManager::HandleOnGameStateChanged(const std::string& state) {
  if (state == GameState::Init || state == GameState::GameStarted) {
    SetTimeScale(1);
    ShowMenu(Menus::MainMenu);
  } else if (state == GameState::GameOver) {
    ShowMenuAfterLevelEnd(Menus::GameOverMenu);
  } else if (state == GameState::GameComplete) {
    ShowMenuAfterLevelEnd(Menus::GameCompleteMenu);
  }
}

// The result stays on the court for a moment before the panel covers it. A later state change
// does not cancel the wait.
void UiManager::ShowMenuAfterLevelEnd(Menus menu) {
  const uint64_t id = ++_lastMenuTimer;
  _menuTimerSubscribers.emplace(id,
                                GetEngine().Timers().After(kLevelEndMenuDelay, [this, id, menu] {
                                  SetTimeScale(1);
                                  ShowMenu(menu);
                                  _menuTimerSubscribers.erase(id);
                                }));
}

void UiManager::ShowMenu(Menus menu) {
  _currentMenu = menu;
  const std::pair<Menus, const platform::ObjectRef*> switched[] = {
      {Menus::MainMenu, &_mainMenu},
      {Menus::GameOverMenu, &_gameOverMenu},
      {Menus::GameCompleteMenu, &_gameCompleteMenu},
      {Menus::OptionsMenu, &_optionsMenu},
      {Menus::PauseMenu, &_pauseMenu},
  };
  for (const auto& [each, panel] : switched) {
    if (GameObject* object = panel->Get()) object->SetActive(each == menu);
  }
}

GameObject* UiManager::GetMenuObject(Menus menu) const {
  switch (menu) {
    case Menus::GameOverMenu:
      return _gameOverMenu.Get();
    case Menus::GameCompleteMenu:
      return _gameCompleteMenu.Get();
    case Menus::OptionsMenu:
      return _optionsMenu.Get();
    case Menus::PauseMenu:
      return _pauseMenu.Get();
    case Menus::LoadingMenu:
      return _loadingMenu.Get();
    default:
      return _mainMenu.Get();
  }
}

void UiManager::ShowMainMenu() {
  ShowMenu(Menus::MainMenu);
}

// ---- Loader --------------------------------------------------------------------------------

void UiManager::ShowLoader(Callback onDone) {
  platform::CanvasGroup& loading = GroupOf(_loadingMenu.Get(), "loading");
  _loadingMenu->SetActive(true);
  loading.alpha = 0;
  FadeCurrentMenu(1, std::move(onDone));
}

void UiManager::HideLoader(Callback onDone) {
  GroupOf(_loadingMenu.Get(), "loading").alpha = 0;
  _loadingMenu->SetActive(true);
  FadeCurrentMenu(0, std::move(onDone));
}

void UiManager::FadeCurrentMenu(float alpha, Callback onDone) {
  GameObject* panel = GetMenuObject(_currentMenu);
  platform::CanvasGroup* group = &GroupOf(panel, "current");
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (!tweens) throw std::logic_error("UiManager's loader fades need the TweenService");
  platform::Tween fade = tweens->To<float>(
      *panel, [group] { return group->alpha; }, [group](float value) { group->alpha = value; },
      alpha, menuFadeTime);
  fade.SetId(this);
  if (onDone) fade.OnComplete(std::move(onDone));
}

platform::CanvasGroup& UiManager::GroupOf(GameObject* panel, const char* role) const {
  if (!panel) {
    throw std::logic_error(std::string("UiManager's ") + role + " panel no longer exists");
  }
  auto* group = panel->GetComponent<platform::CanvasGroup>();
  if (!group) throw std::logic_error("panel '" + panel->Path() + "' has no CanvasGroup");
  return *group;
}

// ---- Buttons -------------------------------------------------------------------------------

void UiManager::RestartGame() {
  onRestartLevelButtonClicked->Raise();
}

void UiManager::QuitGame() {
  onGameQuit->Raise();
  platform::Engine& engine = GetEngine();
  engine.LoadScene(engine.ActiveSceneName());
}

void UiManager::ShowOptionsMenu() {
  ShowMenu(Menus::OptionsMenu);
  SuspendPlay();
  SetTimeScale(0);
}

void UiManager::TurnBackFromOptionsMenu() {
  ShowMenu(Menus::MainMenu);
  ResumeFromPause();
  SetTimeScale(1);
}

void UiManager::PauseGame() {
  SuspendPlay();
}

void UiManager::ShowPauseMenu() {
  PauseGame();
  ShowMenu(Menus::PauseMenu);
  SetTimeScale(0);
}

void UiManager::ResumeGame() {
  ResumeFromPause();
  SetTimeScale(1);
  ShowMenu(Menus::MainMenu);
}

void UiManager::SuspendPlay() {
  const std::string& state = gameState->Value();
  if (state == GameState::GameOver || state == GameState::GameComplete) {
    // Writing a level end back after the pause would end the level again: its statistics and
    // haptic would come twice. Stopped time holds its panel back instead.
    _gameStateBeforePause.reset();
    return;
  }
  // A second pause keeps the state from before the first, or resuming would leave the game
  // paused for good.
  if (!_gameStateBeforePause || state != GameState::Paused) _gameStateBeforePause = state;
  gameState->SetValue(GameState::Paused);
}

void UiManager::ResumeFromPause() {
  // Without a pause before it there is no state to go back to; the current one stays.
  if (!_gameStateBeforePause) return;
  const std::string before = *std::exchange(_gameStateBeforePause, std::nullopt);
  if (gameState->Value() == GameState::Paused) gameState->SetValue(before);
}

void UiManager::LoadNextLevel() {
  onNextLevelButtonClicked->Raise();
}

void UiManager::SetTimeScale(float scale) const {
  GetEngine().Time().SetTimeScale(scale);
}

}  // namespace hoopcraft
