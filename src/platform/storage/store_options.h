#pragma once

#include <chrono>
#include <cstdint>

namespace hoopcraft::platform {

// Marks the files as Hoopcraft stores ("Hoop" in ASCII), so that an empty or foreign file that
// SQLite would happily open is never taken for the player's save.
inline constexpr uint32_t kStoreApplicationId = 0x486F6F70;
// The layout of the key/type/value table; a file of another layout is not read. (The table of
// set-aside rows came later without a new layout number: older games read the file all the same
// and leave that table alone.)
inline constexpr int kStoreSchemaVersion = 1;

// How far a save has gone when it returns.
enum class StoreSync {
  // The save is committed to the write-ahead log when it returns, which survives a crash or a
  // kill of the game process. A thread of the store's own then flushes the log to the disk and
  // folds it into the database file (a checkpoint), so that the game's thread never waits for
  // the disk. A save waits only when a save made more than `StoreOptions::flushWindow` before it
  // is still not on the disk: after a power cut or an OS crash, at most the saves of that last
  // window are lost.
  Background,
  // Each save is flushed to the disk before it returns (synchronous=FULL): it survives a power
  // cut at once, but the game's thread waits for the disk at every save.
  Full,
};

// `Background` by default. Measured by bench/bench_storage and bench/bench_save_frames (WAL,
// ext4 on a VM): a `Full` save costs 120-160 us on a quiet disk and 2-6 ms when another program
// keeps the disk busy, so frames that save went over 2 ms; a `Background` save costs tens of
// microseconds either way.
struct StoreOptions {
  StoreSync sync = StoreSync::Background;
  // Longer than the flush of a busy disk takes, shorter than the time between two level ends,
  // so that a power cut loses at most the last level end and its saves never wait.
  std::chrono::milliseconds flushWindow{500};
};

}  // namespace hoopcraft::platform
