/*
 * Runs a tree of objects frame by frame and keeps the callback order fixed while those callbacks
 * create, switch off and destroy objects. New objects wait in the list _birthTarget points to;
 * Birth marks them born, SyncActivation loads and activates their components, and RunPendingStarts
 * starts them before UpdateWalk visits them. Destroyed objects leave the tree but stay in
 * _graveyard for a while, so raw pointers up the stack remain valid. A background load uses the
 * same creation code with _rootTarget and _birthTarget pointed at its SceneLoad. Changes that
 * affect what UpdateWalk visits must raise _treeVersion.
 */
#include "platform/app/engine.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace hoopcraft::platform {
namespace {

// Subscriptions added while the list is being disposed land in the emptied list and are left for a
// later call.
void DisposeAll(std::vector<Subscription>& subscriptions) {
  // Disposing may run code that adds subscriptions: take the list first.
  std::vector<Subscription> taken = std::move(subscriptions);
  subscriptions.clear();
  for (Subscription& subscription : taken) subscription.Dispose();
}

// Lists the root before its descendants, depth first. The list is a snapshot, so callers that run
// callbacks while walking it must check each object again.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (const auto& child : root.Children()) CollectSubtree(*child, out);
}

}  // namespace

// Building fills the range up to 0.9 and the rest waits for activation: 3 of 6 steps give 0.45. A
// scene without steps counts as built, which also avoids dividing by zero.
float SceneLoad::Progress() const {
  if (_done) return 1.0f;
  if (_totalSteps == 0) return 0.9f;
  return 0.9f * static_cast<float>(_builtSteps) / static_cast<float>(_totalSteps);
}

// Both callbacks hold `this`, which stays good because an Engine can be neither copied nor moved.
Engine::Engine(uint64_t seed) : _random(seed) {
  _time.SetTimeScaleListener([this](float scale, float previous) {
    _recorder.Record("timescale", {{"value", scale}, {"previous", previous}});
  });
  _logger.AddSink([this](LogLevel level, std::string_view line) {
    _recorder.Record("log", {{"level", LogLevelName(level)}, {"line", line}});
  });
}

Engine::~Engine() {
  // Objects go first: their OnDestroy may still reach services and assets.
  _backgroundLoad.reset();
  while (!_roots.empty()) DestroyNow(*_roots.back());
  // Frees the objects' memory while the services still exist; the services then go one by one,
  // last slot first.
  _graveyard.clear();
  while (!_services.empty()) _services.pop_back();
}

// A replacement takes over the old service's slot, and with it the place in the destruction order.
// The old service dies here, so references to it must not be kept.
void Engine::InstallService(std::type_index type, std::unique_ptr<EngineService> service) {
  for (auto& [existing, slot] : _services) {
    if (existing == type) {
      slot = std::move(service);
      return;
    }
  }
  _services.emplace_back(type, std::move(service));
}

// ---- Objects ----------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  Adopt(std::move(object), parent);
  return ref;
}

// The object is in the tree at once, but none of its lifecycle callbacks run until its queued
// birth is handled.
GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  GameObject& object = NewObject(std::move(name), parent);
  QueueBirth(object);
  return object;
}

// Copies parents before children and leaves out whatever is already destroyed. Nothing comes alive
// here: Instantiate decides when. The mark for surviving scene loads is not among the things
// copied.
GameObject& Engine::CloneTree(const GameObject& original, GameObject* parent) {
  GameObject& copy = NewObject(original.Name(), parent);
  copy._tag = original._tag;
  copy._activeSelf = original._activeSelf;
  copy._transform.CopyLocalPose(original._transform);
  for (const auto& component : original._components) {
    if (component->IsDestroyed()) continue;
    std::unique_ptr<Component> clone = component->Clone();
    // SyncComponent reaches the object through _owner, so the clone must point at its new object
    // before it can be activated.
    clone->_owner = &copy;
    copy._components.push_back(std::move(clone));
  }
  for (const auto& child : original._children) {
    if (!child->IsDestroyed()) CloneTree(*child, &copy);
  }
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  GameObject& copy = CloneTree(original, parent);
  // Inside a background build, or under an object not yet alive, the copy waits for its
  // surroundings; otherwise it comes alive now.
  const bool parentAlive = parent == nullptr || parent->_born;
  if (_birthTarget == &_pendingBirths && parentAlive) {
    Birth(copy);
  } else {
    _birthTarget->push_back(copy.Ref());
  }
  return copy;
}

