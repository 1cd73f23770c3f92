#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/app/engine.h"

namespace hoopcraft {

// The shared assets every component of the game reaches by name: variables, constants, event
// channels and value lists. They are created once per run, before any scene, and outlive every
// scene; components get them through fields that the scene assembly fills from the registry.
// No component creates an asset of its own: a new one is added to this table.
//
// Payload types: a thrown object or other scene object travels as platform::GameObject*, an
// object held by a variable as platform::ObjectRef, a shot strength as glm::vec2, positions as
// glm::vec3. Lists: `zonesList` holds ZoneSettings*, `netsList` platform::ClothNet*,
// `ballColliderList` platform::SphereCollider*, `rewardObjects` platform::ObjectRef.
class Catalogue {
 public:
  enum class Kind {
    IntVariable,      // platform::Variable<int32_t>
    FloatVariable,    // platform::Variable<float>
    BoolVariable,     // platform::Variable<bool>
    StringVariable,   // platform::Variable<std::string>
    Vector3Variable,  // platform::Variable<glm::vec3>
    ObjectVariable,   // platform::Variable<platform::ObjectRef>
    IntConstant,      // platform::Constant<int32_t>
    FloatConstant,    // platform::Constant<float>
    Vector3Constant,  // platform::Constant<glm::vec3>
    VoidChannel,      // platform::EventChannel<void>
    IntChannel,       // platform::EventChannel<int32_t>
    Vector2Channel,   // platform::EventChannel<glm::vec2>
    ObjectChannel,    // platform::EventChannel<platform::GameObject*>
    ZoneList,         // platform::ValueList<ZoneSettings*>
    ClothList,        // platform::ValueList<platform::ClothNet*>
    ColliderList,     // platform::ValueList<platform::SphereCollider*>
    ObjectList,       // platform::ValueList<platform::ObjectRef>
    AudioClip,        // platform::AudioClip, made from its score in GameSounds
  };

  // A starting value; std::monostate for the kinds that have none (channels, lists, objects).
  using Value = std::variant<std::monostate, int32_t, float, bool, std::string, glm::vec3>;
  using StartingValues = std::map<std::string, Value, std::less<>>;

  struct Entry {
    std::string_view name;
    Kind kind;
    // The built-in starting value; content may replace it with one of the same alternative.
    Value start;
  };

  Catalogue() = delete;

  static const std::vector<Entry>& Entries();
  static const Entry* Find(std::string_view name);

  // Creates every asset in the engine's registry, with `startingValues` in place of the built-in
  // ones where given, and starts recording each change of `gameState` (kind "state", fields
  // "value" and "previous"). Call once per engine; a name in `startingValues` that is not a
  // variable or constant of the catalogue, or has another type, is a setup error (the content
  // loader reports it first).
  static void Create(platform::Engine& engine, const StartingValues& startingValues = {});
};

}  // namespace hoopcraft
