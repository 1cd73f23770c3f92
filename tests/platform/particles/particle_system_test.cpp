/*
 * Checks the particle simulation by running effects for a set time and counting or inspecting what
 * is alive, then checks the frame handed to the renderer without drawing it. Tests start from
 * Still(), change the few settings they are about, and get a living system from Emitter(). The
 * runner advances the clock in frames of a sixtieth of a second, so a rate of 60 gives one
 * particle a frame and counts can be exact. Play() starts the timed emission, while Emit() adds
 * particles at once, without a frame.
 */
#include "platform/particles/particle_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/render/camera.h"
#include "platform/render/null_renderer.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

// A particle that never moves unless a test asks it to, living ten seconds.
ParticleEffect Still() {
  ParticleEffect effect;
  effect.speed = 0;
  // Longer than the runs that only count births, so nothing dies in them unless a test shortens
  // it.
  effect.lifetime = 10;
  effect.shape = EmitterShape::Point;
  return effect;
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() { engine.Log().SetStderrEnabled(false); }

  // An emitter on its own object, alive (loaded and started) by the time this returns.
  ParticleSystem& Emitter(ParticleEffect effect, GameObject* parent = nullptr,
                          const std::string& name = "Emitter") {
    GameObject& object = engine.CreateObject(name, parent);
    auto& system = object.AddComponent<ParticleSystem>(std::move(effect));
    // Without this the object would wait for a frame to be woken, and tests call Play() or Emit()
    // right after getting the system.
    engine.AwakenNewObjects();
    return system;
  }

  Engine engine;
  Runner runner{engine};
};

// One row of the emission table: describe changes a fresh Still() effect, which then plays for the
// given seconds and must have exactly alive particles left.
struct EmissionCase {
  std::string name;
  std::function<void(ParticleEffect&)> describe;
  double seconds;
  size_t alive;
};

// The rows that set no duration lean on the default cycle of one second, and those that leave
// looping alone run a single cycle.
TEST_F(ParticleSystemTest, EmitsWhatItsDescriptionSays) {
  const std::vector<EmissionCase> cases = {
      {"a burst at the start",
       [](ParticleEffect& e) {
         e.bursts = {{0, 30}};
       },
       1.0 / 60, 30},
      {"two bursts, the second not yet due",
       [](ParticleEffect& e) {
         e.bursts = {{0, 10}, {0.5f, 20}};
       },
       0.25, 10},
      {"two bursts, both due",
       [](ParticleEffect& e) {
         e.bursts = {{0, 10}, {0.5f, 20}};
       },
       0.75, 30},
      {"a burst at the very end of the cycle",
       [](ParticleEffect& e) {
         // The burst falls exactly on the end of the one-second cycle and must still fire, once,
         // before the cycle closes.
         e.bursts = {{1, 4}};
       },
       1.5, 4},
      {"a rate through one cycle, then no more", [](ParticleEffect& e) { e.rate = 60; }, 2.0, 60},
      {"a looping rate with a short life holds steady",
       [](ParticleEffect& e) {
         // Births and deaths balance: 60 a second living half a second leaves 60 x 0.5 = 30 at any
         // time after the first half second.
         e.rate = 60;
         e.looping = true;
         e.lifetime = 0.5f;
       },
       3.0, 30},
      {"a looping burst fires every cycle",
       [](ParticleEffect& e) {
         // Cycles start at 0, 0.5 and 1.0 within the 1.2 seconds, giving 3 x 5 = 15.
         e.duration = 0.5f;
         e.looping = true;
         e.bursts = {{0, 5}};
       },
       1.2, 15},
      {"the cap drops what would go beyond it",
       [](ParticleEffect& e) {
         // 500 are asked for at once with room for 100; the other 400 are dropped and do not turn
         // up later.
         e.bursts = {{0, 500}};
         e.maxParticles = 100;
       },
       0.1, 100},
      {"a start delay holds the burst back",
       [](ParticleEffect& e) {
         // At 0.4 seconds the cycle has not begun, so even a burst at time 0 has yet to come; the
         // next row looks again at 0.6.
         e.startDelay = 0.5f;
         e.bursts = {{0, 7}};
       },
       0.4, 0},
      {"after the start delay the burst comes",
       [](ParticleEffect& e) {
         e.startDelay = 0.5f;
         e.bursts = {{0, 7}};
       },
       0.6, 7},
      {"particles die at the end of their lifetime",
       [](ParticleEffect& e) {
         // Looks 0.05 seconds, three frames, after the particles' end; the next row looks as long
         // before it. The pair pins down the lifetime.
         e.bursts = {{0, 12}};
         e.lifetime = 1;
       },
       1.05, 0},
      {"and not before it",
       [](ParticleEffect& e) {
         e.bursts = {{0, 12}};
         e.lifetime = 1;
       },
       0.95, 12},
  };
  for (const EmissionCase& test : cases) {
    SCOPED_TRACE(test.name);
    ParticleEffect effect = Still();
    test.describe(effect);
    ParticleSystem& system = Emitter(effect);
    system.Play();
    runner.RunSeconds(test.seconds);
    EXPECT_EQ(system.ParticleCount(), test.alive);
    // Clears the case away so that the next one runs alone in the engine.
    engine.DestroyNow(system.Owner());
  }
}