void Engine::QueueBirth(GameObject& object) {
  _birthTarget->push_back(object.Ref());
}

// Repeats until the queue is empty, so objects created by an OnLoad or OnActivate come alive in
// the same call. Each round takes the whole list first, because those callbacks append to it.
void Engine::AwakenNewObjects() {
  while (!_pendingBirths.empty()) {
    std::vector<ObjectRef> births = std::move(_pendingBirths);
    _pendingBirths.clear();
    for (const ObjectRef& ref : births) {
      if (GameObject* object = ref.Get()) Birth(*object);
    }
  }
}

// Marks the whole subtree born before the first callback, since SyncActivation wants every
// ancestor born too. A child queued on its own is born with its parent; its own turn later brings
// in only what was added since.
void Engine::Birth(GameObject& object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* each : subtree) {
    each->_born = true;
    for (const auto& component : each->_components) component->_born = true;
  }
  SyncActivation(object);
}

void Engine::SyncActivation(GameObject& root) {
  ++_treeVersion;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // An object's state is worked out afresh for each component, because the callback just run may
  // have switched the object off or destroyed it.
  for (GameObject* object : subtree) {
    if (object->_destroyed) continue;
    // Components added by a callback during this walk join at their own birth, not here.
    const size_t count = object->_components.size();
    for (size_t i = 0; i < count && !object->_destroyed; ++i) {
      bool live = object->_born && object->ActiveInHierarchy();
      // An object under an unborn parent is not live yet; the parent's own birth will sync it.
      for (const GameObject* p = object->_parent; live && p; p = p->_parent) live = p->_born;
      SyncComponent(*object->_components[i], live);
    }
  }
}

// Acts only when the wanted state differs from the current one. The flags are set before the
// callbacks run, so a sync nested inside a callback sees the new state and does not repeat it.
void Engine::SyncComponent(Component& component, bool objectLive) {
  const bool wanted = objectLive && component._born && !component._destroyed;
  if (wanted && !component._activated) {
    if (!component._loaded) {
      component._loaded = true;
      component.OnLoad();
      // OnLoad may have switched its own object off or destroyed it.
      if (component._destroyed || !component._owner->ActiveInHierarchy()) return;
      // A sync nested inside OnLoad may have activated the component already; going on would run
      // OnActivate twice.
      if (component._activated) return;
    }
    component._activated = true;
    // UpdateWalk compares this stamp with the one from its start to hold back components activated
    // during the walk.
    component._activationStamp = ++_activationStamp;
    // Switching off and on before OnStart queues the component twice; RunPendingStarts passes over
    // the second entry because _started is set by then.
    if (!component._started) _pendingStarts.push_back(&component);
    component.OnActivate();
  } else if (!wanted && component._activated) {
    component._activated = false;
    DisposeAll(component._untilDeactivated);
    component.OnDeactivate();
  }
}

// Only queues the object, which stays alive and in the tree until ProcessDeferredDestroys.
// Repeated calls are ignored.
void Engine::Destroy(GameObject& object) {
  if (object._destroyed || object._destroyQueued) return;
  object._destroyQueued = true;
  _deferredDestroys.push_back(object.Ref());
}

void Engine::DestroyNow(GameObject& object) {
  if (object._destroyed) return;
  DestroyTree(object);
  // The memory stays until the frame ends: callers up the stack may still be inside it.
  _graveyard.push_back(Detach(object));
}

