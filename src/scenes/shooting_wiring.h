#pragma once

#include "scenes/asset_wiring.h"

namespace hoopcraft {

class Ball;
class Shooter;
class ShooterV3;

// Fills the shared-asset fields of the shooting components, as the scene editor would.
class ShootingWiring {
 public:
  ShootingWiring() = delete;

  static void Wire(Shooter& shooter, const AssetWiring& wire);
  static void Wire(ShooterV3& shooter, const AssetWiring& wire);
  static void Wire(Ball& ball, const AssetWiring& wire);
};

}  // namespace hoopcraft
