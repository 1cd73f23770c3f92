#pragma once

#include <stdexcept>
#include <string>

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::testing {

// The object at a path in the engine's tree; throws naming the path when there is none.
platform::GameObject& ObjectAt(const platform::Engine& engine, const std::string& path);

// The component of a kind on the object at a path; throws naming the path when there is none.
template <class C>
C& ComponentAt(const platform::Engine& engine, const std::string& path) {
  C* component = ObjectAt(engine, path).GetComponent<C>();
  if (!component) throw std::logic_error("nothing of that kind at " + path);
  return *component;
}

}  // namespace hoopcraft::testing
