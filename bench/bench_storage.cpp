// Cost of a save to the thread that makes it, in the two sync modes of the stores, to back the
// choice made in store_options.h: `Background` (the store's own thread writes and syncs it
// later) and `Full` (written and synced before the save returns). The files live under $TMPDIR
// (else /tmp): run it on the disk the game's data directory is on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/log/logger.h"
#include "platform/storage/persistent_store.h"
#include "scratch_directory.h"

namespace {

using hoopcraft::platform::Logger;
using hoopcraft::platform::PersistentStore;
using hoopcraft::platform::StoreOptions;
using hoopcraft::platform::StoreSync;

using hoopcraft::bench::ScratchDirectory;

StoreSync SyncOf(const benchmark::State& state) {
  return state.range(0) == 0 ? StoreSync::Background : StoreSync::Full;
}

Logger& QuietLog() {
  static Logger log;
  log.SetStderrEnabled(false);
  return log;
}

// The game's pattern: one key rewritten (the coin balance as the ball hits coins). Also
// reports the 99th percentile and the slowest save, which is where an automatic checkpoint of
// the log lands.
void BM_Save(benchmark::State& state) {
  ScratchDirectory scratch;
  auto store =
      PersistentStore::Open(scratch.Path() / "save.db", QuietLog(), StoreOptions{SyncOf(state)});
  int32_t coins = 0;
  std::vector<double> tookUs;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    store->SaveInt("CoinCount", ++coins);
    tookUs.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(tookUs.begin(), tookUs.end());
  state.counters["p99_us"] = tookUs[tookUs.size() * 99 / 100];
  state.counters["slowest_us"] = tookUs.back();
  state.counters["over_1ms"] =
      static_cast<double>(tookUs.end() - std::upper_bound(tookUs.begin(), tookUs.end(), 1000.0));
  state.SetLabel(SyncOf(state) == StoreSync::Full ? "written by the caller"
                                                  : "written by the store's thread");
}
BENCHMARK(BM_Save)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
  ScratchDirectory scratch;
  auto store = PersistentStore::Open(scratch.Path() / "save.db", QuietLog());
  store->SaveInt("CoinCount", 12);
  for (auto _ : state) benchmark::DoNotOptimize(store->LoadInt("CoinCount", 0));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// Start-up: the header check, quick_check and WAL set-up of an existing store.
void BM_OpenExisting(benchmark::State& state) {
  ScratchDirectory scratch;
  PersistentStore::Open(scratch.Path() / "save.db", QuietLog())->SaveInt("CoinCount", 1);
  for (auto _ : state) {
    auto store = PersistentStore::Open(scratch.Path() / "save.db", QuietLog());
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_OpenExisting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
