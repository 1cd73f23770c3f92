#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/keyboard.h"
#include "platform/storage/store_snapshot.h"

namespace hoopcraft {

// One level as played, with what it takes to play it again: what it was made with (the build,
// the content's digest, the mode), where it started (the level's seed and the stores' values,
// the local clock, the screen and the pointer), every input the game took in frame by frame,
// and marks to hold the second playing to: each throw, each result, a digest of the world every
// half second, and the level's end. Frames count from the level's frame 1 (see LevelStart).
// ReplayFile writes and reads it; ReplayRecorder makes it; ReplayPlayer plays it.
struct Replay {
  // What reached the game, in the Input phase of `frame` (an app pause: just before it).
  struct Input {
    enum class Kind : uint8_t {
      Pointer = 1,   // the pointer's state: held or not, and where (pixels)
      Key = 2,       // a key went down (or repeated)
      AppPause = 3,  // the app went to the background (`on`) or came back
      Screen = 4,    // the screen's size in pixels
      Clock = 5,     // the local clock's reading
      Button = 6,    // the automation console pressed the button at `path`
      Toggle = 7,    // ... or tapped the toggle at `path`
    };
    int64_t frame = 0;
    Kind kind = Kind::Pointer;
    bool on = false;  // Pointer: held; AppPause: paused
    glm::vec2 position{0};
    platform::KeyPress key;
    glm::ivec2 screen{0};
    int64_t clock = 0;
    std::string path;
    bool operator==(const Input&) const = default;
  };

  // What the game did at `frame`, to compare a playing with.
  struct Mark {
    enum class Kind : uint8_t {
      Throw = 1,   // a ball left the shooter; `value`: a digest of the throw
      Scored = 2,  // a throw scored; `value`: its number in the level
      Missed = 3,  // a throw missed; `value`: its number in the level
      World = 4,   // every half second: a digest of every ball, obstacle and counter
    };
    int64_t frame = 0;
    Kind kind = Kind::World;
    uint64_t value = 0;
    bool operator==(const Mark&) const = default;
  };

  // A count of an obstacle rule whose draw the run had cached when the level started (the
  // caches live for the whole run: BlockRules::Count).
  struct DrawnCount {
    std::string ruleSet;  // the rule set's asset name
    uint32_t rule = 0;
    bool blockCount = false;  // else the required throw count
    int32_t cachedInt = -1;
    float cachedFloat = -1;
    bool operator==(const DrawnCount&) const = default;
  };

  // A coin on the court when the level started (coins belong to no level: one nobody took
  // stays for the next).
  struct CoinOnCourt {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    bool operator==(const CoinOnCourt&) const = default;
  };

  static constexpr int kFormatVersion = 2;
  // The world's digest is marked at every frame divisible by this.
  static constexpr int64_t kWorldMarkFrames = 30;

  // What it was made with.
  std::string build;
  std::string contentDigest;
  // "built-in", or the content file as it was named.
  std::string contentSource;
  std::string mode = "swipe";
  uint64_t runSeed = 0;
  uint64_t levelSeed = 0;
  int32_t zone = 1;
  int32_t zoneLevel = 1;
  int32_t level = 1;
  // The name of the object the level throws.
  std::string throwable;

  // Where it started.
  platform::StoreSnapshot save;
  platform::StoreSnapshot prefs;
  int64_t clock = 0;
  glm::ivec2 screen{0};
  bool pointerHeld = false;
  glm::vec2 pointer{0};
  std::vector<DrawnCount> drawnCounts;
  // The baskets counted towards the next coin, and the coins waiting on the court.
  int32_t basketsTowardsCoin = 0;
  std::vector<CoinOnCourt> coins;
  // The tap mode's ball waiting when the level started, as it was turned.
  std::optional<glm::quat> waitingBallRotation;

  std::vector<Input> input;
  std::vector<Mark> marks;
  // The level ended in this frame, won or lost.
  int64_t endFrame = 0;
  bool won = false;
};

}  // namespace hoopcraft
