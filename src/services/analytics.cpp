/*
 * Connects the game to its analytics, crash reporting and social services. OnStart initializes the
 * analytics service before it observes the game state, then starts the other two, whose callbacks
 * may come later. State changes become progression events built from the level and shot variables
 * as they stand at that moment. The social callbacks capture engine objects instead of this
 * component, because they can run after it is gone.
 */
#include "services/analytics.h"

#include "core/constants/game_state.h"
#include "platform/app/engine.h"
#include "platform/services/crash_reporter.h"
#include "platform/services/game_analytics.h"
#include "platform/services/social_service.h"

namespace hoopcraft {

using Constants::GameState;
using platform::ProgressionStatus;

void Analytics::OnStart() {
  platform::Engine& engine = GetEngine();
  auto* gameAnalytics = engine.Service<platform::GameAnalytics>();
  if (gameAnalytics != nullptr) gameAnalytics->Initialize();
  UntilDestroyed(gameState->ObserveWithHistory(
      [this](const std::string& current, const std::string& previous) {
        HandleGameStateChanged(current, previous);
      }));
  StartCrashReports();
  StartSocial();
}

void Analytics::StartCrashReports() {
  auto* reporter = GetEngine().Service<platform::CrashReporter>();
  if (reporter == nullptr) return;
  // The continuation runs on the reporter's worker thread and touches only the reporter.
  reporter->CheckDependencies([reporter](platform::DependencyStatus status) {
    reporter->SetCollectionEnabled(true);
    if (status == platform::DependencyStatus::Available) reporter->DefaultInstance();
  });
}

void Analytics::StartSocial() {
  auto* social = GetEngine().Service<platform::SocialService>();
  if (social == nullptr) return;
  // When the service is already up, activation is enough, and no second visibility callback is
  // installed.
  if (social->IsInitialized()) {
    social->ActivateApp();
    return;
  }
  social->Init(
      [social] {
        // Being called back does not prove that initialization succeeded, so the state is checked
        // again.
        if (social->IsInitialized()) social->ActivateApp();
      },
      [&time = GetEngine().Time(), visibility = Visibility{}](bool isGameShown) mutable {
        HandleGameVisibility(time, visibility, isGameShown);
      });
}

void Analytics::HandleGameVisibility(platform::GameTime& time, Visibility& visibility,
                                     bool isGameShown) {
  // Repeated reports are dropped. A second "hidden" would otherwise store the 0 set by the first
  // as the earlier scale, and play would not resume on showing.
  if (isGameShown == !visibility.hidden) return;
  visibility.hidden = !isGameShown;
  if (!isGameShown) {
    // Saved before the scale is zeroed. Hidden at scale 1, the game stores 1 and resumes; hidden
    // during an advert, it stores 0 and stays stopped.
    visibility.scaleWhenHidden = time.TimeScale();
    time.SetTimeScale(0);
    return;
  }
  // Play comes back as it was left: a game hidden under the options panel or an advert stays
  // stopped until the player goes on. Anyone who set the scale meanwhile has the last word.
  if (time.TimeScale() == 0 && visibility.scaleWhenHidden > 0) time.SetTimeScale(1);
}

void Analytics::HandleGameStateChanged(const std::string& current, const std::string& previous) {
  auto* service = GetEngine().Service<platform::GameAnalytics>();
  if (service == nullptr) return;
  // "GameOver" to "GameStarted" is a retry and counts as a new start, while "Paused" to
  // "GameStarted" falls through to the next test and is dropped there.
  const bool fromLevelBoundary = previous == GameState::Init || previous == GameState::GameOver ||
                                 previous == GameState::GameComplete;
  if (current == GameState::GameStarted && fromLevelBoundary) {
    service->NewProgressionEvent(ProgressionStatus::Start, kProgression1, LevelName());
    return;
  }
  if (current != GameState::GameComplete && current != GameState::GameOver) return;
  const ProgressionStatus status =
      current == GameState::GameComplete ? ProgressionStatus::Complete : ProgressionStatus::Fail;
  service->NewProgressionEvent(status, kProgression1, LevelName(),
                               "missed: " + std::to_string(missedShootCountInCurrentLevel->Value()),
                               scoredShootCountInCurrentLevel->Value());
}

std::string Analytics::LevelName() const {
  return "level-" + std::to_string(currentLevel->Value());
}

}  // namespace hoopcraft
