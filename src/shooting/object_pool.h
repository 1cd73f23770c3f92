#pragma once

#include <vector>

#include "platform/scene/object_ref.h"

namespace hoopcraft::platform {
class GameObject;
}

namespace hoopcraft::Helpers {

// Reusable copies of one template object. A copy is free while it is not active in the scene;
// whoever takes one hands it back by switching it off. The pool never switches a handed-out copy
// off itself. Copies are top-level objects made with the template's world position and rotation.
class ObjectPool {
 public:
  // Stores the template, then fills the pool with `size` copies.
  ObjectPool(platform::GameObject& templateObject, int size);

  // Starts a new list of `size` switched-off copies. Copies of an earlier list are dropped from
  // the pool, not destroyed. A size of 0 or less leaves the pool empty.
  void Fill(int size);
  // The earliest-made free copy, switched to `isActive`; when none is free, a new copy (with the
  // template's own active flag), added to the pool.
  platform::GameObject& GetFromPool(bool isActive);
  // Destroys every copy at once, in list order, and empties the pool. The template stays.
  void DestroyAllItems();

  // Every copy the pool holds, in the order they were made (destroyed ones read as null).
  const std::vector<platform::ObjectRef>& Pool() const { return _pool; }

 private:
  platform::GameObject& MakeCopy();

  platform::ObjectRef _template;
  std::vector<platform::ObjectRef> _pool;
};

}  // namespace hoopcraft::Helpers
