#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/replay.h"
#include "platform/app/graphics.h"
#include "platform/shared/subscription.h"

namespace hoopcraft {

class PlayByPlay;

// Plays a replay again in a game made for it (GameOptions, Graphics): a fresh game started
// from the replay's stores, seed, clock, screen and pointer, fed the recorded input frame by
// frame, its own recording held to the replay's marks as they come. It prints the same lines
// per throw as the bot, and a last line with the verdict: the level ends as recorded, in the
// same frame, or the first frame where the two playings part.
//
//   GameApp game(ReplayPlayer::GameOptions(replay, content), ReplayPlayer::Graphics(replay));
//   game.Start();
//   ReplayPlayer player(game, replay, print);
//   while (!player.Done()) player.Step([&] { runner.Step(); });
class ReplayPlayer {
 public:
  using Printer = std::function<void(const std::string& line)>;

  struct Difference {
    int64_t frame = 0;
    std::string what;
  };

  // Why this build cannot play `replay` with the content of `contentDigest` (empty: it can).
  static std::string Refusal(const Replay& replay, const std::string& contentDigest);
  // A game to play `replay` in: its stores in memory, its seed, nothing written anywhere.
  static GameApp::Options GameOptions(const Replay& replay, Content content);
  // Headless at the recorded screen's size, or a window of that size that the player cannot
  // resize.
  static platform::GraphicsOptions Graphics(const Replay& replay, bool headless);

  // `game` made with GameOptions and Graphics and started.
  ReplayPlayer(GameApp& game, const Replay& replay, Printer print);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Runs one frame through `stepFrame` (which runs exactly one engine frame), with what goes
  // between frames before it and the checks after it.
  void Step(const std::function<void()>& stepFrame);
  // The recorded end has been played, or the playings have parted.
  bool Done() const { return _done; }
  // Frames of the level played so far.
  int64_t Frame() const { return _frame; }
  const std::optional<Difference>& FirstDifference() const { return _difference; }
  // The verdict, once Done: "replay: level 7 won in frame 1234, as recorded", or what differs.
  std::string Verdict() const;

 private:
  void Feed();
  void ApplyScreen(glm::ivec2 size);
  void Press(const Replay::Input& input);
  void Compare(const Replay::Mark& made);
  void CheckFrame();
  void Differ(int64_t frame, std::string what);

  GameApp& _game;
  const Replay& _replay;
  Printer _print;
  std::unique_ptr<PlayByPlay> _lines;
  size_t _nextInput = 0;
  size_t _nextMark = 0;
  int64_t _frame = 0;
  std::optional<bool> _ended;
  bool _done = false;
  std::optional<Difference> _difference;
  std::vector<platform::Subscription> _subscriptions;
};

}  // namespace hoopcraft
