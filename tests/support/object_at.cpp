/*
 * Looks up objects for tests, turning the engine's null result into an exception naming the path.
 */
#include "support/object_at.h"

namespace hoopcraft::testing {

platform::GameObject& ObjectAt(const platform::Engine& engine, const std::string& path) {
  platform::GameObject* object = engine.Find(path);
  if (!object) throw std::logic_error("no object at " + path);
  return *object;
}

}  // namespace hoopcraft::testing
