/*
 * Plays a recorded level back in a running game and stops at the first point where the two
 * disagree. Step sends the recorded app pauses, the engine frame then calls Feed in its Input
 * phase, the game's own recorder reports its marks to Compare, and CheckFrame closes the frame.
 * Two cursors, _nextInput and _nextMark, only move forward through the replay's lists, so both
 * lists must be in frame order. Whichever check fails first goes through Differ, which sets _done
 * and so fixes the verdict.
 */
#include "app/replay_player.h"

#include <fmt/format.h>

#include "app/build_id.h"
#include "app/drawn_counts.h"
#include "app/level_carry_over.h"
#include "app/level_start.h"
#include "app/play_by_play.h"
#include "app/replay_recorder.h"
#include "core/constants/play_mode.h"
#include "platform/app/input_link.h"
#include "platform/app/window.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

namespace hoopcraft {

namespace {

using Input = Replay::Input;
using Mark = Replay::Mark;

// The switch has no default, so a compiler that checks switches over enums can point out a new
// kind left out here; the last return serves values outside the enum.
const char* MarkName(Mark::Kind kind) {
  switch (kind) {
    case Mark::Kind::Throw:
      return "a throw";
    case Mark::Kind::Scored:
      return "a basket";
    case Mark::Kind::Missed:
      return "a miss";
    case Mark::Kind::World:
      return "the world's state";
  }
  return "a mark";
}

const char* Result(bool won) {
  return won ? "won" : "lost";
}

}  // namespace

// ---- Setting up -------------------------------------------------------------------------------

std::string ReplayPlayer::Refusal(const Replay& replay, const std::string& contentDigest) {
  // Build, content and mode are checked in that order, and the first that fails is the one told.
  // Each text starts with "was" and so needs a subject put before it.
  if (replay.build != BuildId()) {
    return fmt::format("was made by another build of the game ({}; this is {})", replay.build,
                       BuildId());
  }
  if (replay.contentDigest != contentDigest) {
    return fmt::format(
        "was made with other content ({}, digest {}; this content's is {}): give the same "
        "--content",
        replay.contentSource, replay.contentDigest, contentDigest);
  }
  if (!Constants::PlayMode::IsKnown(replay.mode)) {
    return fmt::format("was played in the {} mode, which this game does not have", replay.mode);
  }
  return {};
}

GameApp::Options ReplayPlayer::GameOptions(const Replay& replay, Content content) {
  GameApp::Options options;
  options.content = std::move(content);
  // The seed of the whole run. The level's own seed is a separate value, which the constructor
  // hands to LevelStart.
  options.seed = replay.runSeed;
  options.logToStderr = false;
  options.recording = GameApp::EventRecording::Recent;
  options.save = replay.save;
  options.prefs = replay.prefs;
  options.contentDigest = replay.contentDigest;
  options.contentSource = replay.contentSource;
  // The game's recorder is needed all the same: the marks that Compare checks come from it.
  options.keepReplays = false;
  options.mode = replay.mode;
  return options;
}

platform::GraphicsOptions ReplayPlayer::Graphics(const Replay& replay, bool headless) {
  platform::GraphicsOptions graphics;
  graphics.headless = headless;
  // Both sizes are set, so the recorded one holds whether `headless` is true or not.
  graphics.headlessScreen = replay.screen;
  graphics.window.size = replay.screen;
  graphics.window.playerSized = false;
  graphics.window.title = fmt::format("Hoopcraft: replay of level {}", replay.level);
  return graphics;
}

ReplayPlayer::ReplayPlayer(GameApp& game, const Replay& replay, Printer print)
    : _game(game), _replay(replay), _print(std::move(print)) {
  platform::Engine& engine = game.GetEngine();
  // Whatever number the seed is asked for with, the answer is the recorded one. The lambda holds a
  // copy, so it needs neither the player nor the replay to stay alive.
  _game.Levels().SetSeeds([seed = replay.levelSeed](int64_t) { return seed; });
  _game.Recorder().SetMarkListener([this](const Mark& mark) { Compare(mark); });
  // The result is only noted here. CheckFrame weighs it when the whole frame has run, so that the
  // marks of the last frame are compared first.
  _subscriptions.push_back(_game.Levels().Ended().Observe([this](bool won) { _ended = won; }));
  _subscriptions.push_back(engine.Phase(platform::FramePhase::Input).Observe([this] { Feed(); }));
  _lines = std::make_unique<PlayByPlay>(engine, [this](const PlayByPlay::Throw& shot) {
    if (_print && !_done) _print(PlayByPlay::Describe(shot));
  });
  if (const platform::Graphics& graphics = game.GetGraphics(); graphics.window) {
    // The recording alone drives the game: the player's mouse, keys and focus do not.
    graphics.window->SetReportsBackground(false);
    if (auto* link = engine.Service<platform::InputLink>()) link->SetForwarding(false);
  }
  // The recording holds pointer, clock and screen changes, not their state in each frame, so the
  // state they build on must be in place before the first Step. Without this, a pointer held down
  // as the level began would stay up until the first Pointer entry.
  if (auto* pointer = engine.Service<platform::Pointer>()) {
    pointer->Restore(replay.pointerHeld, replay.pointer);
  }
  engine.LocalClock().Set(replay.clock);
  DrawnCounts::Restore(engine.Assets(), replay.drawnCounts);
  LevelCarryOver::Restore(engine, replay);
}

ReplayPlayer::~ReplayPlayer() {
  // The listener captured `this`, and the game outlives the player, so a mark made later would
  // otherwise call into a destroyed object.
  _game.Recorder().SetMarkListener({});
}

// ---- Each frame -------------------------------------------------------------------------------

void ReplayPlayer::Step(const std::function<void()>& stepFrame) {
  if (_done) return;
  // _frame is the last finished frame, so the one about to run is _frame + 1, which is 1 on the
  // first Step. Feed works out the same number while stepFrame runs, which is why _frame may only
  // be raised after it returns.
  const int64_t frame = _frame + 1;
  // The app's pauses come between frames, before the frame's time is measured.
  while (_nextInput < _replay.input.size() && _replay.input[_nextInput].frame == frame &&
         _replay.input[_nextInput].kind == Input::Kind::AppPause) {
    _game.GetEngine().SendAppPause(_replay.input[_nextInput++].on);
  }
  stepFrame();
  _frame = frame;
  CheckFrame();
}

// Runs inside stepFrame, in the Input phase, and applies the entries of this frame in recorded
// order. The loop stops at the first entry of another frame; one with an earlier frame would never
// match and would hold back all that follow it.
void ReplayPlayer::Feed() {
  const int64_t frame = _frame + 1;
  platform::Engine& engine = _game.GetEngine();
  std::vector<platform::KeyPress> keys;
  for (; _nextInput < _replay.input.size() && _replay.input[_nextInput].frame == frame;
       ++_nextInput) {
    const Input& input = _replay.input[_nextInput];
    switch (input.kind) {
      case Input::Kind::Pointer:
        if (auto* pointer = engine.Service<platform::Pointer>()) {
          pointer->PlayFrame(input.on, input.position);
        }
        break;
      case Input::Kind::Key:
        // Gathered here and handed over after the loop, so that several keys of one frame reach
        // the keyboard in a single PlayFrame call.
        keys.push_back(input.key);
        break;
      case Input::Kind::Screen:
        ApplyScreen(input.screen);
        break;
      case Input::Kind::Clock:
        engine.LocalClock().Set(input.clock);
        break;
      case Input::Kind::Button:
      case Input::Kind::Toggle:
        Press(input);
        break;
      case Input::Kind::AppPause:
        // Only after the frame's other input, where a recording would never put it.
        Differ(frame, "the recording pauses the app inside a frame");
        break;
    }
  }
  if (!keys.empty()) {
    if (auto* keyboard = engine.Service<platform::Keyboard>()) keyboard->PlayFrame(std::move(keys));
  }
}

// A window is resized; without one, the size goes to the renderer if it is a NullRenderer. The
// pointer is told in either case, because it is given the screen's size separately.
void ReplayPlayer::ApplyScreen(glm::ivec2 size) {
  platform::Engine& engine = _game.GetEngine();
  if (platform::Window* window = _game.GetGraphics().window) {
    window->Resize(size);
  } else if (auto* renderer = dynamic_cast<platform::NullRenderer*>(_game.GetGraphics().renderer)) {
    renderer->SetScreenSize(size);
  }
  if (auto* pointer = engine.Service<platform::Pointer>()) pointer->SetScreenSize(size);
}

// A missing object, a missing component and a Click that returns false all count as a difference:
// the recording shows a press here that this playing could not repeat.
void ReplayPlayer::Press(const Input& input) {
  platform::GameObject* object = _game.GetEngine().Find(input.path);
  bool pressed = false;
  if (object != nullptr && input.kind == Input::Kind::Button) {
    if (auto* button = object->GetComponent<platform::Button>()) pressed = button->Click();
  } else if (object != nullptr) {
    if (auto* toggle = object->GetComponent<platform::Toggle>()) pressed = toggle->Click();
  }
  if (!pressed) Differ(input.frame, fmt::format("\"{}\" did not take the press", input.path));
}

// ---- Holding the playing to the recording -----------------------------------------------------

void ReplayPlayer::Compare(const Mark& made) {
  // The game may go on making marks after the playings have parted; they say nothing new, and only
  // the first difference counts.
  if (_done) return;
  if (_nextMark >= _replay.marks.size()) {
    Differ(made.frame, fmt::format("the replay has {} the recording has not", MarkName(made.kind)));
    return;
  }
  // Marks must match one for one, in order. Say the next recorded mark is a throw in frame 120. A
  // mark made in frame 125 means the recorded throw was missed out; one made in 118, or a miss in
  // 120, is extra in the replay; a throw in 120 that is still unequal is reported as "a throw
  // differs".
  const Mark& recorded = _replay.marks[_nextMark];
  if (recorded == made) {
    ++_nextMark;
    return;
  }
  if (recorded.frame < made.frame) {
    Differ(recorded.frame,
           fmt::format("the recording has {} the replay has not", MarkName(recorded.kind)));
  } else if (made.frame < recorded.frame || made.kind != recorded.kind) {
    Differ(made.frame, fmt::format("the replay has {} the recording has not", MarkName(made.kind)));
  } else {
    Differ(made.frame, fmt::format("{} differs", MarkName(made.kind)));
  }
}

void ReplayPlayer::CheckFrame() {
  if (_done) return;
  const LevelStart& levels = _game.Levels();
  const int64_t engineFrame = _game.GetEngine().Time().FrameCount();
  // Recorded frame numbers count from the level's start, while _frame counts calls of Step. The
  // two agree only if the game's first level starts in the very frame that the first Step runs.
  if (_frame == 1 && (levels.Ordinal() != 1 || levels.StartFrame() != engineFrame)) {
    Differ(1, "the level did not start in its first frame");
    return;
  }
  // Compare hears only of marks that were made. A recorded mark that never came shows up here, as
  // the next one still waiting though its frame is over.
  if (_nextMark < _replay.marks.size() && _replay.marks[_nextMark].frame <= _frame) {
    Differ(_replay.marks[_nextMark].frame, fmt::format("the recording has {} the replay has not",
                                                       MarkName(_replay.marks[_nextMark].kind)));
    return;
  }
  // An end in the wrong frame or with the wrong result. With a recording won in frame 1234, a win
  // in frame 1200 gets the second text, and a loss in frame 1234 the first.
  if (_ended && (_frame != _replay.endFrame || *_ended != _replay.won)) {
    Differ(_frame, _frame == _replay.endFrame
                       ? fmt::format("the level was {} in the recording, {} in the replay",
                                     Result(_replay.won), Result(*_ended))
                       : fmt::format("the replay's level was {} here; the recording's was {} in "
                                     "frame {}",
                                     Result(*_ended), Result(_replay.won), _replay.endFrame));
    return;
  }
  if (_frame < _replay.endFrame) return;
  // The recorded end frame has been played but the level has not ended, so there is no need to
  // play on.
  if (!_ended) {
    Differ(_frame, fmt::format("the recording's level was {} here; the replay's goes on",
                               Result(_replay.won)));
    return;
  }
  // Reached only when the level ended in the recorded frame with the recorded result, and no
  // recorded mark up to it is left over.
  _done = true;
  if (_print) _print(fmt::format("level {} {}", _replay.level, Result(_replay.won)));
}

// The first call wins: later ones return at once, so `frame` and `what` keep describing where the
// playings parted and not what followed from it.
void ReplayPlayer::Differ(int64_t frame, std::string what) {
  if (_done) return;
  _done = true;
  _difference = Difference{frame, std::move(what)};
}

std::string ReplayPlayer::Verdict() const {
  // _done is also set by a difference, so the difference has to be looked at first. Neither set
  // means that the caller stopped stepping before the end.
  if (_difference) {
    return fmt::format("replay: differs from frame {}: {}", _difference->frame, _difference->what);
  }
  if (!_done) return fmt::format("replay: stopped at frame {} of {}", _frame, _replay.endFrame);
  return fmt::format("replay: level {} {} in frame {}, as recorded", _replay.level,
                     Result(_replay.won), _replay.endFrame);
}

}  // namespace hoopcraft
