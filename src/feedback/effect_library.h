#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/particles/particle_effect.h"

namespace hoopcraft::platform {
class Engine;
class GameObject;
class ParticleSystem;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// One emitter of an effect: the first layer sits on the effect's own object (its offset is not
// used), each further one on a child of it named after the layer, `offset` away.
struct EffectLayer {
  std::string name;
  platform::ParticleEffect particles;
  glm::vec3 offset{0};
};

// A particle effect of layers that play together (a flash, sparks, debris, smoke), by name.
struct EffectDescription {
  std::string name;
  std::vector<EffectLayer> layers;

  // Seconds from Play until the last particle of one play can be gone.
  float LongestRun() const;
};

// The game's particle effects, written down once. Any component that wants one builds it from
// here, so that a coin's burst looks the same wherever it happens:
//
//   // a one-shot at a point, removed once it has ended (a coin picked up):
//   EffectLibrary::Spawn(engine, EffectLibrary::kCoinBurst, coin.GetTransform().Position());
//
//   // or kept on an object and played when needed (the bomb's blast, on the bomb's template):
//   ParticleSystem& blast = EffectLibrary::Build(
//       engine, &bomb, EffectLibrary::Named(EffectLibrary::kBombExplosion), "Explode");
//   ...
//   blast.Play();  // plays every layer
//
// Effects are built in world space where they burst (their particles stay where they were
// born when the object moves or is switched off: a coin may go at once) and their timings
// run on game time, headless too: EffectDescription::LongestRun says when one is over.
class EffectLibrary {
 public:
  // Gold glints, a flash and a few spinning chips: a coin picked up.
  static constexpr std::string_view kCoinBurst = "CoinBurst";
  // A fireball with sparks, dark debris and rising smoke: the bomb going off.
  static constexpr std::string_view kBombExplosion = "BombExplosion";
  // The hoop blown apart: a flash, sparks, pieces of ring and board, smoke.
  static constexpr std::string_view kHoopExplosion = "HoopExplosion";
  // A ring of light spreading from the rim, with glints flying out round it: a basket.
  static constexpr std::string_view kBasketRing = "BasketRing";
  // Streaks of rain and ripples on the floor, over an area 14 m across.
  static constexpr std::string_view kRain = "Rain";
  // Two cannons of paper confetti, one on the object and one kConfettiSpan to its right (+x),
  // fired up and towards each other: a level won.
  static constexpr std::string_view kConfetti = "Confetti";
  static constexpr float kConfettiSpan = 3.2f;
  // A shower of gold and white stars: a reward unlocked.
  static constexpr std::string_view kRewardSparkle = "RewardSparkle";

  EffectLibrary() = delete;

  static const std::vector<EffectDescription>& All();
  // nullptr for a name not in the library.
  static const EffectDescription* Find(std::string_view name);
  // A name not in the library is a set-up error (std::logic_error).
  static const EffectDescription& Named(std::string_view name);

  // Made to measure: confetti in these colours; the hoop's pieces in its own colours.
  static EffectDescription Confetti(const std::vector<glm::vec4>& colors);
  static EffectDescription HoopExplosion(const glm::vec4& rim, const glm::vec4& board);

  // Builds `description` as an object named `objectName` under `parent` (nullptr: a root), with
  // the first layer's particle system on it and the others on its children; returns that first
  // system, whose Play, Stop and Clear reach every layer.
  static platform::ParticleSystem& Build(platform::Engine& engine, platform::GameObject* parent,
                                         const EffectDescription& description,
                                         std::string objectName);
  // A one-shot: builds the named effect at a world position under `parent` (nullptr: a root),
  // plays it and destroys it once it has ended.
  static platform::ParticleSystem& Spawn(platform::Engine& engine, std::string_view name,
                                         const glm::vec3& position,
                                         platform::GameObject* parent = nullptr);
};

}  // namespace hoopcraft
