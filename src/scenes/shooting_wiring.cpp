/*
 * Connects the two shooters and the ball to the game's shared assets by looking up each field by
 * name in the AssetWiring passed in. The three overloads ask for onShoot, onScoredTheShot and
 * onMissedTheShot under the same names, and those names are what ties the components together;
 * none of them is handed a pointer to another. Live values come in as variables, tuning numbers as
 * constants, collections as lists and events as channels. The component has to exist before its
 * overload is called, since the call only fills in fields.
 */
#include "scenes/shooting_wiring.h"

#include "core/constants/accessibility.h"
#include "shooting/ball.h"
#include "shooting/shooter.h"
#include "shooting/shooter_v3.h"

namespace hoopcraft {

using platform::GameObject;

// The string is the key, not the field's name, so renaming a field here is harmless while changing
// a string points the field at a different asset.
void ShootingWiring::Wire(Shooter& shooter, const AssetWiring& wire) {
  shooter.shootingObject = wire.Variable<platform::ObjectRef>("shootingObject");
  shooter.requiredShootingPercentage = wire.Variable<float>("requiredShootingPercentage");
  shooter.gameState = wire.Variable<std::string>("gameState");
  shooter.shooterPosition = wire.Variable<glm::vec3>("shooterPosition");
  shooter.hoopPosition = wire.Variable<glm::vec3>("hoopPosition");
  shooter.netsList = wire.List<platform::ClothNet*>("netsList");
  shooter.ballColliderList = wire.List<platform::SphereCollider*>("ballColliderList");
  shooter.onShoot = wire.Channel<GameObject*>("onShoot");
  shooter.onGestureEnd = wire.Channel<glm::vec2>("onGestureEnd");
  shooter.onBallCreated = wire.Channel<GameObject*>("onBallCreated");
  shooter.onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
  shooter.onMissedTheShot = wire.Channel<GameObject*>("onMissedTheShot");
  // Must come after gameState is set above, because it goes through that pointer. The channel
  // belongs to the variable, so it is usable only as long as the variable is.
  shooter.onGameStateChanged = &shooter.gameState->ChangeChannel();
}

// Numbers that tune the throw are read as constants, while what changes during play (gameState,
// power, isOneSwitch) is held as variables. Unlike the Shooter overload it sets no
// onGameStateChanged, onGestureEnd or onBallCreated.
void ShootingWiring::Wire(ShooterV3& shooter, const AssetWiring& wire) {
  shooter.shootingSensitivity = wire.Constant<float>("shootingSensitivity");
  shooter.isSlowSweep = wire.Variable<bool>("isSlowSweep");
  // Comes from a constant in the code and not from an asset, so changing it means a rebuild.
  shooter.slowSweepFactor = Constants::Accessibility::SlowSweepFactor;
  shooter.isOneSwitch = wire.Variable<bool>("isOneSwitch");
  shooter.heightOffset = wire.Constant<float>("heightOffset");
  shooter.shootingRange = wire.Constant<float>("shootingRange");
  shooter.waitBeforeSpawningNextObject = wire.Constant<float>("waitBeforeSpawningNextObject");
  shooter.waitBeforeMovingToTheNextPosition =
      wire.Constant<float>("waitBeforeMovingToTheNextPosition");
  shooter.cameraAnimationDuration = wire.Constant<float>("cameraAnimationDuration");
  shooter.cameraOffsetPosition = wire.Constant<glm::vec3>("cameraOffsetPosition");
  shooter.lookAtTargetOffset = wire.Constant<glm::vec3>("lookAtTargetOffset");
  shooter.heightOffsetDistance = wire.Constant<float>("heightOffsetDistance");
  shooter.shootingObject = wire.Variable<platform::ObjectRef>("shootingObject");
  shooter.gameState = wire.Variable<std::string>("gameState");
  shooter.power = wire.Variable<float>("power");
  shooter.allShootCountInCurrentLevel = wire.Variable<int32_t>("allShootCountInCurrentLevel");
  // The asset is called "rewardObjects", without the List that the field's name carries.
  shooter.rewardObjectsList = wire.List<platform::ObjectRef>("rewardObjects");
  shooter.ballColliderList = wire.List<platform::SphereCollider*>("ballColliderList");
  shooter.netsList = wire.List<platform::ClothNet*>("netsList");
  shooter.onMissedTheShot = wire.Channel<GameObject*>("onMissedTheShot");
  shooter.onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
  shooter.onShoot = wire.Channel<GameObject*>("onShoot");
  shooter.shooterPosition = wire.Variable<glm::vec3>("shooterPosition");
  shooter.hoopPosition = wire.Variable<glm::vec3>("hoopPosition");
}

void ShootingWiring::Wire(Ball& ball, const AssetWiring& wire) {
  ball.onShoot = wire.Channel<GameObject*>("onShoot");
  ball.onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
  // A second event for a scored shot, apart from onScoredTheShot. The sound and haptics wiring
  // listen to this one too, so the name must stay the same in all three places.
  ball.onLateScoredTheShot = wire.Channel<GameObject*>("onLateScoredTheShot");
  ball.onMissedTheShot = wire.Channel<GameObject*>("onMissedTheShot");
  ball.onBallHitToTheGround = wire.Channel<GameObject*>("onBallHitToTheGround");
  ball.onBallHitToTheBackboard = wire.Channel<GameObject*>("onBallHitToTheBackboard");
  ball.onBallHitToTheRim = wire.Channel<GameObject*>("onBallHitToTheRim");
  ball.onBallHitToTheCoin = wire.Channel<GameObject*>("onBallHitToTheCoin");
  ball.onBallHitToTheXBlocker = wire.Channel<GameObject*>("onBallHitToTheXBlocker");
  ball.onBallHitToTheBomb = wire.Channel<GameObject*>("onBallHitToTheBomb");
  ball.ballLifeTime = wire.Constant<float>("ballLifeTime");
  ball.rotationSpeed = wire.Constant<glm::vec3>("rotationSpeed");
}

}  // namespace hoopcraft
