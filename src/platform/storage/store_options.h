#pragma once

#include <cstdint>

namespace hoopcraft::platform {

// Marks the files as Hoopcraft stores ("Hoop" in ASCII), so that an empty or foreign file that
// SQLite would happily open is never taken for the player's save.
inline constexpr uint32_t kStoreApplicationId = 0x486F6F70;
// The layout of the key/type/value table; a file of another layout is not read.
inline constexpr int kStoreSchemaVersion = 1;

// How far a save has gone when it returns. Both survive a crash of the game process; only
// `Full` also survives a power cut or an OS crash (it flushes the write-ahead log each save).
enum class StoreSync { Normal, Full };

// `Full` by default: a save is promised durable when it returns, and a phone's battery or a
// laptop's power can go as well as the game process. The game saves a few times per level (coin
// hits, level end, settings), never per frame, so the price is affordable. Measured by
// bench/bench_storage (WAL, one key rewritten): `Normal` about 25 us per save but about one in
// a thousand saves 10-30 ms (the automatic checkpoint flushes the unflushed log); `Full`
// 120-160 us, 99th percentile 210-270 us, slowest about 2-3 ms.
struct StoreOptions {
  StoreSync sync = StoreSync::Full;
};

}  // namespace hoopcraft::platform
