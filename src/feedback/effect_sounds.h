#pragma once

#include <string_view>
#include <vector>

namespace hoopcraft::platform {
class AssetRegistry;
class AudioClip;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// The sounds of the weather and of a level won, made by code: a seamless loop of rain (a soft
// hiss with drops pattering through it) and a cheer (a popper's pop, voices whooping, hands
// clapping). Each is an audio clip in the registry, made the first time it is heard.
class EffectSounds {
 public:
  static constexpr std::string_view kRain = "rainLoop";
  static constexpr std::string_view kCheer = "confettiCheer";
  static constexpr double kRainSeconds = 4.0;
  static constexpr double kCheerSeconds = 2.4;

  EffectSounds() = delete;

  // Puts both clips in the registry (to be made when first heard), unless they are there.
  static void Create(platform::AssetRegistry& assets);
  // The clip of that name (kRain or kCheer), put in the registry when first asked for. Any
  // other name is a set-up error (std::logic_error).
  static const platform::AudioClip& Clip(platform::AssetRegistry& assets, std::string_view name);

  static std::vector<float> Rain(int sampleRate);
  static std::vector<float> Cheer(int sampleRate);
};

}  // namespace hoopcraft
