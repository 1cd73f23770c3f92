/*
 * Drives the rain, confetti, circle and post-processing components and reads the outcome from
 * particle systems, audio sources, the bloom setting and the engine's event log. Most tests make
 * an object with its component last, point the component at a shared variable or channel, awaken
 * it, and then write or raise to trigger it. Frames are stepped where particles must be emitted or
 * where a component starts listening only at its first frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/constants/game_state.h"
#include "feedback/circle_effect.h"
#include "feedback/confetti.h"
#include "feedback/post_process_manager.h"
#include "feedback/rain.h"
#include "platform/app/engine.h"
#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::GameObject;
using platform::ParticleSystem;

// One burst of 20 at time zero makes counts predictable: 20 after one firing, 40 after two. The
// lifetime of 5 outlasts the few frames a test steps, so the first burst is still there when the
// second is counted.
platform::ParticleEffect Shower() {
  platform::ParticleEffect effect;
  effect.duration = 1;
  effect.bursts = {{0, 20}};
  effect.lifetime = 5;
  effect.speed = 0;
  return effect;
}

// The catalogue's assets and a recording mixer, headless frames.
class EffectsTest : public ::testing::Test {
 protected:
  // The fixed seed makes draws from the engine's random source repeat from run to run, so the rain
  // tests give the same result each time.
  explicit EffectsTest(uint64_t seed = 7) : engine(seed) {
    engine.Log().SetStderrEnabled(false);
    engine.SetService(std::make_unique<platform::AudioMixer>(engine.Events()));
    Catalogue::Create(engine);
  }

  // This is the registry's own variable, returned by reference, so a write through it reaches the
  // components that point at it.
  platform::Variable<int32_t>& Level() {
    return engine.Assets().Get<platform::Variable<int32_t>>("currentLevel");
  }
  platform::Variable<std::string>& State() {
    return engine.Assets().Get<platform::Variable<std::string>>("gameState");
  }
  // The "sound" events of one action ("play", "stop", …).
  size_t Sounds(const std::string& action) {
    // The count is not reset between calls, unlike a reading of new events, so expectations are
    // running totals for the test.
    size_t count = 0;
    for (const auto* event : engine.Events().OfKind("sound")) {
      count += event->fields->at("action") == action ? 1 : 0;
    }
    return count;
  }

  // An object with a particle system and, optionally, a sound; the component is added last.
  template <class Effect>
  Effect& Make(const std::string& name, bool withSound,
               platform::ParticleEffect particles = Shower()) {
    GameObject& object = engine.CreateObject(name);
    object.AddComponent<ParticleSystem>(std::move(particles));
    // The source does not play by itself, so a sound heard in a test was started by the component
    // under test.
    if (withSound) object.AddComponent<platform::AudioSource>(&clip).playOnAwake = false;
    return object.AddComponent<Effect>();
  }

  // Declared ahead of the runner, which is constructed from it and must not outlive it.
  platform::Engine engine;
  platform::Runner runner{engine};
  platform::AudioClip clip{std::vector<float>(4410, 0.1f)};
};

TEST_F(EffectsTest, RainFallsOnAboutOneLevelInThreeWhateverTheLevel) {
  auto& rain = Make<Rain>("Rain", false);
  rain.currentLevel = &Level();
  engine.AwakenNewObjects();
  auto& particles = *rain.Owner().GetComponent<ParticleSystem>();
  // Loading already decides once whether it rains. That first decision plus the 2999 writes for
  // levels 2 to 3000 make up the 3000 samples.
  int rainy = particles.IsPlaying() ? 1 : 0;
  constexpr int kChanges = 3000;
  for (int level = 2; level <= kChanges; ++level) {
    // Alternating between two values makes each write differ from the one before; an equal write
    // would not count as a change and no new decision would follow.
    Level().SetValue(level % 2 == 0 ? 5 : 6);  // the level itself makes no difference
    rainy += particles.IsPlaying() ? 1 : 0;
  }
  // One in three of 3000, give or take four standard deviations (about 26).
  EXPECT_NEAR(rainy, kChanges / 3, 105);
  Level().SetValue(Level().Value());
  EXPECT_EQ(rain.Owner().GetComponent<ParticleSystem>()->IsPlaying(), particles.IsPlaying())
      << "an equal write is no change";
}

TEST_F(EffectsTest, RainWithoutASoundStillStartsAndStopsAndWithOneTheSoundFollows) {
  auto& dry = Make<Rain>("NoSound", false);
  dry.currentLevel = &Level();
  auto& wet = Make<Rain>("WithSound", true);
  wet.currentLevel = &Level();
  engine.AwakenNewObjects();
  auto& silentParticles = *dry.Owner().GetComponent<ParticleSystem>();
  auto& particles = *wet.Owner().GetComponent<ParticleSystem>();
  auto& sound = *wet.Owner().GetComponent<platform::AudioSource>();
  bool sawOn = false;
  bool sawOff = false;
  // Thirty-eight changes make it very unlikely to see only one kind of weather: at one chance in
  // three, 38 dry levels in a row come about twice in ten million.
  for (int level = 2; level < 40; ++level) {
    Level().SetValue(level);
    // Compared after each change, so a sound that started with the rain but failed to stop with it
    // would show.
    EXPECT_EQ(sound.IsPlaying(), particles.IsPlaying()) << "level " << level;
    sawOn = sawOn || silentParticles.IsPlaying();
    sawOff = sawOff || !silentParticles.IsPlaying();
  }
  EXPECT_TRUE(sawOn && sawOff) << "the rain without a sound came and went too";
}

TEST_F(EffectsTest, RainStartsFromNothingWhenLoaded) {
  platform::ParticleEffect already = Shower();
  already.playOnActivate = true;
  auto& rain = Make<Rain>("Rain", false, already);
  rain.currentLevel = &Level();
  auto& particles = *rain.Owner().GetComponent<ParticleSystem>();
  // Together with playOnActivate, these 30 particles give the system a past before the rain
  // component wakes. The count is read without stepping a frame, straight after loading.
  particles.Emit(30);
  engine.AwakenNewObjects();
  EXPECT_EQ(particles.ParticleCount(), 0u) << "what was there before is cleared";
}

TEST_F(EffectsTest, ConfettiFiresOnEachLevelWonAndASecondWinRestartsItBesideTheFirst) {
  auto& confetti = Make<Confetti>("Confetti", true);
  confetti.gameState = &State();
  engine.AwakenNewObjects();
  auto& particles = *confetti.Owner().GetComponent<ParticleSystem>();
  auto& sound = *confetti.Owner().GetComponent<platform::AudioSource>();

  for (const std::string& state :
       {GameState::GameStarted, GameState::GameOver, GameState::Paused}) {
    State().SetValue(state);
  }
  // A frame is stepped so that a system started by mistake would have had the chance to emit
  // before it is checked.
  runner.Step();
  EXPECT_FALSE(particles.IsAlive());
  EXPECT_EQ(Sounds("play"), 0u);

  State().SetValue(GameState::GameComplete);
  runner.Step();
  EXPECT_EQ(particles.ParticleCount(), 20u);
  EXPECT_TRUE(sound.IsPlaying());
  // The state has to leave GameComplete first, because writing the same value again is no change
  // and the second win would go unnoticed.
  State().SetValue(GameState::Init);
  State().SetValue(GameState::GameComplete);
  runner.Step();
  EXPECT_EQ(particles.ParticleCount(), 40u) << "fired again while the first still flies";
  EXPECT_EQ(Sounds("play"), 2u) << "the cheer starts over";

  // The total of two must stay as it is through a further win, which shows that an inactive object
  // no longer reacts to the state.
  confetti.Owner().SetActive(false);
  State().SetValue(GameState::Init);
  State().SetValue(GameState::GameComplete);
  EXPECT_EQ(Sounds("play"), 2u) << "switched off, it hears nothing";
}

TEST_F(EffectsTest, TheCirclePlaysOnEveryLateScoreFromItsFirstFrameUntilItIsDestroyed) {
  auto& late = engine.Assets().Get<platform::EventChannel<GameObject*>>("onLateScoredTheShot");
  // The channel is shared through the registry and may already have handlers, so the test compares
  // with this number instead of with zero.
  const size_t before = late.HandlerCount();
  GameObject& circleObject = engine.CreateObject("Circle");
  auto& circle = circleObject.AddComponent<CircleEffect>();
  circle.onLateScoredTheShoot = &late;
  // The particle system sits on a child, not on the object that carries the circle component, so
  // the component has to reach down to it.
  GameObject& ring = engine.CreateObject("Default", &circleObject);
  auto& particles = ring.AddComponent<ParticleSystem>(Shower());
  engine.AwakenNewObjects();
  // Awakening alone does not subscribe the circle; the step below does. The null ball shows that
  // the payload is not needed.
  late.Raise(nullptr);
  EXPECT_FALSE(particles.IsPlaying()) << "not listening before its first frame";
  runner.Step();
  late.Raise(nullptr);
  EXPECT_TRUE(particles.IsPlaying());
  engine.DestroyNow(circleObject);
  EXPECT_EQ(late.HandlerCount(), before);
}

TEST_F(EffectsTest, TheLowGraphicsModeSwitchesTheBloomOffAndOtherwiseLeavesItAsSet) {
  // Low mode turns an authored bloom off. The last row guards the other direction: in high mode a
  // bloom that was authored off must not be switched on.
  const struct {
    bool low;
    bool authored;
    bool expected;
  } cases[] = {{true, true, false}, {false, true, true}, {false, false, false}};
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.low ? "low" : "high") + (each.authored ? ", on" : ", off"));
    // A separate engine for each row gives it its own graphics service. That service and the
    // authored bloom are both in place before the awakening, when the manager applies the mode.
    platform::Engine run;
    run.SetService(std::make_unique<platform::GraphicsSettings>(each.low));
    GameObject& object = run.CreateObject("PostProcessing");
    auto& volume = object.AddComponent<platform::PostProcessVolume>();
    volume.profile->bloom.active = each.authored;
    object.AddComponent<PostProcessManager>();
    run.AwakenNewObjects();
    EXPECT_EQ(volume.profile->bloom.active, each.expected);
  }
}

}  // namespace
}  // namespace hoopcraft
