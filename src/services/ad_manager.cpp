/*
 * Counts finished games and decides after each one whether to stop play for an interstitial. Three
 * button and quit channels lead into HandleGameQuit, which counts first and then tests readiness,
 * threshold and cooldown. Showing an advert sets the time scale to 0, and either HandleAdComplete
 * or the per-frame watch sets it back to 1. Elapsed times use the unscaled clock, which the
 * stopped time scale does not hold up.
 */
#include "services/ad_manager.h"

#include "core/saturating_counter.h"
#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "platform/services/interstitial_ads.h"
#include "services/remote_config_manager.h"

namespace hoopcraft {

using platform::InterstitialAds;

// ---- Life ----------------------------------------------------------------------------------

void AdManager::OnLoad() {
  // A duplicate leaves before it is kept across scene loads or can replace the registered
  // instance.
  if (_instance != nullptr) {
    GetEngine().DestroyNow(Owner());
    return;
  }
  GetEngine().KeepAcrossSceneLoads(Owner());
  _instance = this;
}

void AdManager::OnActivate() {
  onRestartLevelButtonClicked->Register(this, &AdManager::HandleGameQuit);
  onNextLevelButtonClicked->Register(this, &AdManager::HandleGameQuit);
  onGameQuit->Register(this, &AdManager::HandleGameQuit);
  if (auto* ads = GetEngine().Service<InterstitialAds>()) {
    ads->InterstitialCompleted().Register(this, &AdManager::HandleAdComplete);
  }
}

void AdManager::OnDeactivate() {
  onRestartLevelButtonClicked->Unregister(this, &AdManager::HandleGameQuit);
  onNextLevelButtonClicked->Unregister(this, &AdManager::HandleGameQuit);
  onGameQuit->Unregister(this, &AdManager::HandleGameQuit);
  if (auto* ads = GetEngine().Service<InterstitialAds>()) {
    ads->InterstitialCompleted().Unregister(this, &AdManager::HandleAdComplete);
  }
}

void AdManager::OnDestroy() {
  // The watch's callback captures this object, so it must not outlive it.
  _completionWatchSubscriber.Dispose();
  // A duplicate being destroyed also comes through here, and must not clear the pointer to the
  // surviving instance.
  if (_instance == this) _instance = nullptr;
}

// ---- Games and adverts ---------------------------------------------------------------------

void AdManager::HandleGameQuit() {
  _passedGameCountAfterLastAd = Helpers::SaturatingCounter::Sum(_passedGameCountAfterLastAd, 1);
  _gamesThisSession = Helpers::SaturatingCounter::Sum(_gamesThisSession, 1);
  auto* ads = GetEngine().Service<InterstitialAds>();
  if (ads == nullptr || !ads->IsInterstitialReady()) return;
  // A refused game keeps its count. With a threshold of 5, the starting 2 grows to 3, 4, 5, so the
  // third finished game passes; after an advert resets it to 0, the next needs five.
  if (_passedGameCountAfterLastAd < RemoteConfigManager::ShowAdPerXGame) return;
  if (!CooldownAllows()) return;
  GetEngine().Time().SetTimeScale(0);
  ads->ShowInterstitial();
  _passedGameCountAfterLastAd = 0;
  WatchForCompletion();
}

void AdManager::HandleAdComplete(const std::string& /*network*/, const std::string& /*placement*/) {
  GetEngine().Time().SetTimeScale(1);
  _completionWatchSubscriber.Dispose();
  _lastAdClosedAt = Now();
}

int32_t AdManager::CooldownSeconds() const {
  // A remote 0 is still a value, so it switches the cooldown off even when the local setting is
  // 30.
  return RemoteConfigManager::RemoteAdCooldownSeconds.value_or(adCooldownSeconds);
}

bool AdManager::CooldownAllows() const {
  const int32_t cooldown = CooldownSeconds();
  if (cooldown <= 0) return true;
  // HandleGameQuit has already counted the current game, so 1 here means the session's first.
  if (_gamesThisSession <= 1) return false;
  // With a cooldown of 30 and an advert closed at 100 s, a game ending at 120 s is refused and one
  // at 130 s passes.
  return !_lastAdClosedAt || Now() - *_lastAdClosedAt >= cooldown;
}

double AdManager::Now() const {
  return GetEngine().Time().UnscaledTime();
}

void AdManager::WatchForCompletion() {
  _shownAt = Now();
  // A per-frame stream, since timers stop at time scale 0.
  _completionWatchSubscriber = GetEngine().Timers().EveryFrame([this](float /*scaled*/) {
    if (Now() - _shownAt >= completionWaitSeconds) HandleCompletionOverdue();
  });
}

void AdManager::HandleCompletionOverdue() {
  // Ending the watch first makes this run once per advert; otherwise later frames would log again
  // and keep forcing the time scale to 1.
  _completionWatchSubscriber.Dispose();
  GetEngine().Log().Warning(
      "the advert shown {:g} s ago has not reported its end; play goes on without it",
      completionWaitSeconds);
  GetEngine().Time().SetTimeScale(1);
}

}  // namespace hoopcraft