TEST_F(ParticleSystemTest, AnEmissionScaleThinsTheRateAndTheBurstsOfTheSystemAndItsChildren) {
  // At a quarter the parent gives 40 x 0.25 + 60 x 0.25 = 25. The child's burst of 2 would come to
  // half a particle and is kept at 1, but a scale of 0 silences it altogether. A scale of 2 gives
  // the same as 1, so scaling only ever thins.
  const struct {
    float scale;
    size_t parent;  // a burst of 40 and 60 a second for a second
    size_t child;   // a burst of 2
  } cases[] = {{1, 100, 2}, {0.25f, 25, 1}, {0, 0, 0}, {2, 100, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    ParticleEffect effect = Still();
    effect.bursts = {{0, 40}};
    effect.rate = 60;
    ParticleSystem& parent = Emitter(effect);
    ParticleEffect small = Still();
    small.bursts = {{0, 2}};
    ParticleSystem& child = Emitter(small, &parent.Owner(), "Child");
    // Set on the parent alone; the child's count shows that it reaches the systems below.
    parent.SetEmissionScale(c.scale);
    parent.Play();
    // Half a second past the one-second cycle, so the whole rate is out, and far short of the
    // ten-second life, so nothing has died.
    runner.RunSeconds(1.5);
    EXPECT_EQ(parent.ParticleCount(), c.parent);
    EXPECT_EQ(child.ParticleCount(), c.child) << "a burst keeps one while anything flies";
    engine.DestroyNow(parent.Owner());
  }
}

TEST_F(ParticleSystemTest, ANonLoopingCycleEndsThenTheSystemDiesWithItsLastParticle) {
  ParticleEffect effect = Still();
  effect.duration = 0.5f;
  effect.bursts = {{0, 3}};
  effect.lifetime = 1;
  ParticleSystem& system = Emitter(effect);
  system.Play();
  EXPECT_TRUE(system.IsPlaying());
  // 0.6 seconds is past the half-second cycle but within the one-second life of the burst. The
  // next run ends at 1.1, after the last particle.
  runner.RunSeconds(0.6);
  EXPECT_FALSE(system.IsPlaying()) << "the cycle is over";
  EXPECT_TRUE(system.IsAlive()) << "its particles still live";
  runner.RunSeconds(0.5);
  EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutClearRemovesThemAndKeepsEmitting) {
  ParticleEffect effect = Still();
  effect.looping = true;
  effect.rate = 60;
  // Just longer than the first run of 0.5 seconds, so none has died when the 30 are counted.
  effect.lifetime = 0.6f;
  ParticleSystem& system = Emitter(effect);

  system.Play();
  runner.RunSeconds(0.5);
  const size_t before = system.ParticleCount();
  ASSERT_EQ(before, 30u);
  system.Stop();
  // At 0.75 seconds the particles born in the first 0.15 are over their 0.6 and gone, while the
  // later ones still live out their time.
  runner.RunSeconds(0.25);
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_LT(system.ParticleCount(), before) << "none new, the oldest gone";
  EXPECT_GT(system.ParticleCount(), 0u);

  system.Play();
  runner.RunSeconds(0.5);
  system.Clear();
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_TRUE(system.IsPlaying()) << "clearing does not stop emission";
  // Six frames at one particle a frame, counted from the empty state that Clear() left.
  runner.Step(6);
  EXPECT_EQ(system.ParticleCount(), 6u);

  // The first flag includes the systems below, the second also removes the live particles, which a
  // plain Stop() leaves to live out.
  system.Stop(true, true);
  EXPECT_EQ(system.ParticleCount(), 0u);
  runner.Step(6);
  EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PlayDuringACycleIsIgnoredAfterItStartsAnotherBesideTheLiveParticles) {
  ParticleEffect effect = Still();
  effect.duration = 0.5f;
  effect.bursts = {{0, 10}};
  ParticleSystem& system = Emitter(effect);
  system.Play();
  runner.Step();
  // The half-second cycle is only one frame old, so this call must change nothing: no new burst
  // and no reset.
  system.Play();
  runner.RunSeconds(0.25);
  EXPECT_EQ(system.ParticleCount(), 10u) << "no second burst while the cycle runs";
  runner.RunSeconds(0.5);
  // About 0.77 seconds in, the cycle is over but its ten particles live on, so a new cycle adds
  // ten beside them.
  system.Play();
  runner.Step();
  EXPECT_EQ(system.ParticleCount(), 20u);
  system.Restart();
  runner.Step();
  EXPECT_EQ(system.ParticleCount(), 10u) << "a restart clears, then bursts afresh";
}

TEST_F(ParticleSystemTest, AnInactiveSystemIgnoresPlayAndFreezesItsParticles) {
  ParticleEffect effect = Still();
  effect.looping = true;
  effect.rate = 60;
  ParticleSystem& system = Emitter(effect);
  system.Owner().SetActive(false);
  // A call on an inactive object is refused at once, as the check below shows; the test has to
  // call Play() again after activating it.
  system.Play();
  EXPECT_FALSE(system.IsPlaying());
  system.Owner().SetActive(true);
  system.Play();
  runner.RunSeconds(0.5);
  system.Owner().SetActive(false);
  const size_t frozen = system.ParticleCount();
  runner.RunSeconds(0.5);
  EXPECT_EQ(system.ParticleCount(), frozen);
  system.Owner().SetActive(true);
  runner.RunSeconds(0.5);
  // 30 is half a second at 60 a second: the time spent inactive is not made up for afterwards, and
  // the particles from before are still there.
  EXPECT_EQ(system.ParticleCount(), frozen + 30) << "it goes on from where it stood";
}

TEST_F(ParticleSystemTest, ATimeScaleOfZeroFreezesParticlesAndEmission) {
  ParticleEffect effect = Still();
  effect.looping = true;
  effect.rate = 60;
  effect.lifetime = 0.5f;
  ParticleSystem& system = Emitter(effect);
  system.Play();
  runner.RunSeconds(0.25);
  const size_t count = system.ParticleCount();
  engine.Time().SetTimeScale(0);
  // Two seconds of frames are four times the particles' lifetime, so if they aged by unscaled time
  // they would all be gone.
  runner.RunSeconds(2);
  EXPECT_EQ(system.ParticleCount(), count);
  // The cycle's own clock stands still as well, at the quarter second played before the freeze.
  EXPECT_NEAR(system.CycleTime(), 0.25, 1e-4);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachTheSystemsUnderTheObjectUnlessToldNot) {
  ParticleEffect effect = Still();
  effect.bursts = {{0, 4}};
  // A chain of three: Smoke sits under Explode and Debris under Smoke. Debris shows that calls
  // reach all the way down and not just to direct children.
  ParticleSystem& flash = Emitter(effect, nullptr, "Explode");
  ParticleSystem& smoke = Emitter(effect, &flash.Owner(), "Smoke");
  ParticleSystem& debris = Emitter(effect, &smoke.Owner(), "Debris");
  flash.Play();
  EXPECT_TRUE(smoke.IsPlaying());
  EXPECT_TRUE(debris.IsPlaying());
  runner.Step();
  EXPECT_EQ(debris.ParticleCount(), 4u);
  // False limits the call to this system, so the ones below keep their four particles.
  flash.Clear(false);
  EXPECT_EQ(flash.ParticleCount(), 0u);
  EXPECT_EQ(smoke.ParticleCount(), 4u);
  flash.Clear();
  EXPECT_EQ(debris.ParticleCount(), 0u);
  EXPECT_TRUE(flash.IsAlive()) << "clearing leaves the cycles running";
  // Both upper systems are stopped on their own and the particles were cleared, so only the
  // debris's running cycle can keep the tree alive.
  flash.Stop(false);
  smoke.Stop(false);
  EXPECT_FALSE(flash.IsAlive(false));
  EXPECT_TRUE(flash.IsAlive()) << "the debris two levels down still plays";
  flash.Stop();
  EXPECT_FALSE(flash.IsAlive());
}

TEST_F(ParticleSystemTest, TheStopActionRunsOnceWhenAPlayedEffectHasEnded) {
  ParticleEffect effect = Still();
  effect.duration = 0.2f;
  effect.bursts = {{0, 2}};
  effect.lifetime = 0.3f;
  ParticleSystem& disabled = Emitter(effect, nullptr, "Disabled");
  disabled.stopAction = ParticleSystem::StopAction::Disable;
  ParticleSystem& destroyed = Emitter(effect, nullptr, "Destroyed");
  destroyed.stopAction = ParticleSystem::StopAction::Destroy;
  ParticleSystem& never = Emitter(effect, nullptr, "NeverPlayed");
  never.stopAction = ParticleSystem::StopAction::Destroy;
  // Taken while the object exists, because the plain reference to its system must not be used once
  // the object is destroyed; the ref then gives null.
  const ObjectRef destroyedRef = destroyed.Owner().Ref();
  disabled.Play();
  destroyed.Play();
  // At 0.25 seconds the 0.2-second cycle is over but the particles live until 0.3, so the stop
  // action must still wait. The next run passes that point.
  runner.RunSeconds(0.25);
  EXPECT_TRUE(disabled.Owner().ActiveSelf());
  runner.RunSeconds(0.1);
  EXPECT_FALSE(disabled.Owner().ActiveSelf());
  EXPECT_EQ(destroyedRef.Get(), nullptr);
  EXPECT_TRUE(never.Owner().ActiveSelf()) << "a system never played has nothing to end";
}

TEST_F(ParticleSystemTest, GravityDragAndTheSimulationSpaceMoveParticlesAsTold) {
  ParticleEffect falling = Still();
  falling.bursts = {{0, 1}};
  falling.gravity = 1;
  // Positions are kept in the world, so moving the emitter after the birth must not carry the
  // particle along.
  falling.space = SimulationSpace::World;
  ParticleSystem& dropped = Emitter(falling, nullptr, "Dropped");
  ParticleEffect carried = Still();
  carried.bursts = {{0, 1}};
  ParticleSystem& local = Emitter(carried, nullptr, "Carried");
  ParticleEffect slowed = Still();
  slowed.bursts = {{0, 1}};
  slowed.speed = 2;
  // A spread of zero gives a single direction, leaving drag as the only thing that changes the
  // velocity.
  slowed.angle = 0;
  slowed.drag = 0.5f;
  ParticleSystem& braked = Emitter(slowed, nullptr, "Braked");
  for (ParticleSystem* system : {&dropped, &local, &braked}) system->Play();
  // One frame lets the bursts happen while the emitters are still at the origin. Moved before
  // this, the world particle would be born at x = 5.
  runner.Step();

  dropped.Owner().GetTransform().SetPosition({5, 0, 0});
  local.Owner().GetTransform().SetPosition({0, 0, 3});
  runner.RunSeconds(1);
  const Particle& fallen = dropped.Particles().at(0);
  // One second of free fall, integrated a frame at a time: ½·g·t² within a frame's step.
  EXPECT_NEAR(fallen.position.y, -0.5f * 9.81f, 0.1f);
  EXPECT_NEAR(fallen.position.x, 0, 1e-5f) << "a world particle stays where it was born";
  // Local positions are relative to the emitter, so the particle still reads zero although its
  // object now stands at z = 3.
  EXPECT_EQ(local.Particles().at(0).position, glm::vec3(0)) << "local: it moves with the emitter";
  const float speed = glm::length(braked.Particles().at(0).velocity);
  // Drag takes 0.5 / 60 of the speed each frame, and that compounds over 60 frames: 2 x 0.605,
  // about 1.21, and not the 1.0 a single step of a second would give.
  EXPECT_NEAR(speed, 2 * std::pow(1 - 0.5f / 60, 60), 1e-3f) << "drag takes half a second's share";
}

TEST_F(ParticleSystemTest, ShapesPlaceParticlesInsideThemAndSendThemTheRightWay) {
  ParticleEffect effect = Still();
  effect.bursts = {{0, 200}};
  effect.speed = 1;
  effect.radius = 2;
  effect.angle = 20;
  effect.boxSize = {4, 0.5f, 6};
  // A shape with the rule that each of its particles must meet; what names the rule in the trace
  // of a failure.
  struct ShapeCase {
    EmitterShape shape;
    std::function<bool(const Particle&)> holds;
    const char* what;
  };
  // Speed is 1, so a velocity's y is the cosine of its angle from straight up. Within 20 degrees
  // means at least about 0.94, less a little for rounding.
  const float cone = std::cos(glm::radians(20.0f)) - 1e-4f;
  const std::vector<ShapeCase> cases = {
      {EmitterShape::Point,
       [cone](const Particle& p) { return p.position == glm::vec3(0) && p.velocity.y >= cone; },
       "at the origin, within the cone"},
      {EmitterShape::Cone,
       [cone](const Particle& p) {
         return p.position.y == 0 && glm::length(p.position) <= 2.0001f && p.velocity.y >= cone;
       },
       "on the disc, within the cone"},
      {EmitterShape::Sphere,
       [](const Particle& p) {
         // A dot product of position and velocity that is not negative means the particle does not
         // head back towards the centre.
         return glm::length(p.position) <= 2.0001f && glm::dot(p.position, p.velocity) >= -1e-4f;
       },
       "inside the ball, going outwards"},
      {EmitterShape::Hemisphere,
       [](const Particle& p) { return p.position.y >= 0 && p.velocity.y >= 0; },
       "in the upper half, going up"},
      {EmitterShape::Box,
       [cone](const Particle& p) {
         // The box is centred on the emitter, so the limits are half of its 4 x 0.5 x 6.
         return std::abs(p.position.x) <= 2 && std::abs(p.position.y) <= 0.25f &&
                std::abs(p.position.z) <= 3 && p.velocity.y >= cone;
       },
       "inside the box"},
      {EmitterShape::Circle,
       [](const Particle& p) {
         // A cross product near zero means the velocity lies along the line from the centre to the
         // particle.
         return std::abs(glm::length(p.position) - 2) < 1e-4f && p.position.y == 0 &&
                glm::length(glm::cross(p.position, p.velocity)) < 1e-4f;
       },
       "on the circle, going outwards along its radius"},
  };
  for (const ShapeCase& test : cases) {
    SCOPED_TRACE(test.what);
    effect.shape = test.shape;
    ParticleSystem& system = Emitter(effect);
    system.Emit(200);
    ASSERT_EQ(system.ParticleCount(), 200u);
    for (const Particle& particle : system.Particles()) {
      // An ASSERT and not an EXPECT, so a broken shape reports its first bad particle and not up
      // to 200 of them.
      ASSERT_TRUE(test.holds(particle))
          << "at (" << particle.position.x << ", " << particle.position.y << ", "
          << particle.position.z << ")";
    }
    engine.DestroyNow(system.Owner());
  }
}

TEST_F(ParticleSystemTest, TwoEmittersOfOneEffectDrawDifferentParticlesAndARunRepeats) {
  ParticleEffect effect = Still();
  effect.shape = EmitterShape::Sphere;
  effect.radius = 1;
  ParticleSystem& first = Emitter(effect, nullptr, "First");
  ParticleSystem& second = Emitter(effect, nullptr, "Second");
  first.Emit(1);
  second.Emit(1);
  EXPECT_NE(first.Particles()[0].position, second.Particles()[0].position);

  // A fresh engine repeats how the first emitter was made: same name, same effect, first in its
  // engine. Its particle must then match exactly, which is what makes a run repeatable.
  Engine again;
  GameObject& object = again.CreateObject("First");
  auto& repeat = object.AddComponent<ParticleSystem>(effect);
  again.AwakenNewObjects();
  repeat.Emit(1);
  EXPECT_EQ(repeat.Particles()[0].position, first.Particles()[0].position);
}

// Drawing, through the null renderer that keeps the frame it would have drawn.
class ParticleDrawTest : public ParticleSystemTest {
 protected:
  // Installs graphics without a window and adds a camera at z = -10, against which depth is
  // sorted. The cast gives tests the renderer's capture switch and the frame it keeps.
  ParticleDrawTest() {
    GraphicsOptions options;
    options.headless = true;
    graphics = InstallGraphics(engine, options);
    null = dynamic_cast<NullRenderer*>(graphics.renderer);
    GameObject& camera = engine.CreateObject("Camera");
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 0, -10});
  }

  Graphics graphics;
  NullRenderer* null = nullptr;
};

