// Cost of the tween phase: a frame with N running tweens, and making a tween while N objects
// are being tweened (the layer lookup is a linear search).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/tween/tween_service.h"

namespace {

using hoopcraft::platform::Engine;
using hoopcraft::platform::GameObject;
using hoopcraft::platform::Runner;
using hoopcraft::platform::TweenService;

// Members are built in the order they are declared, so engine has to stay above tweens, whose
// initializer hands the engine to the service.
struct Scene {
  explicit Scene(int count) : tweens(engine.SetService(std::make_unique<TweenService>(engine))) {
    for (int i = 0; i < count; ++i) objects.push_back(&engine.CreateObject("icon"));
    engine.AwakenNewObjects();
  }
  Engine engine;
  TweenService& tweens;
  std::vector<GameObject*> objects;
  // The fade benchmark's tweens hold references to these elements, so the vector must get its
  // final size before the first tween is made.
  std::vector<float> values;
};

void FramesWithPunches(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (GameObject* object : scene.objects) {
    // A single 0.6-second punch would run out while frames are still being timed; looping keeps
    // the number of running tweens steady.
    scene.tweens.PunchScale(*object, glm::vec3(0.3f), 0.6f).SetLoops(-1);
  }
  for (auto _ : state) scene.engine.StepFrame(Runner::kFrameSeconds);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FramesWithPunches)->Arg(10)->Arg(100)->Arg(1000);

void FramesWithMovesAndShakes(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (GameObject* object : scene.objects) {
    scene.tweens.Move(*object, {10, 0, 0}, 1.0f).SetLoops(-1, hoopcraft::platform::LoopType::Yoyo);
    scene.tweens.ShakePosition(*object, glm::vec3(0.3f), 1.0f).SetLoops(-1);
  }
  for (auto _ : state) scene.engine.StepFrame(Runner::kFrameSeconds);
  // Every object carries two tweens, a move and a shake, so 100 objects over 50 iterations count
  // as 10000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(FramesWithMovesAndShakes)->Arg(10)->Arg(100)->Arg(1000);

void FramesWithFades(benchmark::State& state) {
  Scene scene(0);
  // All values exist before the loop below captures them by reference; growing the vector
  // afterwards could move them and leave the tweens with dangling references.
  scene.values.assign(static_cast<size_t>(state.range(0)), 1.0f);
  for (float& value : scene.values) {
    scene.tweens.To<float>([&value] { return value; }, [&value](float v) { value = v; }, 0.0f, 1.0f)
        .SetLoops(-1, hoopcraft::platform::LoopType::Yoyo);
  }
  for (auto _ : state) scene.engine.StepFrame(Runner::kFrameSeconds);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FramesWithFades)->Arg(10)->Arg(100)->Arg(1000);

// Making (and at once killing) a punch while every other object has one running.
void MakePunchAmongOthers(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (GameObject* object : scene.objects) {
    scene.tweens.PunchScale(*object, glm::vec3(0.3f), 0.6f).SetLoops(-1);
  }
  // This frame stays outside the timed loop, which steps none itself and so measures creation and
  // Kill alone.
  scene.engine.StepFrame(Runner::kFrameSeconds);
  // back() needs a non-empty scene, which the registered arguments, 10 and up, provide.
  GameObject& last = *scene.objects.back();
  for (auto _ : state) {
    scene.tweens.PunchScale(last, glm::vec3(0.1f), 1.0f).Kill();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MakePunchAmongOthers)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
