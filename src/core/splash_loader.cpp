/*
 * Runs the splash as a chain of timed steps beside a per-frame update. The chain gives each panel
 * its turn, waits for the background load, releases it and removes the splash, while the update
 * fades the current panel in and moves the slider. The two share the panel index and the load
 * handle. One subscription holds whichever step is pending, so disposing of it stops the whole
 * chain.
 */
#include "core/splash_loader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "platform/services/services_runtime.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"

namespace hoopcraft {

namespace {

// The load stands here while its activation is held back.
constexpr float kLoadReady = 0.9f;
// The slider's blend reaches the target fully after ten seconds.
constexpr float kBlendPerSecond = 0.1f;

}  // namespace

bool SplashLoader::Approximately(float a, float b) {
  const float epsilon = std::numeric_limits<float>::epsilon();
  // The relative tolerance shrinks to nothing near zero, so a fixed floor of eight epsilons takes
  // over. At 0.9 the relative part is 9e-7 and the floor, about 9.5e-7, decides.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), epsilon * 8);
}

// ---- Life ----------------------------------------------------------------------------------

void SplashLoader::OnLoad() {
  _canvasGroup = Owner().GetComponent<platform::CanvasGroup>();
  // Later steps index the first panel without checking, so an empty list has to stop here.
  if (_canvasGroup == nullptr || fadeGroups.empty()) {
    throw std::logic_error("SplashLoader on '" + Owner().Path() +
                           "' needs a CanvasGroup of its own and at least one panel");
  }
  // The routine's waits are copied once, so changing these fields later does not alter its timing;
  // the fades still read eachFadeDuration directly.
  _waitEachFadeDurationWfs = eachFadeDuration;
  _waitBeforeNextGroupWfs = waitBeforeNextGroup;
  _hasSlider = slider != nullptr;
  for (platform::CanvasGroup* group : fadeGroups) group->alpha = 0;
  // The routine starts before OnStart creates the load, which is why the load's readers accept a
  // null handle.
  Loader();
  GetEngine().KeepAcrossSceneLoads(Owner());
}

void SplashLoader::OnStart() {
  StartServices();
  _sceneLoader = GetEngine().LoadSceneInBackground(gameSceneName);
  // Held back so that the game scene cannot take over before the last panel has had its turn;
  // CheckTheLoad lifts this.
  _sceneLoader->SetAllowActivation(false);
}

void SplashLoader::StartServices() {
  auto* runtime = GetEngine().Service<platform::ServicesRuntime>();
  if (runtime == nullptr) return;
  // The runtime is initialized before its services start, and whatever is already running is left
  // alone.
  if (!runtime->IsInitialized()) runtime->Initialize();
  // The services the runtime carries (the notifications among them, when the game has them).
  for (platform::ServicesRuntime::Carried* service : runtime->Services()) {
    if (!service->IsRunning()) service->StartService();
  }
}

void SplashLoader::OnDestroy() {
  _loaderSubscriber.Dispose();
}

// ---- Each frame ----------------------------------------------------------------------------

void SplashLoader::OnUpdate() {
  // A fresh fade each frame: the panel closes in on full opacity and stays there. The fades
  // end with the splash object.
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) {
    // The fade captures the panel itself, not the index, so it keeps its target when the next
    // panel's turn comes.
    platform::CanvasGroup* group = fadeGroups.at(static_cast<size_t>(_currentFadeGroupIndex));
    tweens->To<float>(
        Owner(), [group] { return group->alpha; }, [group](float value) { group->alpha = value; },
        1.0f, eachFadeDuration);
  }
  const float progress = LoadProgress();
  // A held load stops short of 1, so the ready point counts as complete and the slider can fill.
  const float target = Approximately(progress, kLoadReady) ? 1.0f : progress;
  if (_hasSlider) {
    // Moves the slider by a share t of the remaining gap: from 0.4 towards 1 with t at 0.1 it goes
    // to 0.46. The clamp matters because t keeps growing, and a share above 1 would overshoot.
    slider->SetValue(std::lerp(slider->Value(), target, std::clamp(t, 0.0f, 1.0f)));
  }
  t += GetEngine().Time().DeltaTime() * kBlendPerSecond;
}

float SplashLoader::LoadProgress() const {
  return _sceneLoader ? _sceneLoader->Progress() : 0.0f;
}

// ---- The routine ---------------------------------------------------------------------------

void SplashLoader::Loader() {
  ShowPanel(0);
}

void SplashLoader::ShowPanel(size_t index) {
  _currentFadeGroupIndex = static_cast<int32_t>(index);
  platform::TimerService& timers = GetEngine().Timers();
  // Each panel takes its fade plus its pause, 0.3 + 1 = 1.3 s by default, before the next index or
  // the load check follows.
  _loaderSubscriber = timers.After(_waitEachFadeDurationWfs, [this, index, &timers] {
    _loaderSubscriber = timers.After(_waitBeforeNextGroupWfs, [this, index] {
      if (index + 1 < fadeGroups.size()) {
        ShowPanel(index + 1);
      } else {
        WaitForTheLoad();
      }
    });
  });
}

void SplashLoader::WaitForTheLoad() {
  _loaderSubscriber = GetEngine().Timers().EveryFrame([this](float /*scaled*/) { CheckTheLoad(); });
  // Checks at once instead of waiting a frame. The subscription must already be set: this call may
  // reach Disappear, whose timer would otherwise be overwritten by the per-frame check.
  CheckTheLoad();
}

void SplashLoader::CheckTheLoad() {
  // Usually takes two passes: one finds the load ready and allows activation, a later one finds it
  // done.
  if (_sceneLoader && _sceneLoader->IsDone()) {
    Disappear();
  } else if (_sceneLoader && Approximately(_sceneLoader->Progress(), kLoadReady)) {
    _sceneLoader->SetAllowActivation(true);
  }
}

void SplashLoader::Disappear() {
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) {
    platform::CanvasGroup* group = _canvasGroup;
    tweens->To<float>(
        Owner(), [group] { return group->alpha; }, [group](float value) { group->alpha = value; },
        0.0f, waitBeforeDisappearSplash);
  }
  // Replaces the per-frame check, so Disappear runs once. Removal hangs on this timer rather than
  // on the fade, so the splash goes even without a tween service.
  _loaderSubscriber = GetEngine().Timers().After(waitBeforeDisappearSplash,
                                                 [this] { GetEngine().DestroyNow(Owner()); });
}

}  // namespace hoopcraft
