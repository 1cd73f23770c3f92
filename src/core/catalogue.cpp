/*
 * Holds the one table of named assets that the game's parts share, and fills an engine's registry
 * from it. Each row gives a name, a kind and a built-in start; the kind decides which C++ type
 * CreateOne makes, and StartOf picks between the built-in start and one the caller supplies.
 * Create ties these together: it checks the supplied names, makes the assets in table order,
 * checks the resulting game state, and only then installs the recorder that depends on it.
 * Mistakes in the table or in the supplied values end in a std::logic_error.
 */
#include "core/catalogue.h"

#include <glm/vec2.hpp>
#include <memory>
#include <stdexcept>

#include "core/constants/game_state.h"
#include "core/constants/play_mode.h"
#include "core/game_state_recorder.h"
#include "feedback/game_sounds.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Declarations are enough here: the lists and channels below hold only pointers to these types.
class ZoneSettings;

namespace platform {
class GameObject;
class ClothNet;
class SphereCollider;
}  // namespace platform

namespace {

using Kind = Catalogue::Kind;
using platform::Constant;
using platform::EventChannel;
using platform::ValueList;
using platform::Variable;

// The built-in starting values are the ones a fresh editor asset would hold, except for tuning
// constants, which get playable values; content/default.json states the game's own values.
std::vector<Catalogue::Entry> Table() {
  // A row's start must hold exactly the type its kind reads, since nothing converts it later: a
  // FloatVariable needs 0.0f, as a plain 0 would be stored as an integer and make StartOf throw.
  // `std::monostate` marks a row that has no starting value, and Create refuses a value supplied
  // for it.
  std::vector<Catalogue::Entry> table = {
      // The game state.
      {"gameState", Kind::StringVariable, Constants::GameState::Init},
      // How the game scene is played and built: the player's choice, not content's.
      {"playMode", Kind::StringVariable, Constants::PlayMode::Swipe},

      // Progress and counters.
      {"currentZone", Kind::IntVariable, 1},
      {"currentZoneLevel", Kind::IntVariable, 1},
      {"currentLevel", Kind::IntVariable, 1},
      {"currentScore", Kind::IntVariable, 0},
      {"scoredShootCount", Kind::IntVariable, 0},
      {"missedShootCount", Kind::IntVariable, 0},
      {"allShootCount", Kind::IntVariable, 0},
      {"scoredShootCountInCurrentLevel", Kind::IntVariable, 0},
      {"missedShootCountInCurrentLevel", Kind::IntVariable, 0},
      {"allShootCountInOneLevel", Kind::IntVariable, 0},
      {"allShootCountInCurrentLevel", Kind::IntVariable, 0},
      {"allTimeArcadeShootPercentage", Kind::IntVariable, 0},
      {"currentGameShootPercentage", Kind::IntVariable, 0},
      {"coinCount", Kind::IntVariable, 0},
      {"currentRewardProgress", Kind::IntVariable, 0},
      {"currentRewardObjectIndex", Kind::IntVariable, 0},
      {"allowedMissingShootCount", Kind::IntVariable, 3},

      // Settings.
      {"isVibrationEnabled", Kind::BoolVariable, true},
      {"isGameMusicEnabled", Kind::BoolVariable, true},
      // The accessibility choices (Constants::Accessibility), restored from the preference
      // store when the game scene is built.
      {"isLeftHanded", Kind::BoolVariable, false},
      {"isReducedMotion", Kind::BoolVariable, false},
      {"isColourSafe", Kind::BoolVariable, false},
      {"isSlowSweep", Kind::BoolVariable, false},
      {"isLongSwipe", Kind::BoolVariable, false},
      {"isOneSwitch", Kind::BoolVariable, false},
      {"textSizePercent", Kind::IntVariable, 100},
      // The ambience of the court in play: "default" or "beach".
      {"selectedCourtName", Kind::StringVariable, std::string("default")},

      // Shooting.
      {"requiredShootingPercentage", Kind::FloatVariable, 0.0f},
      {"power", Kind::FloatVariable, 0.0f},
      {"shooterPosition", Kind::Vector3Variable, glm::vec3(0.0f)},
      {"hoopPosition", Kind::Vector3Variable, glm::vec3(0.0f)},
      {"shootingObject", Kind::ObjectVariable, std::monostate{}},

      // Tuning constants.
      {"ballLifeTime", Kind::FloatConstant, 5.0f},
      {"rotationSpeed", Kind::Vector3Constant, glm::vec3(0.0f, 1.5f, 0.0f)},
      {"shootingSensitivity", Kind::FloatConstant, 2.0f},
      {"heightOffset", Kind::FloatConstant, 1.0f},
      {"shootingRange", Kind::FloatConstant, 1.0f},
      {"waitBeforeSpawningNextObject", Kind::FloatConstant, 2.8f},
      {"waitBeforeMovingToTheNextPosition", Kind::FloatConstant, 2.6f},
      {"cameraAnimationDuration", Kind::FloatConstant, 0.5f},
      {"heightOffsetDistance", Kind::FloatConstant, 4.0f},
      {"cameraOffsetPosition", Kind::Vector3Constant, glm::vec3(0.0f, 1.1f, 2.6f)},
      {"lookAtTargetOffset", Kind::Vector3Constant, glm::vec3(0.0f, -1.1f, 0.0f)},
      {"firstPlayCoinCount", Kind::IntConstant, 50},
      {"rewardStepOnEachLevel", Kind::IntConstant, 25},
      {"coinCountOnEachLevel", Kind::IntConstant, 10},

      // The throw and its result.
      {"onShoot", Kind::ObjectChannel, std::monostate{}},
      {"onScoredTheShot", Kind::ObjectChannel, std::monostate{}},
      {"onLateScoredTheShot", Kind::ObjectChannel, std::monostate{}},
      {"onMissedTheShot", Kind::ObjectChannel, std::monostate{}},
      {"onBallHitToTheGround", Kind::ObjectChannel, std::monostate{}},
      {"onBallHitToTheBackboard", Kind::ObjectChannel, std::monostate{}},
      {"onBallHitToTheRim", Kind::ObjectChannel, std::monostate{}},
      {"onBallHitToTheXBlocker", Kind::ObjectChannel, std::monostate{}},
      {"onBallHitToTheBomb", Kind::ObjectChannel, std::monostate{}},
      {"onBallHitToTheCoin", Kind::ObjectChannel, std::monostate{}},
      {"onBombExploded", Kind::ObjectChannel, std::monostate{}},
      {"onBallCreated", Kind::ObjectChannel, std::monostate{}},

      // Gestures; the payload is the shot strength (y in percent, x sideways).
      {"onGestureStart", Kind::VoidChannel, std::monostate{}},
      {"onGesturing", Kind::Vector2Channel, std::monostate{}},
      {"onGestureEnd", Kind::Vector2Channel, std::monostate{}},

      // Menus, coins and rewards.
      {"onNextLevelButtonClicked", Kind::VoidChannel, std::monostate{}},
      {"onRestartLevelButtonClicked", Kind::VoidChannel, std::monostate{}},
      {"onGameQuit", Kind::VoidChannel, std::monostate{}},
      {"onCoinPicked", Kind::IntChannel, std::monostate{}},
      {"onDailyGiftCollected", Kind::IntChannel, std::monostate{}},
      {"onRewardOpened", Kind::VoidChannel, std::monostate{}},
      {"onRewardPicked", Kind::VoidChannel, std::monostate{}},

      // Lists.
      {"zonesList", Kind::ZoneList, std::monostate{}},
      {"netsList", Kind::ClothList, std::monostate{}},
      {"ballColliderList", Kind::ColliderList, std::monostate{}},
      {"rewardObjects", Kind::ObjectList, std::monostate{}},
  };
  // The sounds, one clip each (their names and scores are in GameSounds).
  for (const GameSounds::Sound& sound : GameSounds::All()) {
    // Appended after the fixed rows, so a new sound in GameSounds gets its asset without a row
    // here; its name must differ from those above, because Find returns the first match.
    table.push_back({sound.name, Kind::AudioClip, std::monostate{}});
  }
  return table;
}

// The start for one row, with a supplied value taking precedence over the built-in one. The stored
// type must be T itself: for "currentZone", a supplied 3 is accepted, while 3.0f throws instead of
// being rounded.
template <class T>
const T& StartOf(const Catalogue::Entry& entry, const Catalogue::StartingValues& values) {
  const auto given = values.find(entry.name);
  // Both branches name stored values, so no copy is made; the returned reference points into the
  // table or the caller's map and is good only as long as that lives.
  const Catalogue::Value& value = given == values.end() ? entry.start : given->second;
  if (const T* typed = std::get_if<T>(&value)) return *typed;
  throw std::logic_error("starting value of shared asset '" + std::string(entry.name) +
                         "' has the wrong type");
}

// Makes the asset for one row. The switch has no default, so a new Kind needs its own case here;
// without one its rows would pass through and create nothing, with no error at this point.
void CreateOne(platform::AssetRegistry& assets, const Catalogue::Entry& entry,
               const Catalogue::StartingValues& values) {
  std::string name(entry.name);
  switch (entry.kind) {
    case Kind::IntVariable:
      assets.Create<Variable<int32_t>>(name, StartOf<int32_t>(entry, values));
      break;
    case Kind::FloatVariable:
      assets.Create<Variable<float>>(name, StartOf<float>(entry, values));
      break;
    case Kind::BoolVariable:
      assets.Create<Variable<bool>>(name, StartOf<bool>(entry, values));
      break;
    case Kind::StringVariable:
      assets.Create<Variable<std::string>>(name, StartOf<std::string>(entry, values));
      break;
    case Kind::Vector3Variable:
      assets.Create<Variable<glm::vec3>>(name, StartOf<glm::vec3>(entry, values));
      break;
    // Starts without a value: its row holds `std::monostate`, so there is nothing for StartOf to
    // read.
    case Kind::ObjectVariable:
      assets.Create<Variable<platform::ObjectRef>>(name);
      break;
    case Kind::IntConstant:
      assets.Create<Constant<int32_t>>(name, StartOf<int32_t>(entry, values));
      break;
    // Constants take supplied starts just as variables do, which lets the caller retune them:
    // "ballLifeTime" given as 4.0f replaces the built-in 5.0f.
    case Kind::FloatConstant:
      assets.Create<Constant<float>>(name, StartOf<float>(entry, values));
      break;
    case Kind::Vector3Constant:
      assets.Create<Constant<glm::vec3>>(name, StartOf<glm::vec3>(entry, values));
      break;
    case Kind::VoidChannel:
      assets.Create<EventChannel<void>>(name);
      break;
    case Kind::IntChannel:
      assets.Create<EventChannel<int32_t>>(name);
      break;
    case Kind::Vector2Channel:
      assets.Create<EventChannel<glm::vec2>>(name);
      break;
    // The payload is a plain object pointer, whereas the object variable and the object list store
    // an ObjectRef.
    case Kind::ObjectChannel:
      assets.Create<EventChannel<platform::GameObject*>>(name);
      break;
    case Kind::ZoneList:
      assets.Create<ValueList<ZoneSettings*>>(name);
      break;
    case Kind::ClothList:
      assets.Create<ValueList<platform::ClothNet*>>(name);
      break;
    case Kind::ColliderList:
      assets.Create<ValueList<platform::SphereCollider*>>(name);
      break;
    case Kind::ObjectList:
      assets.Create<ValueList<platform::ObjectRef>>(name);
      break;
    case Kind::AudioClip:
      // The result of Find is used unchecked; this relies on rows of this kind being added only
      // from GameSounds::All(), so that each name is one GameSounds knows.
      GameSounds::CreateClip(assets, *GameSounds::Find(entry.name));
      break;
  }
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers returned by Find stay valid
// and every engine is filled from the same rows.
const std::vector<Catalogue::Entry>& Catalogue::Entries() {
  static const std::vector<Entry> table = Table();
  return table;
}

// Compares whole names, case included, in table order; null means that no row has this name.
const Catalogue::Entry* Catalogue::Find(std::string_view name) {
  for (const Entry& entry : Entries()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Fills the engine's registry and installs the game state recorder. `startingValues` may name just
// some of the variables and constants; the rest keep their built-in starts.
void Catalogue::Create(platform::Engine& engine, const StartingValues& startingValues) {
  // Done before the first asset is made, so a misspelt name throws with the registry still
  // untouched instead of being silently ignored. A value for "onShoot" is refused too, since a
  // channel has no start. The value's type is not looked at here but in StartOf, during creation.
  for (const auto& [name, value] : startingValues) {
    const Entry* entry = Find(name);
    if (entry == nullptr || std::holds_alternative<std::monostate>(entry->start)) {
      throw std::logic_error("'" + name + "' is not a shared variable or constant");
    }
  }
  for (const Entry& entry : Entries()) CreateOne(engine.Assets(), entry, startingValues);
  auto& gameState = engine.Assets().Get<Variable<std::string>>("gameState");
  // The type check accepts any string, so a supplied state that the game does not know is caught
  // here, before the recorder is given the variable.
  if (!Constants::GameState::IsKnown(gameState.Value())) {
    throw std::logic_error("starting game state '" + gameState.Value() + "' is not a game state");
  }
  // Comes last because the recorder takes the variable itself, which exists only after the loop
  // above. The engine owns the recorder from here on.
  engine.SetService(std::make_unique<GameStateRecorder>(engine.Events(), gameState));
}

}  // namespace hoopcraft
