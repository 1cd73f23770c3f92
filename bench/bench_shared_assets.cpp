// Cost of the shared-asset layer on the game's hot paths: raising a channel with ten handlers
// and writing an observed variable, against ten plain std::function calls; plus the heap
// allocations each operation makes once warmed up (counted by a replaced operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace {
// Counts calls, not bytes, from every thread in the process. Relaxed order is enough because
// nothing else is published through the number.
std::atomic<long> gAllocations{0};
}  // namespace

// GCC cannot see that these replacements pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhaustion here, while operator new must
  // return a non-null pointer even for size 0.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
// The compiler may pick this sized form when it knows the size, so it too has to hand the block
// back to free.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace hoopcraft::platform {
namespace {

constexpr int kHandlers = 10;

struct Counter {
  void HandleOnValue(int value) { total += value; }
  long total = 0;
};

// The channel is given the address of each counter, so the array has to stay in place while raises
// run.
void BM_RaiseTenHandlers(benchmark::State& state) {
  EventChannel<int> channel;
  Counter counters[kHandlers];
  for (Counter& counter : counters) channel.Register(&counter, &Counter::HandleOnValue);
  for (auto _ : state) channel.Raise(1);
  // Makes the sum observable, so the optimizer cannot drop the additions.
  benchmark::DoNotOptimize(counters[0].total);
}
BENCHMARK(BM_RaiseTenHandlers);

void BM_WriteObservedVariable(benchmark::State& state) {
  Variable<int> variable(0);
  // Declared after the variable, so the subscriptions are destroyed before it.
  std::vector<Subscription> subscriptions;
  long total = 0;
  for (int i = 0; i < kHandlers; ++i) {
    subscriptions.push_back(variable.Observe([&total](int v) { total += v; }));
  }
  // Each write brings a new value (1, 2, 3...), so the figure does not depend on how an unchanged
  // value is treated.
  int next = 0;
  for (auto _ : state) variable.SetValue(++next);
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_WriteObservedVariable);

// The baseline: one iteration is ten calls doing the same additions as one raise.
void BM_TenStdFunctions(benchmark::State& state) {
  Counter counters[kHandlers];
  std::vector<std::function<void(int)>> functions;
  for (Counter& counter : counters) {
    functions.emplace_back([&counter](int v) { counter.HandleOnValue(v); });
  }
  for (auto _ : state) {
    for (auto& function : functions) function(1);
  }
  benchmark::DoNotOptimize(counters[0].total);
}
BENCHMARK(BM_TenStdFunctions);

// Returns the total over all repetitions, not an average: one allocation per call over 100000
// repetitions gives 100000. The unmeasured first call lets buffers grow before counting starts,
// and taking a difference cancels whatever was allocated earlier.
template <class Operation>
long AllocationsPer(Operation operation, int repetitions) {
  operation();  // warm up
  const long before = gAllocations.load();
  for (int i = 0; i < repetitions; ++i) operation();
  return gAllocations.load() - before;
}

// A channel with ten registered handlers and an int variable with ten observers.
struct TenListeners {
  TenListeners() {
    for (Counter& counter : counters) channel.Register(&counter, &Counter::HandleOnValue);
    // These observers do nothing, so a write measured here is almost pure dispatch, whereas the
    // channel's handlers also add to a total.
    for (int i = 0; i < kHandlers; ++i) subscriptions.push_back(variable.Observe([](int) {}));
  }
  EventChannel<int> channel;
  Counter counters[kHandlers];
  Variable<int> variable{0};
  std::vector<Subscription> subscriptions;
};

void ReportAllocations() {
  TenListeners listeners;
  EventChannel<int>& channel = listeners.channel;
  Variable<int>& variable = listeners.variable;
  std::vector<Subscription>& subscriptions = listeners.subscriptions;
  // An eleventh observer, taking two values, so the int writes counted below cover both kinds of
  // observation.
  subscriptions.push_back(variable.ObserveWithHistory([](int, int) {}));
  Variable<std::string> state("Init");
  subscriptions.push_back(state.Observe([](const std::string&) {}));

  int next = 0;
  constexpr int kRepetitions = 100000;
  const long raises = AllocationsPer([&] { channel.Raise(1); }, kRepetitions);
  const long writes = AllocationsPer([&] { variable.SetValue(++next); }, kRepetitions);
  bool flip = false;
  // The flip makes every write change the text: the warm-up call sets "GameStarted", the next
  // "GameComplete". At 11 and 12 characters, both fit the inline buffer of common std::string
  // implementations.
  const long stateWrites = AllocationsPer(
      [&] { state.SetValue((flip = !flip) ? "GameStarted" : "GameComplete"); }, kRepetitions);
  std::printf(
      "heap allocations in steady state: %ld per %d raises, %ld per %d int writes, "
      "%ld per %d game-state writes\n",
      raises, kRepetitions, writes, kRepetitions, stateWrites, kRepetitions);
}

// A plain average that includes the loop's own overhead: 50 ms over 2000000 repetitions gives 25
// ns.
template <class Operation>
double NanosecondsPer(Operation operation, int repetitions) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repetitions; ++i) operation();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::nano>(elapsed).count() / repetitions;
}

void ReportRatios() {
  TenListeners listeners;
  EventChannel<int>& channel = listeners.channel;
  Variable<int>& variable = listeners.variable;
  auto& counters = listeners.counters;
  std::vector<std::function<void(int)>> functions;
  for (Counter& counter : counters) {
    functions.emplace_back([&counter](int v) { counter.HandleOnValue(v); });
  }
  constexpr int kRepetitions = 2000000;
  int next = 0;
  // One operation here is all ten calls, to match one raise. It is the divisor of both ratios: a
  // 30 ns raise against 20 ns prints 1.50x.
  const double plain = NanosecondsPer(
      [&] {
        for (auto& f : functions) f(1);
      },
      kRepetitions);
  const double raise = NanosecondsPer([&] { channel.Raise(1); }, kRepetitions);
  const double write = NanosecondsPer([&] { variable.SetValue(++next); }, kRepetitions);
  benchmark::DoNotOptimize(counters[0].total);
  std::printf(
      "one run: raise %.1f ns (%.2fx ten std::function calls), observed write %.1f ns "
      "(%.2fx), ten std::function calls %.1f ns\n",
      raise, raise / plain, write, write / plain, plain);
}

}  // namespace
}  // namespace hoopcraft::platform

// Benchmark flags such as a filter affect only the registered benchmarks; the two reports use
// their own loops and follow them.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  hoopcraft::platform::ReportAllocations();
  hoopcraft::platform::ReportRatios();
  benchmark::Shutdown();
  return 0;
}
