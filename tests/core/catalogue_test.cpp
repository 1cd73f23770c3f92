/*
 * Pins down the shared assets that the catalogue registers in an engine: their names, payload
 * types, starting values and the record that state changes leave. An engine is new and gets one
 * Catalogue::Create call before anything is looked up in it. Find tells whether an asset is there,
 * and Get hands it over for reading or writing. Starting values go in as a second argument, where
 * a wrong name, type or state text has to throw.
 */
#include "core/catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/constants/game_state.h"
#include "core/zone_settings.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class ClothNet;
class SphereCollider;
}  // namespace platform

namespace {

using Constants::GameState;
using ::testing::ElementsAre;
using namespace platform;

// The names and kinds that the game's components are wired by; a rename here breaks every
// scene that uses the asset.
template <class A>
void ExpectAll(Engine& engine, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // A non-fatal check, so one run reports all the missing names of a group and not just the
    // first. The type is part of the lookup: the asset must be found as an A, not merely under its
    // name.
    EXPECT_NE(engine.Assets().Find<A>(name), nullptr) << name;
  }
}

TEST(CatalogueTest, EveryAssetExistsUnderItsNameWithItsPayloadType) {
  Engine engine;
  Catalogue::Create(engine);
  ExpectAll<Variable<std::string>>(engine, {"gameState"});
  ExpectAll<Variable<int32_t>>(
      engine,
      {"currentZone", "currentZoneLevel", "currentLevel", "currentScore", "scoredShootCount",
       "missedShootCount", "allShootCount", "scoredShootCountInCurrentLevel",
       "missedShootCountInCurrentLevel", "allShootCountInOneLevel", "allShootCountInCurrentLevel",
       "allTimeArcadeShootPercentage", "currentGameShootPercentage", "coinCount",
       "currentRewardProgress", "currentRewardObjectIndex", "allowedMissingShootCount"});
  ExpectAll<Variable<bool>>(engine, {"isVibrationEnabled", "isGameMusicEnabled"});
  ExpectAll<Variable<float>>(engine, {"requiredShootingPercentage", "power"});
  ExpectAll<Variable<glm::vec3>>(engine, {"shooterPosition", "hoopPosition"});
  ExpectAll<Variable<ObjectRef>>(engine, {"shootingObject"});
  ExpectAll<Constant<float>>(
      engine, {"ballLifeTime", "shootingSensitivity", "heightOffset", "shootingRange",
               "waitBeforeSpawningNextObject", "waitBeforeMovingToTheNextPosition",
               "cameraAnimationDuration", "heightOffsetDistance"});
  ExpectAll<Constant<glm::vec3>>(engine,
                                 {"rotationSpeed", "cameraOffsetPosition", "lookAtTargetOffset"});
  ExpectAll<Constant<int32_t>>(
      engine, {"firstPlayCoinCount", "rewardStepOnEachLevel", "coinCountOnEachLevel"});
  ExpectAll<EventChannel<GameObject*>>(
      engine, {"onShoot", "onScoredTheShot", "onLateScoredTheShot", "onMissedTheShot",
               "onBallHitToTheGround", "onBallHitToTheBackboard", "onBallHitToTheRim",
               "onBallHitToTheXBlocker", "onBallHitToTheBomb", "onBallHitToTheCoin",
               "onBombExploded", "onBallCreated"});
  ExpectAll<EventChannel<glm::vec2>>(engine, {"onGesturing", "onGestureEnd"});
  ExpectAll<EventChannel<void>>(
      engine, {"onGestureStart", "onNextLevelButtonClicked", "onRestartLevelButtonClicked",
               "onGameQuit", "onRewardOpened", "onRewardPicked"});
  ExpectAll<EventChannel<int32_t>>(engine, {"onCoinPicked", "onDailyGiftCollected"});
  ExpectAll<ValueList<ZoneSettings*>>(engine, {"zonesList"});
  ExpectAll<ValueList<ClothNet*>>(engine, {"netsList"});
  ExpectAll<ValueList<SphereCollider*>>(engine, {"ballColliderList"});
  ExpectAll<ValueList<ObjectRef>>(engine, {"rewardObjects"});
  ExpectAll<platform::AudioClip>(
      engine, {"throwWhoosh", "groundBounce", "backboardKnock", "rimClang", "netSwish", "coinChime",
               "buttonClick", "levelFailedPhrase", "dailyGiftFanfare", "defenderJump", "hoopHit",
               "musicTrack", "townCourtAmbience", "beachAmbience"});
  // Compares with the catalogue's own table, so an entry that made no asset is noticed. The lists
  // above do not enter into this count; a new entry has to be added to them by hand to have its
  // type checked.
  EXPECT_EQ(engine.Assets().All().size(), Catalogue::Entries().size());
}