void Engine::DestroyTree(GameObject& object) {
  ++_treeVersion;
  // Set before any callback, so that a DestroyNow on the same object from inside one returns at
  // once.
  object._destroyed = true;
  // A callback may destroy a sibling and so change _children, hence the separate list. A sibling
  // taken out that way stays in memory through _graveyard.
  std::vector<GameObject*> children;
  for (const auto& child : object._children) children.push_back(child.get());
  for (GameObject* child : children) {
    if (!child->_destroyed) DestroyTree(*child);
  }
  for (const auto& owned : object._components) {
    Component& component = *owned;
    if (component._destroyed) continue;
    if (component._activated) {
      component._activated = false;
      DisposeAll(component._untilDeactivated);
      component.OnDeactivate();
    }
    if (component._loaded) component.OnDestroy();
    // Disposed again because OnDeactivate or OnDestroy may have added subscriptions since the
    // first time.
    DisposeAll(component._untilDeactivated);
    DisposeAll(component._untilDestroyed);
    component._destroyed = true;
    // _pendingStarts holds raw pointers, so the component must leave it before its memory goes. A
    // batch already taken by RunPendingStarts is covered by the _destroyed test there.
    std::erase(_pendingStarts, &component);
  }
  *object._slot = nullptr;
}

// Hands over ownership from whichever list holds the object: its parent's children, the scene's
// roots, or the roots staged by a background load.
std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
  auto take = [&object](std::vector<std::unique_ptr<GameObject>>& list) {
    std::unique_ptr<GameObject> taken;
    auto found = std::find_if(list.begin(), list.end(),
                              [&object](const auto& each) { return each.get() == &object; });
    if (found != list.end()) {
      taken = std::move(*found);
      list.erase(found);
    }
    return taken;
  };
  std::unique_ptr<GameObject> taken;
  if (object._parent != nullptr) {
    taken = take(object._parent->_children);
  } else {
    taken = take(_roots);
    if (!taken && _backgroundLoad) taken = take(_backgroundLoad->_roots);
  }
  if (!taken) throw std::logic_error("object '" + object._name + "' is not in the scene tree");
  object._parent = nullptr;
  ++_treeVersion;
  return taken;
}

void Engine::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  ++_treeVersion;
  object->_parent = parent;
  if (parent != nullptr) {
    // The mark is tested on roots only. Dropping it here keeps an object that later becomes a root
    // again from surviving a load on an old mark.
    object->_survivesSceneLoads = false;
    parent->_children.push_back(std::move(object));
  } else {
    _rootTarget->push_back(std::move(object));
  }
}

// DestroySceneObjects looks at roots only, so a child is made a root first; its whole subtree then
// survives with it.
void Engine::KeepAcrossSceneLoads(GameObject& object) {
  if (object._parent != nullptr) object.SetParent(nullptr, true);
  object._survivesSceneLoads = true;
}

// Splits at the first slash: "Root/Child/Name" looks for the root "Root" and asks it for
// "Child/Name". The first live root of that name decides; a later one with the same name is not
// tried.
GameObject* Engine::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  auto findIn = [&](const std::vector<std::unique_ptr<GameObject>>& roots) -> GameObject* {
    for (const auto& root : roots) {
      if (root->_name != rootName || root->_destroyed) continue;
      if (slash == std::string_view::npos) return root.get();
      return root->FindChild(path.substr(slash + 1));
    }
    return nullptr;
  };
  // While a background load builds, its steps find what the earlier steps staged.
  if (_rootTarget != &_roots) {
    if (GameObject* staged = findIn(*_rootTarget)) return staged;
  }
  return findIn(_roots);
}

// Searches the scene's roots only, so objects staged by a background load are not found before
// activation. Results come in tree order.
std::vector<GameObject*> Engine::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  std::vector<GameObject*> all;
  for (const auto& root : _roots) CollectSubtree(*root, all);
  for (GameObject* object : all) {
    if (object->CompareTag(tag) && object->ActiveInHierarchy() && !object->_destroyed) {
      found.push_back(object);
    }
  }
  return found;
}

// ---- Scenes -----------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, std::vector<SceneStep> steps) {
  for (auto& [existing, existingSteps] : _scenes) {
    if (existing == name) {
      existingSteps = std::move(steps);
      return;
    }
  }
  _scenes.emplace_back(std::move(name), std::move(steps));
}

bool Engine::HasScene(std::string_view name) const {
  return std::any_of(_scenes.begin(), _scenes.end(),
                     [name](const auto& scene) { return scene.first == name; });
}

const std::vector<SceneStep>& Engine::StepsOf(std::string_view name) const {
  for (const auto& [existing, steps] : _scenes) {
    if (existing == name) return steps;
  }
  throw std::logic_error("no scene named '" + std::string(name) + "'");
}

