#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace hoopcraft::platform {

// Marks the files as Hoopcraft stores ("Hoop" in ASCII), so that an empty or foreign file that
// SQLite would happily open is never taken for the player's save.
inline constexpr uint32_t kStoreApplicationId = 0x486F6F70;
// The layout of the key/type/value table; a file of another layout is not read. (The table of
// set-aside rows came later without a new layout number: older games read the file all the same
// and leave that table alone.)
inline constexpr int kStoreSchemaVersion = 1;

// Where a save waits for the disk. Either way each save is one transaction that, once written,
// survives a kill of the game and a power cut (WAL with synchronous=FULL).
enum class StoreSync {
  // On a thread of the store's own: a save returns at once and is written a moment later (a
  // few milliseconds; as long as a sync takes when the disk is busy), so the game's thread
  // never waits for the disk. A save waits only when one made more than
  // `StoreOptions::flushWindow` before it is still not written: a kill or a power cut takes at
  // most the saves of that last moment.
  Background,
  // On the caller's thread: a save is on the disk when it returns, and the caller waits for
  // the disk at every save.
  Full,
};

// `Background` by default. Measured by bench/bench_save_frames (ext4 on a VM, another thread
// writing and syncing 32 MB at a time): saving on the game's thread made 15-27 of the 59 frames
// that save take over 2 ms.
struct StoreOptions {
  StoreSync sync = StoreSync::Background;
  // Longer than a sync of a busy disk takes, shorter than the time between two level ends.
  std::chrono::milliseconds flushWindow{500};
  // Runs after each transaction that reached the file, on the thread that wrote it. The
  // browser build hands the file on to the browser's storage there.
  std::function<void()> written;
};

}  // namespace hoopcraft::platform
