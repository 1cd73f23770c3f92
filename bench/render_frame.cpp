// Frame cost of the renderer: a court-sized scene of 20 lit meshes, a trail, a line, 3D text
// and a menu's worth of UI (panels, labels, icons, a button), at 1280×720 on the offscreen
// video driver (llvmpipe here), and the same frame built without drawing (what the scene
// walk, the UI layout and the quad building cost before the GPU sees anything).
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace {

using namespace hoopcraft::platform;

void BuildScene(Engine& engine) {
  GameObject& camera = engine.CreateObject("Camera");
  camera.SetTag(Camera::kMainTag);
  camera.AddComponent<Camera>();
  camera.GetTransform().SetPosition({0, 2.5f, -7});
  camera.GetTransform().LookAt({0, 1.5f, 4});
  const std::shared_ptr<Mesh> shapes[] = {
      ProceduralMesh::Box(), ProceduralMesh::Sphere(0.5f), ProceduralMesh::Cylinder(0.3f, 1),
      ProceduralMesh::Torus(), ProceduralMesh::Capsule(0.3f, 1.2f)};
  GameObject& floor = engine.CreateObject("Floor");
  floor.AddComponent<MeshRenderer>(ProceduralMesh::Plane({20, 30}), ColorFromHex(0xc8874a));
  for (int i = 0; i < 19; ++i) {
    GameObject& object = engine.CreateObject("Thing");
    object.AddComponent<MeshRenderer>(shapes[i % 5], ColorFromHex(0x3d7dd8 + i * 0x0a0500));
    object.GetTransform().SetPosition(
        {(i % 5) * 1.2f - 2.4f, 0.6f + (i / 5) * 0.9f, 2.0f + (i / 5)});
  }
  GameObject& ball = engine.CreateObject("Ball");
  ball.AddComponent<TrailRenderer>();
  GameObject& line = engine.CreateObject("Line");
  auto& points = line.AddComponent<LineRenderer>().points;
  for (int i = 0; i < 30; ++i) points.emplace_back(i * 0.1f - 1.5f, 1 + 0.02f * i * i * 0.1f, 1);
  GameObject& score = engine.CreateObject("Score");
  score.AddComponent<TextMesh>().text = "SCORE 12";
  score.GetTransform().SetPosition({0, 4, 6});

  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = engine.CreateObject("Panel", &canvas);
  panel.AddComponent<RectTransform>().Place({0.5f, 1}, {900, 260}, {0, -60});
  panel.AddComponent<Image>(ColorFromHex(0x1b2a49, 0.85f), Sprite::RoundedRect(40));
  GameObject& title = engine.CreateObject("Title", &panel);
  title.AddComponent<RectTransform>().Stretch(20, 20, 20, 20);
  title.AddComponent<TextLabel>("Level 12", 110);
  for (int i = 0; i < 10; ++i) {
    GameObject& icon = engine.CreateObject("Icon", &canvas);
    icon.AddComponent<RectTransform>().Place({0, 1}, {80, 80}, {100.0f + i * 90.0f, -380});
    icon.AddComponent<Image>(glm::vec4(1), Sprite::FromIcon(static_cast<Icon>(i)));
  }
  GameObject& button = engine.CreateObject("Play", &canvas);
  button.AddComponent<RectTransform>().Place({0.5f, 0}, {560, 160}, {0, 160});
  button.AddComponent<Image>(ColorFromHex(0x43a047), Sprite::RoundedRect(80));
  button.AddComponent<Button>();
  GameObject& label = engine.CreateObject("Text", &button);
  label.AddComponent<RectTransform>().Stretch();
  label.AddComponent<TextLabel>("PLAY", 80);
  GameObject& hint = engine.CreateObject("Hint", &canvas);
  hint.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {1000, 200});
  hint.AddComponent<TextLabel>("Swipe up to shoot the ball into the hoop", 40);
}

// A 1280×720 window on the offscreen driver with the benchmark's argument as its MSAA sample
// count; none, and the benchmark marked skipped, where no OpenGL context can be had.
std::optional<Graphics> InstallOffscreenGraphics(Engine& engine, benchmark::State& state) {
  GraphicsOptions options;
  options.window.videoDriver = "offscreen";
  options.window.size = {1280, 720};
  options.msaaSamples = static_cast<int>(state.range(0));
  try {
    return InstallGraphics(engine, options);
  } catch (const DisplayError& error) {
    state.SkipWithError(error.what());
    return std::nullopt;
  }
}

// Submission and swap: llvmpipe draws on its own threads, so this is what the main loop waits.
void BM_GlFrame(benchmark::State& state) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  std::optional<Graphics> graphics = InstallOffscreenGraphics(engine, state);
  if (!graphics) return;
  BuildScene(engine);
  Runner runner(engine);
  runner.Step(10);  // glyph atlases, icons and meshes uploaded
  for (auto _ : state) runner.Step();
  state.counters["msaa"] = graphics->window->MsaaSamples();
}
BENCHMARK(BM_GlFrame)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The same, reading the frame back each time: the read waits until llvmpipe has finished
// drawing, so this bounds the real cost from above (the read itself adds about 1 ms).
void BM_GlFrameFinished(benchmark::State& state) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  std::optional<Graphics> graphics = InstallOffscreenGraphics(engine, state);
  if (!graphics) return;
  BuildScene(engine);
  Runner runner(engine);
  runner.Step(10);
  for (auto _ : state) {
    runner.Step();
    benchmark::DoNotOptimize(graphics->renderer->ReadPixels());
  }
}
BENCHMARK(BM_GlFrameFinished)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_BuildOnly(benchmark::State& state) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  GraphicsOptions options;
  options.headless = true;
  options.headlessScreen = {1280, 720};
  const Graphics graphics = InstallGraphics(engine, options);
  auto& null = static_cast<NullRenderer&>(*graphics.renderer);
  null.SetCapture(true);
  BuildScene(engine);
  Runner runner(engine);
  runner.Step(10);
  for (auto _ : state) runner.Step();
  state.counters["quads"] = static_cast<double>(null.LastFrame().overlay.QuadCount() +
                                                null.LastFrame().world.QuadCount());
}
BENCHMARK(BM_BuildOnly)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) {
  Engine engine;
  GraphicsOptions options;
  options.headless = true;
  InstallGraphics(engine, options);
  BuildScene(engine);
  Runner runner(engine);
  runner.Step(10);
  for (auto _ : state) runner.Step();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
