#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/log/logger.h"
#include "platform/log/recorder.h"
#include "platform/random/random.h"
#include "platform/scene/game_object.h"
#include "platform/shared/asset_registry.h"
#include "platform/shared/signal.h"
#include "platform/time/clock.h"
#include "platform/time/game_time.h"
#include "platform/time/timer_service.h"

namespace hoopcraft::platform {

// Phases of a frame that engine modules (input, physics, tweens, rendering) hook into.
enum class FramePhase { Input, Physics, Tweens, Render };

// Base of the engine's pluggable services (physics world, renderer, input, audio, ...).
class EngineService {
 public:
  virtual ~EngineService() = default;
};

// Builds one piece of a scene. A scene is a list of such steps: a normal load runs them all at
// once, a background load runs one per frame.
using SceneStep = std::function<void(class Engine&)>;

// A scene being built in the background, one step per frame.
class SceneLoad {
 public:
  // 0 … 0.9 while building, 0.9 while activation is held back, 1 once active.
  float Progress() const;
  bool IsDone() const { return _done; }
  bool AllowActivation() const { return _allowActivation; }
  void SetAllowActivation(bool allow) { _allowActivation = allow; }
  const std::string& SceneName() const { return _scene; }

 private:
  friend class Engine;
  std::string _scene;
  size_t _builtSteps = 0;
  size_t _totalSteps = 0;
  bool _allowActivation = true;
  bool _done = false;
  std::vector<std::unique_ptr<GameObject>> _roots;
  std::vector<ObjectRef> _births;
};

// The scene engine: the object tree and its lifecycle, the frame, and the services every
// component reaches through its object (time, timers, random, clock, log, recorder, assets).
//
// Each frame, in this order:
//  1. Input phase: the frame's pointer state, window and app events.
//  2. Objects created since the last frame come alive (OnLoad/OnActivate); OnStart of
//     components activated since the last frame, in activation order.
//  3. Physics phase: fixed substeps; contacts delivered after each substep.
//  4. OnStart of anything activated since step 2, then OnUpdate of active components in tree
//     order. A component activated during this walk gets its first OnUpdate next frame.
//  5. Timers and per-frame streams.
//  6. Tweens phase.
//  7. Deferred destroys, then scene loads and the background load's next step.
//  8. Render phase.
//
// Lifecycle: an object (or component) created by CreateObject/AddComponent comes alive at the
// next of: the end of the scene step that made it, the start of the next frame, or
// AwakenNewObjects(). Instantiate brings its copy alive before it returns. Once alive, each
// change of active-in-hierarchy runs, for the object and each descendant whose state changes,
// parent first and depth first, each component in order: OnLoad (first time only) then
// OnActivate, or OnDeactivate. Destroy (end of frame) and DestroyNow run OnDeactivate (if
// active) and OnDestroy (if ever loaded), children first.
class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  AssetRegistry& Assets() { return _assets; }
  GameTime& Time() { return _time; }
  TimerService& Timers() { return _timers; }
  Random& Rng() { return _random; }
  Clock& LocalClock() { return _clock; }
  Logger& Log() { return _logger; }
  Recorder& Events() { return _recorder; }
  // Stamps the transforms' changes in the order they happen (Transform::WorldStamp).
  uint64_t NextTransformStamp() { return ++_transformStamps; }

  template <class S>
  S* Service() const {
    for (const auto& [type, service] : _services) {
      if (type == typeid(S)) return static_cast<S*>(service.get());
    }
    return nullptr;
  }
  // Installs (or replaces) a service; services are destroyed after every scene object.
  template <class S>
  S& SetService(std::unique_ptr<S> service) {
    S& ref = *service;
    InstallService(typeid(S), std::move(service));
    return ref;
  }
  Signal<>& Phase(FramePhase phase) { return _phases[static_cast<size_t>(phase)]; }

  // Objects
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  void Destroy(GameObject& object);
  void DestroyNow(GameObject& object);
  void KeepAcrossSceneLoads(GameObject& object);
  void AwakenNewObjects();
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
  // A root by name, or a descendant by "Root/Child/Name"; nullptr when missing.
  GameObject* Find(std::string_view path) const;
  std::vector<GameObject*> FindWithTag(std::string_view tag) const;

  // Scenes
  void RegisterScene(std::string name, std::vector<SceneStep> steps);
  bool HasScene(std::string_view name) const;
  // Replaces the current scene with a fresh build (objects kept across loads stay). Requested
  // during a frame, it happens at the end of that frame.
  void LoadScene(std::string_view name);
  void ReloadActiveScene() { LoadScene(_activeScene); }
  // The handle stays valid after the load completes; a new background load replaces this one.
  std::shared_ptr<SceneLoad> LoadSceneInBackground(std::string_view name);
  const std::string& ActiveSceneName() const { return _activeScene; }

  // The frame
  void StepFrame(float unscaledSeconds);
  bool InFrame() const { return _inFrame; }
  // The app going to the background (minimised, hidden, sent away) or back: OnAppPause of
  // every active component, then AppPauseChanged.
  void SendAppPause(bool paused);
  // For engine services that follow the app's visibility (no component to hang it on).
  Signal<bool>& AppPauseChanged() { return _appPauseChanged; }
  void SendAppQuit();
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

 private:
  friend class GameObject;
  friend class Component;

  void InstallService(std::type_index type, std::unique_ptr<EngineService> service);
  GameObject& NewObject(std::string name, GameObject* parent);
  GameObject& CloneTree(const GameObject& original, GameObject* parent);
  void QueueBirth(GameObject& object);
  void Birth(GameObject& object);
  void SyncActivation(GameObject& root);
  void SyncComponent(Component& component, bool objectLive);
  void DestroyTree(GameObject& object);
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
  void RunPendingStarts();
  void UpdateWalk();
  void ProcessDeferredDestroys();
  void ProcessSceneRequests();
  void BuildScene(const std::string& name);
  void BuildNextBackgroundStep();
  void ActivateBackgroundScene();
  void DestroySceneObjects();
  void ForEachActiveComponent(const std::function<void(Component&)>& visit);
  const std::vector<SceneStep>& StepsOf(std::string_view name) const;

  // Destroyed last: the assets outlive every object and service.
  AssetRegistry _assets;
  Logger _logger;
  Recorder _recorder;
  GameTime _time;
  TimerService _timers;
  Random _random;
  Clock _clock;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> _services;
  Signal<> _phases[4];
  Signal<bool> _appPauseChanged;

  std::vector<std::unique_ptr<GameObject>> _roots;
  std::vector<std::unique_ptr<GameObject>>* _rootTarget = &_roots;
  std::vector<ObjectRef> _pendingBirths;
  std::vector<ObjectRef>* _birthTarget = &_pendingBirths;
  std::vector<Component*> _pendingStarts;
  std::vector<Component*> _updateList;
  // Counts the changes that can change what the update walk visits (UpdateWalk).
  uint64_t _treeVersion = 1;
  uint64_t _updateListVersion = 0;
  std::vector<GameObject*> _walkStack;
  std::vector<ObjectRef> _deferredDestroys;
  std::vector<std::unique_ptr<GameObject>> _graveyard;
  uint64_t _activationStamp = 0;
  uint64_t _transformStamps = 0;

  std::vector<std::pair<std::string, std::vector<SceneStep>>> _scenes;
  std::string _activeScene;
  std::string _requestedScene;
  std::shared_ptr<SceneLoad> _backgroundLoad;

  bool _inFrame = false;
  bool _quitRequested = false;
};

}  // namespace hoopcraft::platform
