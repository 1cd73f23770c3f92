#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "blockers/block_settings.h"
#include "core/catalogue.h"

namespace hoopcraft {

// The game's scene data, read from content/default.json (built in) or a --content file: the
// courts with their look, hoop, shooting areas, ball and levels, the shooter's tuning, and the
// starting values of shared assets. The defaults below are the standard court.
//
// Court space: metres, the ground's surface at y = 0, +y up. A court may face any way: the hoop
// turns its backboard away from the middle of its shooting areas.
struct Content {
  // The basket-icon row of the level display holds this many icons, so no level may ask for
  // more baskets.
  static constexpr int32_t kBasketIconCount = 10;

  struct Level {
    Level() = default;
    // The three rules, as most levels and tests give them.
    Level(int32_t baskets, bool inARow, int32_t misses)
        : requiredBasketCount(baskets), shouldScoreInARow(inARow), maxFailedBasketCount(misses) {}

    int32_t requiredBasketCount = 3;
    bool shouldScoreInARow = false;
    // 0: misses never fail the level.
    int32_t maxFailedBasketCount = 3;
    // The obstacle rule sets that run while the level is played, by their names in
    // `blockRuleSets`, side by side.
    std::vector<std::string> blockRuleSets;
  };

  // Colours, linear 0…1 (written "#rrggbb" in the file).
  struct Look {
    glm::vec3 sky{0.62f, 0.78f, 0.90f};
    glm::vec3 ground{0.78f, 0.52f, 0.30f};
    glm::vec3 lines{0.96f, 0.96f, 0.94f};
    // The floor under the shooting areas.
    glm::vec3 paint{0.70f, 0.25f, 0.20f};
    glm::vec3 backboard{0.97f, 0.97f, 0.97f};
    glm::vec3 rim{0.95f, 0.35f, 0.10f};
    glm::vec3 net{1.0f, 1.0f, 1.0f};
    glm::vec3 pole{0.25f, 0.27f, 0.30f};
    glm::vec3 ball{0.91f, 0.45f, 0.13f};
  };

  struct Hoop {
    // The centre of the ring.
    glm::vec3 position{0, 3.05f, 6.5f};
    // From the centre to the middle of the ring's tube (a real ring is 0.2286 m; the game's is a
    // little tighter, so that a swipe well off the mark misses).
    float rimRadius = 0.2f;
    // Radius of the ring's tube.
    float rimThickness = 0.016f;
    float rimBounciness = 0.75f;
    // Width and height of the board; the ring's back lies `backboardGap` in front of it.
    glm::vec2 backboardSize{1.8f, 1.05f};
    float backboardGap = 0.15f;
    float backboardBounciness = 0.6f;
    float netDepth = 0.42f;
    // An exact throw crosses the ring's plane this far beyond its centre, seen from the middle
    // of the shooting areas: a ball that clips the back of a ring tends to drop in, one that
    // clips the front bounces out, so the fair middle of the scoring throws lies a little long.
    float aimPastCentre = 0.03f;
  };

  // A box whose top face is a place the player shoots from.
  struct ShootingArea {
    glm::vec3 center{0};
    glm::vec3 size{1};
  };

  struct Ball {
    float radius = 0.12f;
    float mass = 0.6f;
    float bounciness = 0.75f;
  };

  // A bomb on the court: a ball that touches it ends the level.
  struct Bomb {
    // The bomb's size: the black ball, and the reach of its trigger a little beyond it.
    static constexpr float kRadius = 0.2f;
    static constexpr float kTriggerRadius = 0.23f;
    // Its centre, in court space.
    glm::vec3 position{0};
    // The court's levels it lies on, 1-based, in any order.
    std::vector<int32_t> levels;
  };

  // The court's jumping defender.
  struct Defender {
    // Where he waits, beside the lane, his feet at this height; he faces the shooting areas.
    glm::vec3 position{2.7f, 0, 4.2f};
    // Distance from the shooter, toward the hoop, of the point he jumps at.
    float offsetFromShooter = 1.3f;
    // From the start of a jump to its sound.
    float soundDelay = 0.25f;
    glm::vec3 jersey{0.85f, 0.18f, 0.16f};
    glm::vec3 skin{0.55f, 0.36f, 0.24f};
  };

  // The court's hoop stand on a turntable that turns it away from the shooter.
  struct TurningHoop {
    // The blocks it makes by itself each time the court opens.
    int32_t blockCount = 1;
    // One turning movement.
    float duration = 0.3f;
    // Between the two half turns of a block, with the board facing the shooter.
    float waitAfterFirstAnimation = 0.5f;
    // Each block one whole turn in place of two half turns.
    bool singleAnimation = false;
  };

  // A rule set of obstacles (see BlockRules).
  struct BlockRuleSet {
    bool loopAll = false;
    std::vector<BlockRules::BlockSettings> settings;
  };

