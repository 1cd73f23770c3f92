// Heap allocations per headless frame of the game, counted by a replaced operator new: 1,000
// frames on the main menu, 1,000 with a ball waiting for its swipe, and 1,000 with a ball in
// flight (from the frame after the release to the one that judges the throw, over as many
// throws as that takes; the swipes themselves and the waits for the next ball are not counted).
// With $HOOPCRAFT_TRACE_ALLOCATIONS set, each counted allocation also prints its call stack to
// stderr (addresses: pipe them through addr2line -f -C -e bench_allocations), and each frame
// that allocated a line "== <situation> frame <n>: <count>" after its stacks.
// Prints its figures; asserts nothing.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "game_driver.h"

namespace {

std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
bool gTrace = false;

void Count() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  thread_local bool tracing = false;
  if (!gTrace || tracing || !gCounting.load(std::memory_order_relaxed)) return;
  tracing = true;
  void* frames[32];
  const int depth = backtrace(frames, 32);
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  constexpr char kEnd[] = "--\n";
  [[maybe_unused]] const auto written = write(STDERR_FILENO, kEnd, sizeof kEnd - 1);
  tracing = false;
}

void* Allocate(std::size_t size) {
  Count();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Count();
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}

namespace {

constexpr int kFrames = 1000;

// Allocations made by one frame.
long CountedStep(hoopcraft::bench::GameDriver& game, const char* situation) {
  const long before = gAllocations.load(std::memory_order_relaxed);
  gCounting = true;
  game.Step();
  gCounting = false;
  const long made = gAllocations.load(std::memory_order_relaxed) - before;
  if (gTrace && made > 0) {
    std::fprintf(stderr, "== %s frame %lld: %ld\n", situation,
                 static_cast<long long>(game.GetEngine().Time().FrameCount()), made);
  }
  return made;
}

struct Tally {
  long allocations = 0;
  long framesWithAny = 0;
  long most = 0;
  void Add(long count) {
    allocations += count;
    framesWithAny += count > 0 ? 1 : 0;
    most = std::max(most, count);
  }
};

void Print(const char* situation, const Tally& tally, const char* note = "") {
  std::printf("  %-22s %8ld %10.3f %12ld %10ld%s\n", situation, tally.allocations,
              static_cast<double>(tally.allocations) / kFrames, tally.framesWithAny, tally.most,
              note);
}

}  // namespace

int main() {
  using hoopcraft::bench::GameDriver;
  gTrace = std::getenv("HOOPCRAFT_TRACE_ALLOCATIONS") != nullptr;
  {
    // backtrace() loads its unwinder on first use: not while counting.
    void* frame[1];
    backtrace(frame, 1);
  }
  GameDriver game;
  std::printf("Heap allocations per headless frame, %d frames each\n", kFrames);
  std::printf("  %-22s %8s %10s %12s %10s\n", "", "total", "per frame", "frames with", "most");

  game.Step(120);  // the menus laid out, the first sounds and textures made
  Tally menu;
  for (int i = 0; i < kFrames; ++i) menu.Add(CountedStep(game, "menu"));
  Print("main menu", menu);

  game.ToWaitingBall();
  game.Step(60);
  Tally waiting;
  for (int i = 0; i < kFrames && game.BallWaiting(); ++i) waiting.Add(CountedStep(game, "waiting"));
  Print("ball waiting", waiting);

  // A first throw and its result warm up what the first of each makes once.
  game.Throw();
  while (game.InFlight()) game.Step();
  Tally flight;
  int counted = 0;
  int throws = 0;
  while (counted < kFrames) {
    game.ToWaitingBall();
    game.Throw();
    ++throws;
    while (game.InFlight() && counted < kFrames) {
      flight.Add(CountedStep(game, "flight"));
      ++counted;
    }
  }
  char note[64];
  std::snprintf(note, sizeof note, "   (%d throws)", throws);
  Print("ball in flight", flight, note);
  return 0;
}
