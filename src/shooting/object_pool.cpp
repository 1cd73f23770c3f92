/*
 * Hands out the first inactive copy in the list and grows the list when there is none, so the
 * starting size is no upper limit. Copies are held as references that are resolved at each use,
 * since one may have been destroyed elsewhere.
 */
#include "shooting/object_pool.h"

#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::Helpers {

ObjectPool::ObjectPool(platform::GameObject& templateObject, int size)
    : _template(templateObject.Ref()) {
  Fill(size);
}

void ObjectPool::Fill(int size) {
  _pool.clear();
  for (int i = 0; i < size; ++i) {
    platform::GameObject& copy = MakeCopy();
    copy.SetActive(false);
    _pool.push_back(copy.Ref());
  }
}

platform::GameObject& ObjectPool::GetFromPool(bool isActive) {
  for (const platform::ObjectRef& ref : _pool) {
    platform::GameObject* copy = ref.Get();
    if (copy == nullptr || copy->ActiveInHierarchy()) continue;
    // A copy taken with false still counts as free: until the caller activates it, the next call
    // can return the same one.
    copy->SetActive(isActive);
    return *copy;
  }
  platform::GameObject& copy = MakeCopy();
  _pool.push_back(copy.Ref());
  return copy;
}

void ObjectPool::DestroyAllItems() {
  // The list is emptied before the first copy is destroyed, so code run by the destruction finds
  // no dying copies in the pool.
  const std::vector<platform::ObjectRef> copies = std::move(_pool);
  _pool.clear();
  for (const platform::ObjectRef& ref : copies) {
    if (platform::GameObject* copy = ref.Get()) copy->GetEngine().DestroyNow(*copy);
  }
}

platform::GameObject& ObjectPool::MakeCopy() {
  platform::GameObject* original = _template.Get();
  // Only making a copy needs the template; existing free copies can still be handed out after it
  // is gone.
  if (original == nullptr) {
    throw std::logic_error("object pool: its template object was destroyed");
  }
  platform::GameObject& copy = original->GetEngine().Instantiate(*original);
  copy.GetTransform().SetPosition(original->GetTransform().Position());
  copy.GetTransform().SetRotation(original->GetTransform().Rotation());
  return copy;
}

}  // namespace hoopcraft::Helpers
