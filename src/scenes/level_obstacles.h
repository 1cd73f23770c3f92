#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Starts a level's obstacles afresh whenever the level starts again: on each "Init" while
// it is active it switches `obstacles` (the object of the level's BlockerManager) off and on,
// so that a retried level meets its rule sets from their first rules, with nothing counted.
class LevelObstacles : public platform::ComponentOf<LevelObstacles> {
 public:
  platform::Variable<std::string>* gameState = nullptr;
  platform::ObjectRef obstacles;

  void OnActivate() override;

 private:
  void HandleGameStateChanged(const std::string& state);
};

}  // namespace hoopcraft
