/*
 * Builds the game-wide rain and post-processing under one root, as a step after the courts. The
 * rain's particles, sound, camera follower and weather logic sit on one object, and the Rain
 * component gets the level and the reduced-motion setting as shared variables.
 */
#include "scenes/effects_builder.h"

#include "feedback/camera_follower.h"
#include "feedback/effect_library.h"
#include "feedback/effect_sounds.h"
#include "feedback/post_process_manager.h"
#include "feedback/rain.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "scenes/asset_wiring.h"

namespace hoopcraft {

using platform::GameObject;

void EffectsBuilder::AddTo(GameScene& scene) {
  scene.AddStage(GameScene::Stage::AfterCourts, [](platform::Engine& engine) { Build(engine); });
}

GameObject& EffectsBuilder::Build(platform::Engine& engine) {
  const AssetWiring wire(engine.Assets());
  GameObject& root = engine.CreateObject(kRootName);

  GameObject& rain =
      EffectLibrary::Build(engine, &root, EffectLibrary::Named(EffectLibrary::kRain), "Rain")
          .Owner();
  rain.AddComponent<CameraFollower>();
  auto& sound = rain.AddComponent<platform::AudioSource>(
      &EffectSounds::Clip(engine.Assets(), EffectSounds::kRain));
  // The sound does not start with the object; looping only matters once something plays it.
  sound.playOnAwake = false;
  sound.SetLoop(true);
  sound.SetVolume(0.55f);
  auto& weather = rain.AddComponent<Rain>();
  weather.currentLevel = wire.Variable<int32_t>("currentLevel");
  weather.isReducedMotion = wire.Variable<bool>("isReducedMotion");

  GameObject& post = engine.CreateObject("PostProcessing", &root);
  // Taken by reference, so the settings below change the volume's own profile and not a copy.
  platform::Bloom& bloom = post.AddComponent<platform::PostProcessVolume>().profile->bloom;
  bloom.threshold = 1.0f;
  bloom.softKnee = 0.2f;
  bloom.intensity = 1.0f;
  bloom.scatter = 0.7f;
  bloom.passes = 5;
  post.AddComponent<PostProcessManager>();
  return root;
}

}  // namespace hoopcraft
