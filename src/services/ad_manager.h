#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/subscription.h"

namespace hoopcraft {

// Counts finished games (a restart, a next level and a quit each count one) and shows an
// interstitial advert once `RemoteConfigManager::ShowAdPerXGame` games have passed since the
// last one and an advert is ready; play stops (time scale 0) until the advert completes.
//
// - One instance lives for the whole run: a copy that comes with a reloaded scene destroys its
//   own object at once.
// - The count starts at 2 on each launch, so with the default threshold the first finished
//   game already shows an advert if one is ready; with none ready the count keeps growing and
//   the next game tries again.
// - An advert that reports no completion within `completionWaitSeconds` of unscaled (wall)
//   time gives play back anyway (logged): a broken advert must not freeze the game.
// - The cooldown, off (0) by default: with N > 0 seconds, no advert in the first finished game
//   of a session, and none sooner than N seconds of unscaled time after the last one closed.
//   The remote document's cooldown, when it gives one, replaces this setting.
//
// Service used: platform::InterstitialAds (without it no advert shows; games are still
// counted).
class AdManager : public platform::ComponentOf<AdManager> {
 public:
  platform::EventChannel<void>* onRestartLevelButtonClicked = nullptr;
  platform::EventChannel<void>* onNextLevelButtonClicked = nullptr;
  platform::EventChannel<void>* onGameQuit = nullptr;
  int32_t adCooldownSeconds = 0;
  double completionWaitSeconds = 60;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  void HandleGameQuit();
  void HandleAdComplete(const std::string& network, const std::string& placement);

  // Games since the last advert was shown.
  int32_t PassedGameCount() const { return _passedGameCountAfterLastAd; }
  // The cooldown in force: the remote document's, else `adCooldownSeconds`; 0 or less is off.
  int32_t CooldownSeconds() const;
  // The single live instance, if one is loaded.
  static AdManager* Instance() { return _instance; }

 private:
  bool CooldownAllows() const;
  void WatchForCompletion();
  void HandleCompletionOverdue();
  double Now() const;

  static inline AdManager* _instance = nullptr;
  int32_t _passedGameCountAfterLastAd = 2;
  int32_t _gamesThisSession = 0;
  std::optional<double> _lastAdClosedAt;
  double _shownAt = 0;
  platform::Subscription _completionWatchSubscriber;
};

}  // namespace hoopcraft
