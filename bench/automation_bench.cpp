// What the automation console adds to a scripted run: the cost of one answered command (parse,
// dispatch, write) next to the work it stands for, so that a bot or a test can tell whether the
// console or the game sets its pace. Compare BM_FramesCommand with BM_FrameDirect, and
// BM_GetCommand with BM_GetDirect.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/automation_console.h"
#include "app/game_app.h"
#include "platform/app/runner.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"

namespace {

using hoopcraft::bench::ScratchDirectory;

// The built-in game, started, with a console on it.
struct Session {
  ScratchDirectory dir;
  hoopcraft::GameApp game{{hoopcraft::ContentLoader::BuiltIn().content, dir.Path(), 1, false}};
  std::istringstream in;
  std::ostringstream out;
  hoopcraft::AutomationConsole console{game, in, out};
};

void BM_FramesCommand(benchmark::State& state) {
  Session session;
  for (auto _ : state)
    benchmark::DoNotOptimize(session.console.Answer(R"({"cmd":"frames","n":1})"));
}
BENCHMARK(BM_FramesCommand);

void BM_FrameDirect(benchmark::State& state) {
  Session session;
  hoopcraft::platform::Runner runner(session.game.GetEngine());
  for (auto _ : state) runner.Step();
}
BENCHMARK(BM_FrameDirect);

void BM_GetCommand(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    benchmark::DoNotOptimize(session.console.Answer(R"({"cmd":"get","asset":"gameState"})"));
  }
}
BENCHMARK(BM_GetCommand);

void BM_GetDirect(benchmark::State& state) {
  Session session;
  auto& assets = session.game.GetEngine().Assets();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        assets.Get<hoopcraft::platform::Variable<std::string>>("gameState").Value());
  }
}
BENCHMARK(BM_GetDirect);

// One shot result fed by hand, as the integration tests do, and read back.
void BM_RaiseAndReadCommands(benchmark::State& state) {
  Session session;
  session.console.Answer(R"({"cmd":"set","asset":"gameState","value":"GameStarted"})");
  for (auto _ : state) {
    session.console.Answer(R"({"cmd":"raise","asset":"onShoot"})");
    benchmark::DoNotOptimize(session.console.Answer(R"({"cmd":"get","asset":"allShootCount"})"));
  }
}
BENCHMARK(BM_RaiseAndReadCommands);

// Reading the newest event only, with a long record behind it (the record also grows by one
// line per iteration).
void BM_EventsSinceLast(benchmark::State& state) {
  Session session;
  auto& log = session.game.GetEngine().Log();
  for (int64_t i = 0; i < state.range(0); ++i) log.Info("line {}", i);
  for (auto _ : state) {
    log.Info("one more");
    const uint64_t last = session.game.GetEngine().Events().LastSeq() - 1;
    benchmark::DoNotOptimize(
        session.console.Answer(R"({"cmd":"events","since":)" + std::to_string(last) + "}"));
  }
}
BENCHMARK(BM_EventsSinceLast)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
