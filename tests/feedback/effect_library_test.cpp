/*
 * Checks the named particle effects and the generated sounds that accompany them. A description is
 * looked up by name and then either built under a parent, to be played by the caller, or spawned
 * at a position, where it plays and removes itself. Sounds are tested as raw samples first and
 * then as clips kept in an asset registry.
 */
#include "feedback/effect_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "feedback/effect_sounds.h"
#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/audio/audio_clip.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {
namespace {

using platform::ParticleSystem;

TEST(EffectLibraryTest, EveryNamedEffectIsThereAndMakesSense) {
  for (const std::string_view name :
       {EffectLibrary::kCoinBurst, EffectLibrary::kBombExplosion, EffectLibrary::kHoopExplosion,
        EffectLibrary::kBasketRing, EffectLibrary::kRain, EffectLibrary::kConfetti,
        EffectLibrary::kRewardSparkle}) {
    SCOPED_TRACE(name);
    const EffectDescription* found = EffectLibrary::Find(name);
    // Asserted rather than expected, since the lines below dereference the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, name);
    ASSERT_FALSE(found->layers.empty());
    for (const EffectLayer& layer : found->layers) {
      const platform::ParticleEffect& particles = layer.particles;
      EXPECT_GT(particles.maxParticles, 0) << layer.name;
      EXPECT_GT(particles.lifetime.min, 0) << layer.name;
      // A layer with neither a steady rate nor a burst would have nothing to emit when played.
      EXPECT_TRUE(particles.rate > 0 || !particles.bursts.empty()) << layer.name << " emits";
    }
    // The spawn test below adds this figure to the time it runs, so it has to be finite.
    EXPECT_TRUE(std::isfinite(found->LongestRun()));
  }
  // The two lookups differ on an unknown name: Find returns null, Named throws.
  EXPECT_EQ(EffectLibrary::Find("Fireworks"), nullptr);
  EXPECT_THROW(EffectLibrary::Named("Fireworks"), std::logic_error);
}

TEST(EffectLibraryTest, ABuiltEffectPutsItsFirstLayerOnItsObjectAndTheOthersUnderIt) {
  platform::Engine engine;
  platform::GameObject& bomb = engine.CreateObject("Bomb");
  const EffectDescription& blast = EffectLibrary::Named(EffectLibrary::kBombExplosion);
  ParticleSystem& top = EffectLibrary::Build(engine, &bomb, blast, "Explode");
  EXPECT_EQ(top.Owner().Path(), "Bomb/Explode");
  // The first layer sits on the top object itself, so three layers would give two children, with
  // Child(0) holding layers[1].
  ASSERT_EQ(top.Owner().ChildCount(), blast.layers.size() - 1);
  for (size_t i = 1; i < blast.layers.size(); ++i) {
    EXPECT_EQ(top.Owner().Child(i - 1).Name(), blast.layers[i].name);
  }
  engine.AwakenNewObjects();
  // Only the top system is told to play; the loop shows that the layers below it start too.
  top.Play();
  for (auto* layer : top.Owner().GetComponentsInChildren<ParticleSystem>()) {
    EXPECT_TRUE(layer->IsPlaying()) << layer->Owner().Name();
  }
}

// A coin's burst, as the economy spawns it: where the coin was, gone by itself once over, on
// the same clock headless as in a window.
TEST(EffectLibraryTest, ASpawnedBurstPlaysWhereItIsPutAndRemovesItselfWhenItHasEnded) {
  platform::Engine engine;
  platform::Runner runner(engine);
  const glm::vec3 coin(1, 2, 3);
  ParticleSystem& burst = EffectLibrary::Spawn(engine, EffectLibrary::kCoinBurst, coin);
  // The burst destroys its own object later, which would leave the plain reference dangling. An
  // ObjectRef can still be asked afterwards and then gives null.
  const platform::ObjectRef object = burst.Owner().Ref();
  EXPECT_EQ(burst.Owner().GetTransform().Position(), coin);
  runner.Step();
  size_t alive = 0;
  // Each layer counts its own particles, so the total is summed over the whole tree.
  for (auto* layer : burst.Owner().GetComponentsInChildren<ParticleSystem>()) {
    alive += layer->ParticleCount();
  }
  EXPECT_GT(alive, 20u);
  const float longest = EffectLibrary::Named(EffectLibrary::kCoinBurst).LongestRun();
  // Two sixtieths of a second are added as slack, so the removal may come a frame or so after the
  // last layer ends.
  runner.RunSeconds(longest + 2.0 / 60);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST(EffectSoundsTest, TheRainLoopsWithoutASeamAndTheCheerEndsInSilence) {
  const int rate = platform::AudioClip::kSampleRate;
  const std::vector<float> rain = EffectSounds::Rain(rate);
  ASSERT_EQ(rain.size(), static_cast<size_t>(EffectSounds::kRainSeconds * rate));
  EXPECT_EQ(rain, EffectSounds::Rain(rate)) << "the same sound every run";
  // The step from the loop's end back to its start is no bigger than its usual steps.
  double usual = 0;
  float loudest = 0;
  for (size_t i = 1; i < rain.size(); ++i) {
    usual += std::fabs(rain[i] - rain[i - 1]);
    loudest = std::max(loudest, std::fabs(rain[i]));
  }
  usual /= static_cast<double>(rain.size() - 1);
  // Single steps vary around their mean, hence the factor of six: with a mean step of 0.05, a seam
  // of just under 0.3 would still pass.
  EXPECT_LT(std::fabs(rain.front() - rain.back()), 6 * usual);
  EXPECT_LE(loudest, 1.0f);

  const std::vector<float> cheer = EffectSounds::Cheer(rate);
  ASSERT_EQ(cheer.size(), static_cast<size_t>(EffectSounds::kCheerSeconds * rate));
  EXPECT_FLOAT_EQ(cheer.back(), 0.0f);
  float pop = 0;
  // Only the first three hundredths of a second are searched, so a loud moment later in the cheer
  // cannot stand in for the opening pop.
  for (size_t i = 0; i < static_cast<size_t>(0.03 * rate); ++i)
    pop = std::max(pop, std::fabs(cheer[i]));
  EXPECT_GT(pop, 0.2f) << "it opens with the popper";

  platform::AssetRegistry assets;
  const platform::AudioClip& clip = EffectSounds::Clip(assets, EffectSounds::kCheer);
  EXPECT_EQ(&EffectSounds::Clip(assets, EffectSounds::kCheer), &clip) << "made once";
  // The sample count is cut to a whole number, so the length can fall slightly short of the
  // nominal seconds.
  EXPECT_NEAR(clip.Length(), EffectSounds::kCheerSeconds, 1e-3);
  EXPECT_THROW(EffectSounds::Clip(assets, "thunder"), std::logic_error);
}

}  // namespace
}  // namespace hoopcraft
