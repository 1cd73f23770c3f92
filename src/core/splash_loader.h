#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/shared/subscription.h"

namespace hoopcraft {

namespace platform {
class CanvasGroup;
class SceneLoad;
class Slider;
}  // namespace platform

// The start-up scene's one component. It starts the services the app carries, loads the game
// scene in the background while it fades its panels in one after another (they pile up), lets
// the game scene take over once every panel has had its turn and the load stands ready, then
// fades itself out over the running game and goes. An optional slider shows the load.
//
// With the defaults and three panels the game scene activates after about 3.9 s, and the
// splash is gone 0.3 s after that. All waits and fades count game time.
//
// Its object must be a root with a CanvasGroup; `fadeGroups` holds at least one panel.
// Service used: platform::ServicesRuntime (skipped when the engine has none).
class SplashLoader : public platform::ComponentOf<SplashLoader> {
 public:
  std::string gameSceneName = "Game";
  platform::Slider* slider = nullptr;
  float eachFadeDuration = 0.3f;
  float waitBeforeNextGroup = 1;
  float waitBeforeDisappearSplash = 0.3f;
  std::vector<platform::CanvasGroup*> fadeGroups;
  // The slider's blend towards the load's progress; grows by a tenth of the frame time.
  float t = 0;

  void OnLoad() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // The panel being faded in.
  int32_t CurrentFadeGroupIndex() const { return _currentFadeGroupIndex; }
  // Equal within single-precision tolerance.
  static bool Approximately(float a, float b);

 private:
  // The step-by-step routine, started once when first loaded; each step waits for the last.
  void Loader();
  void ShowPanel(size_t index);
  void WaitForTheLoad();
  void CheckTheLoad();
  void Disappear();
  void StartServices();
  float LoadProgress() const;

  double _waitEachFadeDurationWfs = 0;
  double _waitBeforeNextGroupWfs = 0;
  platform::CanvasGroup* _canvasGroup = nullptr;
  int32_t _currentFadeGroupIndex = 0;
  bool _hasSlider = false;
  std::shared_ptr<platform::SceneLoad> _sceneLoader;
  platform::Subscription _loaderSubscriber;
};

}  // namespace hoopcraft