void Engine::LoadScene(std::string_view name) {
  StepsOf(name);  // an unknown scene is a setup error, reported at the call
  if (_inFrame) {
    // Building now would destroy objects whose callbacks may still be running. Of several requests
    // in one frame the last one wins.
    _requestedScene = name;
    return;
  }
  // Copied because the view may point into _activeScene, as it does from ReloadActiveScene, and
  // the build assigns to that string.
  BuildScene(std::string(name));
}

void Engine::DestroySceneObjects() {
  // Gathered first, since DestroyNow takes each root out of _roots.
  std::vector<GameObject*> doomed;
  for (const auto& root : _roots) {
    if (!root->_survivesSceneLoads) doomed.push_back(root.get());
  }
  for (GameObject* root : doomed) DestroyNow(*root);
}

void Engine::BuildScene(const std::string& name) {
  DestroySceneObjects();
  _activeScene = name;
  for (const SceneStep& step : StepsOf(name)) {
    step(*this);
    // Each step finds the objects of earlier steps loaded and activated, though their OnStart
    // waits for a frame.
    AwakenNewObjects();
  }
  _recorder.Record("scene", {{"name", name}, {"mode", "single"}});
}

// Builds nothing yet. A load still under way is abandoned and its handle never becomes done; an
// unknown name throws before that load is touched.
std::shared_ptr<SceneLoad> Engine::LoadSceneInBackground(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->_scene = name;
  load->_totalSteps = StepsOf(name).size();
  _backgroundLoad = load;
  return load;
}

// Needs a step left to run, which ProcessSceneRequests checks. While the targets point at the
// load, what the step creates stays out of the scene and unborn; they must be set back before
// other code creates objects.
void Engine::BuildNextBackgroundStep() {
  SceneLoad& load = *_backgroundLoad;
  const std::vector<SceneStep>& steps = StepsOf(load._scene);
  _rootTarget = &load._roots;
  _birthTarget = &load._births;
  steps[load._builtSteps](*this);
  _rootTarget = &_roots;
  _birthTarget = &_pendingBirths;
  ++load._builtSteps;
}

void Engine::ActivateBackgroundScene() {
  // Taken out of the member first, so a background load requested by a callback below is kept.
  std::shared_ptr<SceneLoad> load = std::move(_backgroundLoad);
  DestroySceneObjects();
  _activeScene = load->_scene;
  for (auto& root : load->_roots) {
    root->_parent = nullptr;
    _roots.push_back(std::move(root));
  }
  ++_treeVersion;
  load->_roots.clear();
  // Queued only after the old scene is gone and the new roots are in place, so that OnLoad sees
  // the finished tree.
  for (const ObjectRef& ref : load->_births) _pendingBirths.push_back(ref);
  // Set before the births, so the new objects' callbacks already see the load as done.
  load->_done = true;
  AwakenNewObjects();
  _recorder.Record("scene", {{"name", load->_scene}, {"mode", "background"}});
}

// Does at most one piece of the background load per frame, and activation is a piece of its own: a
// scene of 3 steps goes live in the fourth frame at the earliest.
void Engine::ProcessSceneRequests() {
  if (!_requestedScene.empty()) {
    // The request is cleared before the build, so a LoadScene made by one of its callbacks stays
    // for the next frame.
    BuildScene(std::exchange(_requestedScene, {}));
  }
  if (_backgroundLoad) {
    if (_backgroundLoad->_builtSteps < _backgroundLoad->_totalSteps) {
      BuildNextBackgroundStep();
    } else if (_backgroundLoad->_allowActivation) {
      ActivateBackgroundScene();
    }
  }
}

// ---- The frame --------------------------------------------------------------------------

