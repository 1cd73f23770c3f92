#pragma once

#include <string>

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "scenes/content.h"
#include "scenes/game_scene.h"

namespace hoopcraft {

// The coins, the bombs and the throwables of the game scene, from content:
//
//   Throwables                  before the courts, whose balls choose among them
//     Basketball … Golden Ball  the templates, switched off, in `rewardObjects` in unlock order:
//                               RigidBody, SphereCollider, Ball, SpentBall,
//                               AddToSphereColliderList; child "Model" with the look and the trail
//   Economy                     CoinManager
//     Coin                      the coin template, switched off: tag "Coin", a trigger,
//                               a gold MeshRenderer, Coin, Spinner; child "Burst", the coin burst
//   Game/Courts/CourtN          + CourtCoinPlace: the court's place for new coins
//     LevelM/Bomb1 …            the level's bombs: tag "Bomb", a trigger, Bomb; children
//                               "Model" (the bomb, its fuse and spark) and "Explode" (the blast)
//
// Coins the CoinManager makes are top-level objects named "Coin".
class EconomyBuilder {
 public:
  static inline const std::string kThrowablesName{"Throwables"};
  static inline const std::string kEconomyName{"Economy"};

  EconomyBuilder() = delete;

  // Adds the three builds to the scene, in their places around the courts.
  static void AddTo(GameScene& scene);

  static platform::GameObject& BuildThrowables(platform::Engine& engine, const Content& content);
  static platform::GameObject& BuildEconomy(platform::Engine& engine, const Content& content);
  // The courts ("Game") must be built.
  static void PlaceOnCourts(platform::Engine& engine, const Content& content);
};

}  // namespace hoopcraft
