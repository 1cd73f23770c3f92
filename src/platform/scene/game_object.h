#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"

namespace hoopcraft::platform {

class Engine;

// A node of the scene tree: a name, a tag, an active flag, a transform, ordered children and
// ordered components. Objects are created, copied and destroyed through the Engine.
class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Engine& GetEngine() const { return *_engine; }
  ObjectRef Ref() const { return ObjectRef(_slot); }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }

  bool ActiveSelf() const { return _activeSelf; }
  // True when this object and every ancestor are active.
  bool ActiveInHierarchy() const;
  // Runs the activation callbacks of every object whose active-in-hierarchy state changes.
  void SetActive(bool active);

  GameObject* Parent() const { return _parent; }
  // Moves this object under `parent` (nullptr: to the scene's roots), as its last child.
  // With keepWorldPose the world position, rotation and scale stay as they were; otherwise the
  // local values are kept and the world pose follows the new parent.
  void SetParent(GameObject* parent, bool keepWorldPose = true);

  size_t ChildCount() const { return _children.size(); }
  // Throws std::out_of_range outside 0 .. ChildCount() - 1.
  GameObject& Child(size_t index) const;
  // A direct child by name, or a descendant by a "/"-separated path; nullptr when missing.
  GameObject* FindChild(std::string_view path) const;
  // "Root/Parent/Name".
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& component : _components) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyed()) {
        return typed;
      }
    }
    return nullptr;
  }

  // This object's, then its descendants' (depth first); inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : _children) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectComponents<T>(found, includeInactive);
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }

  bool IsDestroyed() const { return _destroyed; }
  // Only root objects can survive scene loads.
  bool SurvivesSceneLoads() const { return _survivesSceneLoads; }

 private:
  friend class Engine;

  void Attach(std::unique_ptr<Component> component);

  template <class T>
  void CollectComponents(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& component : _components) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyed()) {
        found.push_back(typed);
      }
    }
    for (const auto& child : _children) child->CollectComponents<T>(found, includeInactive);
  }

  Engine* _engine;
  std::shared_ptr<GameObject*> _slot;
  std::string _name;
  std::string _tag = "Untagged";
  bool _activeSelf = true;
  bool _born = false;
  bool _destroyed = false;
  bool _destroyQueued = false;
  bool _survivesSceneLoads = false;
  GameObject* _parent = nullptr;
  Transform _transform{*this};
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace hoopcraft::platform