  struct Court {
    std::string name;
    // The background sound: "default" (a town court) or "beach".
    std::string ambience = "default";
    Look look;
    Hoop hoop;
    std::optional<Defender> defender;
    std::optional<TurningHoop> turningHoop;
    // Area 0 is picked four times as often as each other one; it also holds the first ball.
    std::vector<ShootingArea> shootingAreas = {
        {{0, 0.95f, 2.3f}, {2.0f, 1.9f, 1.0f}},
        {{-1.9f, 0.95f, 3.6f}, {0.8f, 1.9f, 1.2f}},
        {{1.9f, 0.95f, 3.6f}, {0.8f, 1.9f, 1.2f}},
        {{0, 0.95f, 0.9f}, {1.6f, 1.9f, 0.8f}},
    };
    Ball ball;
    // Where a coin appears after enough baskets: in the air on the usual line of a throw, just
    // short of the ring, so that a well-aimed ball from the main area collects it.
    glm::vec3 coinPosition{0, 3.85f, 5.75f};
    std::vector<Bomb> bombs;
    std::vector<Level> levels;
    // The tap mode's shooting positions (the ball's place, world), in the order the shooter
    // moves through them; none given: the top centres of the shooting areas.
    std::vector<glm::vec3> shootFromPositions;
  };

  // The look a throwable is made with (each drawn by code).
  enum class ThrowableModel {
    Basketball,
    Volleyball,
    BeachBall,
    TennisBall,
    Watermelon,
    GoldenBall
  };

  // An object the player throws. They unlock in list order; the first is the one a new player
  // throws, which on every court is the court's own ball.
  struct Throwable {
    std::string name;
    ThrowableModel model = ThrowableModel::Basketball;
    float radius = 0.12f;
    float mass = 0.6f;
    float bounciness = 0.75f;
  };

  // The coins that appear on the court.
  struct Coins {
    // The coin's trigger volume, a little larger than the coin itself.
    static constexpr float kTriggerRadius = 0.23f;
    // A coin appears after this many baskets (counted afresh after each coin the ball takes).
    int32_t requiredBasketCountForCoinCreation = 10;
  };

  // The swipe shooter's tuning, the same on every court.
  struct Shooter {
    float waitBeforeNextShoot = 0.5f;
    bool waitCameraShake = true;
    float shootersMaxDistanceFromTargetPosition = 7.5f;
    int32_t ballCountToInteractWithNet = 3;
    float shootingRange = 0.4f;
    float stayInRangePercentage = 25;
    glm::vec2 shootingHeightOffset{0.8f, 2.0f};
    float targetPositionOffset = 0;
    bool shootFromRandomPositions = true;
  };

  // The tap shooter's settings, the same on every court (its numbers are shared constants,
  // started from "assets").
  struct TapShooter {
    bool shootFromRandomPosition = false;
    bool startFromRandomPosition = false;
    bool doNotSwitchPositionUntilBasketHappened = true;
    bool animateCameraOnPositionChange = true;
    // Positions at an angle to the hoop need the camera turned towards it at each one.
    bool lookAtTarget = true;
  };

  // The effects' tuning, the same on every court.
  struct Effects {
    // The finger line keeps only its newest points (a point a frame while the finger is down),
    // so that it costs the same after an hour as after a minute.
    int32_t fingerLinePoints = 120;
  };

  // The daily gift: how often one is due, and the amounts it is drawn from.
  struct DailyGift {
    int32_t periodHours = 24;
    std::vector<int32_t> giftCoins{5, 10, 15, 20, 25};
  };

  // The services' settings.
  struct Services {
    // Where the remote configuration is fetched from; empty: nowhere (the command line and
    // the environment come first).
    std::string remoteConfigUrl;
    // The advert cooldown: 0 is off; N > 0 shows no advert in a session's first finished game
    // and none within N seconds of the last one.
    int32_t adCooldownSeconds = 0;
  };

  std::vector<Court> courts;
  Shooter shooter;
  std::vector<Throwable> throwables = {
      {"Basketball", ThrowableModel::Basketball, 0.12f, 0.6f, 0.75f},
      {"Volleyball", ThrowableModel::Volleyball, 0.11f, 0.27f, 0.7f},
      {"Beach Ball", ThrowableModel::BeachBall, 0.125f, 0.12f, 0.8f},
      {"Tennis Ball", ThrowableModel::TennisBall, 0.1f, 0.35f, 0.8f},
      {"Watermelon", ThrowableModel::Watermelon, 0.125f, 1.5f, 0.35f},
      {"Golden Ball", ThrowableModel::GoldenBall, 0.12f, 0.9f, 0.7f},
  };
  Coins coins;
  TapShooter tapShooter;
  Effects effects;
  // The obstacle rule sets, by name; levels name the ones they run.
  std::map<std::string, BlockRuleSet, std::less<>> blockRuleSets;
  Services services;
  DailyGift dailyGift;
  // Replaces the built-in starting values of these shared variables and constants.
  Catalogue::StartingValues startingValues;
};

}  // namespace hoopcraft
