#pragma once

#include <functional>

#include "platform/app/engine.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

class AnalyticsJournal;

// The social service's part the game uses: initialisation with two callbacks, and app
// activations, written to the analytics journal as {"event":"activation",…}.
//
// - Init completes at once on the desktop: the init-complete callback runs inside it.
// - The game-visibility callback follows the app going to the background and back (the
//   engine's app-pause path: minimised, hidden, sent away): false when hidden, true when
//   shown again. It stays registered for the run, so it must hold nothing that a scene owns.
class SocialService : public EngineService {
 public:
  using InitComplete = std::function<void()>;
  using Visibility = std::function<void(bool isGameShown)>;

  SocialService(Engine& engine, AnalyticsJournal& journal) : _engine(engine), _journal(journal) {}

  bool IsInitialized() const { return _initialized; }
  void Init(InitComplete onInitComplete, Visibility onGameVisibility);
  void ActivateApp();

 private:
  Engine& _engine;
  AnalyticsJournal& _journal;
  bool _initialized = false;
  Subscription _appPause;
};

}  // namespace hoopcraft::platform
