// What the effects cost.
//
// BM_CourtFrame: a frame of the game's first court on the offscreen video driver (llvmpipe
// here), bare or with the rain, both confetti cannons and the basket ring all playing at once
// (each set looping so that they never run dry), with the bloom on, or off as --graphics low
// has it, at the portrait 540×960 and at 1280×720. The frame is read back each time, which
// waits for llvmpipe to finish drawing (the read itself adds about a millisecond at 1280×720;
// BM_ReadBack measures it alone). Run it under `taskset -c 0,1` with LP_NUM_THREADS=2 for two
// cores: llvmpipe starts a drawing thread per processor it sees. "cpu_all_ms" is the processor
// time of every thread of the process per frame, a figure that other work on the machine
// disturbs much less than the wall time.
//
// BM_ParticleUpdate / BM_ParticleDrawBuild: one emitter's simulation step (headless: what every
// frame costs whether drawn or not) and the building of its instances for the GPU (sorted far
// to near), at steady states of 1,000 and 10,000 live particles; the "per_1000" counter is the
// time per 1,000 live particles.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <optional>

#include "app/game_app.h"
#include "platform/app/runner.h"
#include "platform/audio/audio_clip.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/null_renderer.h"
#include "platform/scene/game_object.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"

namespace {

using namespace hoopcraft;
using platform::ParticleSystem;

ParticleSystem& SystemAt(platform::Engine& engine, const char* path) {
  return *engine.Find(path)->GetComponent<ParticleSystem>();
}

// Every layer of the effect at `path` loops, `period` seconds a cycle, and plays.
void KeepPlaying(platform::Engine& engine, const char* path, float period) {
  ParticleSystem& top = SystemAt(engine, path);
  for (ParticleSystem* layer : top.Owner().GetComponentsInChildren<ParticleSystem>(true)) {
    layer->effect.looping = true;
    layer->effect.duration = period;
  }
  top.Play();
}

// Seconds of processor time the whole process (every llvmpipe thread too) has used.
double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Makes every clip now (waiting for any the mixer's worker is making): otherwise the worker,
// which makes them all at start-up, would still be at it beside the frames measured.
void MakeEveryClip(const platform::AssetRegistry& assets) {
  for (const auto& [name, asset] : assets.All()) {
    if (const auto* clip = dynamic_cast<const platform::AudioClip*>(asset.get())) {
      benchmark::DoNotOptimize(clip->Samples().size());
    }
  }
}

struct Court {
  bench::ScratchDirectory dir;
  std::optional<GameApp> game;
};

// Args: width, height, effects (0 bare, 1 all playing), bloom (0 off, 1 on).
void BM_CourtFrame(benchmark::State& state) {
  Court court;
  platform::GraphicsOptions graphics;
  graphics.window.videoDriver = "offscreen";
  graphics.window.size = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  graphics.lowGraphics = state.range(3) == 0;
  try {
    court.game.emplace(
        GameApp::Options{ContentLoader::BuiltIn().content, court.dir.Path(), 1, false}, graphics);
  } catch (const platform::DisplayError& error) {
    state.SkipWithError(error.what());
    return;
  }
  GameApp& game = *court.game;
  game.Start();
  platform::Engine& engine = game.GetEngine();
  MakeEveryClip(engine.Assets());
  platform::Runner runner(engine);
  runner.Step(2);
  SystemAt(engine, "Effects/Rain").Stop(true, true);
  if (state.range(2) != 0) {
    KeepPlaying(engine, "Effects/Rain", 5);
    KeepPlaying(engine, "Game/Courts/Court1/Camera/Confetti", 2);
    KeepPlaying(engine, "Game/Courts/Court1/Turntable/Hoop/Circle/Default", 0.7f);
  }
  // Two seconds: the rain has reached the floor and the confetti is in the air.
  runner.Step(120);
  const double before = ProcessSeconds();
  for (auto _ : state) {
    runner.Step();
    benchmark::DoNotOptimize(game.GetGraphics().renderer->ReadPixels());
  }
  // The work a frame takes on every thread: steadier than the wall time on a shared machine.
  state.counters["cpu_all_ms"] =
      (ProcessSeconds() - before) * 1000 / static_cast<double>(state.iterations());
  size_t particles = 0;
  for (ParticleSystem* system : [&engine] {
         std::vector<ParticleSystem*> all;
         for (const auto& root : engine.Roots()) {
           for (auto* each : root->GetComponentsInChildren<ParticleSystem>()) all.push_back(each);
         }
         return all;
       }()) {
    particles += system->ParticleCount();
  }
  state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_CourtFrame)
    ->ArgNames({"w", "h", "effects", "bloom"})
    ->ArgsProduct({{540}, {960}, {0, 1}, {0, 1}})
    ->ArgsProduct({{1280}, {720}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

void BM_ReadBack(benchmark::State& state) {
  Court court;
  platform::GraphicsOptions graphics;
  graphics.window.videoDriver = "offscreen";
  graphics.window.size = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  try {
    court.game.emplace(
        GameApp::Options{ContentLoader::BuiltIn().content, court.dir.Path(), 1, false}, graphics);
  } catch (const platform::DisplayError& error) {
    state.SkipWithError(error.what());
    return;
  }
  court.game->Start();
  MakeEveryClip(court.game->GetEngine().Assets());
  platform::Runner(court.game->GetEngine()).Step(10);
  for (auto _ : state) {
    benchmark::DoNotOptimize(court.game->GetGraphics().renderer->ReadPixels());
  }
}
BENCHMARK(BM_ReadBack)->Args({540, 960})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// A looping emitter held at `live` particles: born at `live` a second, each living a second.
struct Emitter {
  explicit Emitter(int live) {
    platform::ParticleEffect effect;
    effect.looping = true;
    effect.rate = static_cast<float>(live);
    effect.lifetime = 1;
    effect.maxParticles = live * 2;
    effect.speed = {1, 3};
    effect.gravity = 0.5f;
    effect.drag = 0.3f;
    effect.space = platform::SimulationSpace::World;
    effect.sizeOverLife.keys = {{0, 1}, {1, 0}};
    effect.colorOverLife.keys = {{0, glm::vec4(1)}, {1, glm::vec4(1, 1, 1, 0)}};
    platform::GameObject& object = engine.CreateObject("Emitter");
    system = &object.AddComponent<ParticleSystem>(effect);
    engine.AwakenNewObjects();
    system->Play();
    for (int i = 0; i < 120; ++i) system->Simulate(1.0f / 60);
  }
  platform::Engine engine;
  ParticleSystem* system = nullptr;
};

void BM_ParticleUpdate(benchmark::State& state) {
  Emitter emitter(static_cast<int>(state.range(0)));
  for (auto _ : state) emitter.system->Simulate(1.0f / 60);
  const double live = static_cast<double>(emitter.system->ParticleCount());
  state.counters["live"] = live;
  state.counters["per_1000"] = benchmark::Counter(
      live / 1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ParticleDrawBuild(benchmark::State& state) {
  Emitter emitter(static_cast<int>(state.range(0)));
  platform::GameObject& cameraObject = emitter.engine.CreateObject("Camera");
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  emitter.engine.AwakenNewObjects();
  const platform::CameraView view = camera.View();
  platform::RenderFrame frame;
  const platform::DrawResources resources;
  for (auto _ : state) {
    frame.Clear();
    platform::DrawContext context{frame, view, resources, 0};
    emitter.system->Draw(context);
    benchmark::DoNotOptimize(frame.particles.InstanceCount());
  }
  const double live = static_cast<double>(emitter.system->ParticleCount());
  state.counters["live"] = live;
  state.counters["per_1000"] = benchmark::Counter(
      live / 1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleDrawBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