TEST(CatalogueTest, ContentStartingValuesReplaceTheBuiltInOnes) {
  Engine engine;
  // The value's C++ type has to match the payload exactly, hence int32_t{5} for a counter and a
  // vec3 for the rotation.
  Catalogue::Create(engine, {{"allowedMissingShootCount", int32_t{5}},
                             {"rotationSpeed", glm::vec3(1, 2, 3)},
                             {"gameState", GameState::Paused}});
  EXPECT_EQ(engine.Assets().Get<Variable<int32_t>>("allowedMissingShootCount").Value(), 5);
  EXPECT_EQ(engine.Assets().Get<Constant<glm::vec3>>("rotationSpeed").Value(), glm::vec3(1, 2, 3));
  EXPECT_EQ(engine.Assets().Get<Variable<std::string>>("gameState").Value(), GameState::Paused);
  EXPECT_EQ(engine.Assets().Get<Constant<float>>("ballLifeTime").Value(), 5.0f) << "built in";
}

TEST(CatalogueTest, AStartingValueForAnUnknownNameOrOfTheWrongTypeIsASetupError) {
  // Each case has its own engine, so none depends on what a failed Create left behind.
  Engine first;
  EXPECT_THROW(Catalogue::Create(first, {{"noSuchAsset", int32_t{1}}}), std::logic_error);
  Engine second;
  // ballLifeTime is a float constant, and an integer is not converted for it.
  EXPECT_THROW(Catalogue::Create(second, {{"ballLifeTime", int32_t{1}}}), std::logic_error);
  Engine third;
  // The asset exists, but an event channel has no value to start from.
  EXPECT_THROW(Catalogue::Create(third, {{"onShoot", int32_t{1}}}), std::logic_error);
  Engine fourth;
  // The payload type is right this time; the text itself is what gets refused.
  EXPECT_THROW(Catalogue::Create(fourth, {{"gameState", std::string("Playing")}}),
               std::logic_error);
}

TEST(CatalogueTest, EveryStateChangeIsRecordedInTheOrderItHappened) {
  Engine engine;
  Catalogue::Create(engine);
  auto& state = engine.Assets().Get<Variable<std::string>>("gameState");
  // A listener that ends the level inside the change to "GameStarted".
  Subscription ender = state.Observe([&](const std::string& value) {
    // This nested write happens while the notification for GameStarted is still running. A
    // recorder that logged only after notifying would put GameOver ahead of GameStarted.
    if (value == GameState::GameStarted) state.SetValue(GameState::GameOver);
  });
  state.SetValue(GameState::GameStarted);
  state.SetValue(GameState::GameOver);  // equal: not a change
  state.SetValue(GameState::Init);

  std::vector<std::string> changes;
  for (const auto* event : engine.Events().OfKind("state")) {
    changes.push_back((*event->fields)["previous"].get<std::string>() + ">" +
                      (*event->fields)["value"].get<std::string>());
  }
  // Four writes, counting the nested one, give three events, since the repeated GameOver changes
  // nothing. Each event starts from the value the one before it ended with.
  EXPECT_THAT(changes, ElementsAre("Init>GameStarted", "GameStarted>GameOver", "GameOver>Init"));
}

}  // namespace
}  // namespace hoopcraft