void Engine::StepFrame(float unscaledSeconds) {
  _inFrame = true;
  // Time and frame numbers move first, so that callbacks, timers and records agree on the current
  // frame.
  _time.BeginFrame(unscaledSeconds);
  _clock.BeginFrame();
  _timers.SetCurrentFrame(_time.FrameCount());
  _recorder.SetFrame(_time.FrameCount());

  Phase(FramePhase::Input).Raise();
  AwakenNewObjects();
  RunPendingStarts();
  Phase(FramePhase::Physics).Raise();
  // A second round for what the physics phase created or activated, which thus still gets its
  // OnUpdate in this frame.
  AwakenNewObjects();
  RunPendingStarts();
  UpdateWalk();
  _timers.Tick(_time.FrameCount(), _time.DeltaTime());
  Phase(FramePhase::Tweens).Raise();
  ProcessDeferredDestroys();
  ProcessSceneRequests();
  // By now the callbacks of the earlier phases have returned. Objects destroyed during rendering
  // wait for the next frame's clearing.
  _graveyard.clear();
  Phase(FramePhase::Render).Raise();
  _inFrame = false;
}

void Engine::RunPendingStarts() {
  while (!_pendingStarts.empty()) {
    std::vector<Component*> starts = std::move(_pendingStarts);
    _pendingStarts.clear();
    for (size_t i = 0; i < starts.size(); ++i) {
      // A component destroyed by an earlier OnStart is still in memory until the frame ends.
      Component* component = starts[i];
      // A component switched off before its turn loses its entry here; its next activation queues
      // it again, as _started is still false.
      if (component->_destroyed || !component->_activated || component->_started) continue;
      component->_started = true;
      // The update list holds started components only, so each start makes it out of date.
      ++_treeVersion;
      component->OnStart();
    }
  }
}

// Visits a snapshot, testing each component again because an earlier visit may have switched it
// off or destroyed it. Unlike the update walk, it includes components that have not started.
void Engine::ForEachActiveComponent(const std::function<void(Component&)>& visit) {
  std::vector<GameObject*> all;
  for (const auto& root : _roots) CollectSubtree(*root, all);
  std::vector<Component*> components;
  for (GameObject* object : all) {
    for (const auto& component : object->_components) {
      if (component->_activated) components.push_back(component.get());
    }
  }
  for (Component* component : components) {
    if (component->_activated && !component->_destroyed) visit(*component);
  }
}

void Engine::UpdateWalk() {
  // The list of what to update holds until the tree, an object's active flag or a component's
  // life changes; most frames change none of them. The walk's stack keeps its storage from one
  // rebuild to the next.
  if (_updateListVersion != _treeVersion) {
    _updateList.clear();
    std::vector<GameObject*>& stack = _walkStack;
    stack.clear();
    // Pushed in reverse because the stack returns the last entry first: roots A, B go in as B, A,
    // so A and its whole subtree come out before B.
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* object = stack.back();
      stack.pop_back();
      // Skips the whole subtree, as nothing below an inactive object can be active.
      if (!object->_activeSelf) continue;
      for (const auto& component : object->_components) {
        if (component->_activated && component->_started) _updateList.push_back(component.get());
      }
      for (auto it = object->_children.rbegin(); it != object->_children.rend(); ++it) {
        stack.push_back(it->get());
      }
    }
    _updateListVersion = _treeVersion;
  }
  // With the stamp at 7 here, a component activated by an OnUpdate gets 8 and waits for the next
  // frame, even if it was in the list and was merely switched off and on.
  const uint64_t walkStamp = _activationStamp;
  for (Component* component : _updateList) {
    // Components destroyed during the walk are still in memory, and the raised _treeVersion forces
    // a rebuild before the list is used again.
    if (component->_destroyed || !component->_activated) continue;
    if (component->_activationStamp > walkStamp) continue;
    component->OnUpdate();
  }
}

// Repeats until none are left, so a Destroy called from an OnDestroy is carried out in the same
// frame. Objects that went earlier, alone or with a parent, are skipped.
void Engine::ProcessDeferredDestroys() {
  while (!_deferredDestroys.empty()) {
    std::vector<ObjectRef> doomed = std::move(_deferredDestroys);
    _deferredDestroys.clear();
    for (const ObjectRef& ref : doomed) {
      if (GameObject* object = ref.Get()) DestroyNow(*object);
    }
  }
}

void Engine::SendAppPause(bool paused) {
  ForEachActiveComponent([paused](Component& component) { component.OnAppPause(paused); });
  _appPauseChanged.Raise(paused);
}

void Engine::SendAppQuit() {
  ForEachActiveComponent([](Component& component) { component.OnAppQuit(); });
}

}  // namespace hoopcraft::platform
