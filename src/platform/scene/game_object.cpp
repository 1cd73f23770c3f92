/*
 * Keeps a scene object's place in the tree: active state, parent, child lookup and components.
 * Changes of parent and activation go through the engine, which also queues components attached to
 * an object already born. Active state and path are worked out by walking the parent links on each
 * call, so they need no updating when an ancestor changes.
 */
#include "platform/scene/game_object.h"

#include <stdexcept>

#include "platform/app/engine.h"

namespace hoopcraft::platform {

GameObject::GameObject(Engine& engine, std::string name)
    : _engine(&engine), _slot(std::make_shared<GameObject*>(this)), _name(std::move(name)) {}

// Handles share this slot and may outlive the object; clearing it makes them read null.
GameObject::~GameObject() {
  *_slot = nullptr;
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* object = this; object != nullptr; object = object->_parent) {
    if (!object->_activeSelf) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active || _destroyed) return;
  _activeSelf = active;
  _engine->SyncActivation(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
  if (parent == _parent || parent == this) return;
  // Walking up from the new parent finds a cycle before anything has been changed.
  for (const GameObject* p = parent; p != nullptr; p = p->_parent) {
    if (p == this) throw std::logic_error("cannot parent '" + _name + "' under its own child");
  }
  // Read before the move, because afterwards the same calls would answer relative to the new
  // parent.
  const glm::vec3 position = _transform.Position();
  const glm::quat rotation = _transform.Rotation();
  const glm::vec3 scale = _transform.LossyScale();
  const bool wasActive = ActiveInHierarchy();

  _engine->Adopt(_engine->Detach(*this), parent);
  _transform.ParentChanged();

  if (keepWorldPose) {
    _transform.SetPosition(position);
    _transform.SetRotation(rotation);
    const glm::vec3 parentScale = parent ? parent->GetTransform().LossyScale() : glm::vec3(1);
    // An object of world scale 6 put under a parent of scale 2 gets local scale 3.
    _transform.SetLocalScale(scale / parentScale);
  }
  // Callbacks are needed only if the move changed the state, as when an active object lands under
  // an inactive parent.
  if (wasActive != ActiveInHierarchy()) _engine->SyncActivation(*this);
}

GameObject& GameObject::Child(size_t index) const {
  if (index >= _children.size()) {
    throw std::out_of_range("'" + _name + "' has no child at index " + std::to_string(index));
  }
  return *_children[index];
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->_children) {
      if (child->_name == name && !child->_destroyed) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this object and so gives nullptr.
  return const_cast<GameObject*>(current == this ? nullptr : current);
}

std::string GameObject::Path() const {
  return _parent ? _parent->Path() + "/" + _name : _name;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->_owner = this;
  _components.push_back(std::move(component));
  if (_born) _engine->QueueBirth(*this);
}

}  // namespace hoopcraft::platform