TEST_F(ParticleDrawTest, EachEmitterIsOneBatchFarToNearWithItsSizeAndColourOverLife) {
  ParticleEffect effect = Still();
  effect.shape = EmitterShape::Box;
  // A box with depth only: the particles spread over z from -4 to 4, which gives the sorting check
  // something to order.
  effect.boxSize = {0, 0, 8};
  effect.bursts = {{0, 50}};
  effect.lifetime = 2;
  effect.size = 0.4f;
  effect.colors = {{1, 0.5f, 0, 1}};
  effect.sizeOverLife.keys = {{0, 1}, {1, 0}};
  effect.colorOverLife.keys = {{0, glm::vec4(1)}, {1, glm::vec4(1, 1, 1, 0)}};
  ParticleSystem& alpha = Emitter(effect, nullptr, "Alpha");
  // Emitter() takes its effect by value, so changing this one now leaves the alpha system's blend
  // as it was.
  effect.blend = ParticleBlend::Additive;
  ParticleSystem& glow = Emitter(effect, nullptr, "Glow");
  // 30 from the camera against alpha's 10, so this batch must come first although it was created
  // second.
  glow.Owner().GetTransform().SetPosition({0, 0, 20});
  alpha.Play();
  glow.Play();
  runner.Step();
  EXPECT_EQ(null->FramesRendered(), 0) << "headless: nothing is drawn";
  // With the step before, 60 frames or one second: half of the particles' two-second life.
  runner.Step(59);
  EXPECT_EQ(alpha.ParticleCount(), 50u) << "but the particles live by the same clock";

  // Has to be on before the step whose frame is read; until now the headless renderer kept count
  // of no frames at all.
  null->SetCapture(true);
  runner.Step();
  const ParticleLayer& layer = null->LastFrame().particles;
  ASSERT_EQ(layer.BatchCount(), 2u);
  EXPECT_EQ(layer.Batch(0).blend, ParticleBlend::Additive) << "the farther emitter first";
  const auto& instances = layer.Batch(1).instances;
  ASSERT_EQ(instances.size(), 50u);
  for (size_t i = 1; i < instances.size(); ++i) {
    // The camera looks towards growing z, so a falling z means far to near, the order blended
    // particles need to cover each other properly.
    ASSERT_GE(instances[i - 1].positionSize.z, instances[i].positionSize.z) << "far to near";
  }
  // One second of a two-second life: half the size, half the alpha.
  EXPECT_NEAR(instances[0].positionSize.w, 0.2f, 0.01f);
  // The size curve runs from 1 to 0, so 0.4 x 0.5 = 0.2 above, and alpha falls the same way. The
  // tolerance allows for the one extra frame of age.
  EXPECT_NEAR(instances[0].color.a, 0.5f, 0.01f);
  // The curve keeps red, green and blue at 1 throughout, so the effect's own colour must come
  // through exactly.
  EXPECT_EQ(glm::vec3(instances[0].color), glm::vec3(1, 0.5f, 0));
}

}  // namespace
}  // namespace hoopcraft::platform
