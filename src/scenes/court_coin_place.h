#pragma once

#include <glm/vec3.hpp>

#include "economy/coin_manager.h"
#include "platform/scene/component.h"

namespace hoopcraft {

// Scene wiring: while its court is in play, new coins appear at the court's own coin place.
class CourtCoinPlace : public platform::ComponentOf<CourtCoinPlace> {
 public:
  CoinManager* coinManager = nullptr;
  glm::vec3 position{0};

  void OnActivate() override { coinManager->coinPosition = position; }
};

}  // namespace hoopcraft
