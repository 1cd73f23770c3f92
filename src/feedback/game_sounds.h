#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/synth_score.h"
#include "platform/shared/asset_registry.h"

namespace hoopcraft {

// Every clip of the game, by asset name, with the score it is made from. The catalogue creates
// them in the registry as audio clips that are made the first time they are heard: a headless
// run, which only records its sounds, never makes them.
class GameSounds {
 public:
  static constexpr std::string_view Throw = "throwWhoosh";
  static constexpr std::string_view GroundBounce = "groundBounce";
  static constexpr std::string_view BackboardKnock = "backboardKnock";
  static constexpr std::string_view RimClang = "rimClang";
  static constexpr std::string_view NetSwish = "netSwish";
  static constexpr std::string_view CoinChime = "coinChime";
  static constexpr std::string_view ButtonClick = "buttonClick";
  static constexpr std::string_view LevelFailed = "levelFailedPhrase";
  static constexpr std::string_view DailyGiftFanfare = "dailyGiftFanfare";
  static constexpr std::string_view DefenderJump = "defenderJump";
  static constexpr std::string_view HoopHit = "hoopHit";
  static constexpr std::string_view Music = "musicTrack";
  static constexpr std::string_view TownCourtAmbience = "townCourtAmbience";
  static constexpr std::string_view BeachAmbience = "beachAmbience";

  struct Sound {
    std::string_view name;
    platform::SynthScore (*score)();
  };

  GameSounds() = delete;

  static const std::vector<Sound>& All();
  // nullptr for a name that is no sound of the game.
  static const Sound* Find(std::string_view name);
  static void CreateClip(platform::AssetRegistry& assets, const Sound& sound);
  // Every clip of All().
  static void Create(platform::AssetRegistry& assets);
};

}  // namespace hoopcraft
