#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/replay.h"
#include "platform/app/engine.h"
#include "platform/shared/subscription.h"

namespace hoopcraft {

class LevelStart;

// Records every level as it is played (an engine service of every game, windowed and
// headless) and writes each finished one as a replay into its folder (the data directory's
// `replays/`), keeping the newest `keep`; a file that cannot be written is logged and play goes
// on.
//
// What it takes from a level: at its start (LevelStart::Started) the stores' values, the local
// clock, the screen's size and the pointer as the frame before left it; then, at the end of
// each frame, the pointer's state, the keys that went down, the screen's size and the clock
// whenever they changed, and between frames the app going to the background and back; and the
// marks a playing is held to (Replay::Mark). A level dropped unfinished (a restart, a quit) is
// not kept.
//
// Some ways of driving the game cannot be played again from its input: the automation console
// writing a variable or raising a channel. Spoil says so; that level is then not written, and
// the log says why. The console's presses of buttons and toggles are recorded (NoteControlPress).
class ReplayRecorder : public platform::EngineService {
 public:
  struct Options {
    // Where each level's replay goes; empty: none is written (the last one is still kept here).
    std::filesystem::path folder;
    size_t keep = 50;
    std::string contentDigest;
    std::string contentSource = "built-in";
    uint64_t runSeed = 1;
  };

  using MarkListener = std::function<void(const Replay::Mark&)>;

  ReplayRecorder(platform::Engine& engine, LevelStart& levels, Options options);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // The level in play cannot be replayed (or, between levels, the next one to start); `reason`
  // goes into the log line "<reason>: level N's replay is not kept".
  void Spoil(const std::string& reason);
  void NoteControlPress(Replay::Input::Kind kind, const std::string& path);

  bool Recording() const { return _current.has_value(); }
  // The level being recorded.
  const Replay* Current() const { return _current ? &*_current : nullptr; }
  // The last level finished, and the file it was written to (empty if none).
  const std::optional<Replay>& LastReplay() const { return _last; }
  const std::filesystem::path& LastFile() const { return _lastFile; }
  // Hears each mark as it is made.
  void SetMarkListener(MarkListener listener) { _markListener = std::move(listener); }

  // Where a level's replay goes: "<UTC time>-level-<n>-<won|lost>.hoopreplay".
  static std::string FileName(const Replay& replay);

 private:
  struct Sample {
    bool held = false;
    glm::vec2 position{0};
    glm::ivec2 screen{0};
    int64_t clock = 0;
  };

  void Begin();
  // Keeps a level's input and marks storage for a level to come.
  void Recycle(Replay& replay);
  void EndOfFrame();
  void Finish();
  void Write(const Replay& replay);
  void Prune() const;
  Sample TakeSample() const;
  void RecordChanges(const Sample& now);
  void AddInput(Replay::Input input);
  void AddMark(Replay::Mark::Kind kind, uint64_t value);

  platform::Engine& _engine;
  LevelStart& _levels;
  Options _options;
  std::optional<Replay> _current;
  std::optional<std::string> _spoiled;
  std::optional<std::string> _spoilsNext;
  std::optional<Replay> _last;
  std::filesystem::path _lastFile;
  // Storage that the level in play takes over at its start: the level before last's, once two
  // have been played, so that recording a level seldom asks for memory as it plays.
  std::vector<Replay::Input> _spareInput;
  std::vector<Replay::Mark> _spareMarks;
  // The level ended in this frame, won or not.
  std::optional<bool> _ending;
  Sample _previous;
  MarkListener _markListener;
  std::vector<platform::Subscription> _subscriptions;
};

}  // namespace hoopcraft
