/*
 * Builds a replay of the level in play from engine and level events, and writes it to a file when
 * the level ends. Begin fills _current with the starting state; input is then mostly found at the
 * end of each frame, by comparing a fresh Sample with _previous, while throws and their results
 * add marks as their channels are raised. The Ended event only sets _ending, and EndOfFrame calls
 * Finish, so the last frame's input and world mark still get in. AddInput and AddMark write into
 * _current without checking it, so their callers must know that a level is being recorded.
 */
#include "app/replay_recorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "app/build_id.h"
#include "app/drawn_counts.h"
#include "app/level_carry_over.h"
#include "app/level_start.h"
#include "app/replay_file.h"
#include "app/world_digest.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/render/renderer.h"
#include "platform/scene/object_ref.h"
#include "platform/services/analytics_journal.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/storage/persistent_store.h"
#include "platform/storage/preference_store.h"

namespace hoopcraft {

namespace {

using Input = Replay::Input;
using Mark = Replay::Mark;
using ObjectChannel = platform::EventChannel<platform::GameObject*>;

// What a level's recording starts with room for: a few minutes' marks (a world digest every
// half second) and a few dozen swipes' pointer input.
constexpr size_t kInputRoom = 512;
constexpr size_t kMarkRoom = 512;

int32_t IntVariable(platform::Engine& engine, const char* name) {
  return engine.Assets().Get<platform::Variable<int32_t>>(name).Value();
}

// "2026-12-24T11-12-16.042Z": sorts as it happened, and is a file name everywhere.
std::string UtcStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Padding to three digits keeps the names the same length, so they sort by time, as Prune needs.
  // A clock 1,000,042 ms after the epoch gives second 1000 and 42 ms: "1970-01-01T00-16-40.042Z".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%S", &utc);
  return fmt::format("{}.{:03}Z", text, millis);
}

}  // namespace

ReplayRecorder::ReplayRecorder(platform::Engine& engine, LevelStart& levels, Options options)
    : _engine(engine), _levels(levels), _options(std::move(options)) {
  _subscriptions.push_back(_levels.Started().Observe([this] { Begin(); }));
  // Only noted, not finished: the Render phase of this frame has yet to record its input and its
  // world mark.
  _subscriptions.push_back(_levels.Ended().Observe([this](bool won) {
    if (_current) _ending = won;
  }));
  // The unfinished level is thrown away, but its vectors are kept for the next one. The reason
  // that spoiled it goes with it.
  _subscriptions.push_back(_levels.Dropped().Observe([this] {
    if (_current) Recycle(*_current);
    _current.reset();
    _spoiled.reset();
  }));
  _subscriptions.push_back(
      engine.Phase(platform::FramePhase::Render).Observe([this] { EndOfFrame(); }));
  _subscriptions.push_back(engine.AppPauseChanged().Observe([this](bool paused) {
    if (!_current) return;
    // Between frames, as the window and the console send it; a pause sent inside a frame could
    // not be played back at the same point.
    if (_engine.InFrame()) Spoil("the app was paused inside a frame");
    Input input;
    input.kind = Input::Kind::AppPause;
    input.on = paused;
    AddInput(std::move(input));
  }));
  platform::AssetRegistry& assets = engine.Assets();
  _subscriptions.push_back(
      assets.Get<ObjectChannel>("onShoot").Observe([this](platform::GameObject* ball) {
        if (_current && ball) AddMark(Mark::Kind::Throw, WorldDigest::OfThrow(_engine, *ball));
      }));
  _subscriptions.push_back(
      assets.Get<ObjectChannel>("onScoredTheShot").Observe([this](platform::GameObject* ball) {
        if (_current && ball) AddMark(Mark::Kind::Scored, WorldDigest::OfResult(*ball));
      }));
  _subscriptions.push_back(
      assets.Get<ObjectChannel>("onMissedTheShot").Observe([this](platform::GameObject* ball) {
        if (_current && ball) AddMark(Mark::Kind::Missed, WorldDigest::OfResult(*ball));
      }));
  // Gives the first EndOfFrame something to compare with, and Begin a pointer state if a level
  // starts before any frame has ended.
  _previous = TakeSample();
}

// Finish asks the level service for the frame number and writes to the engine's log, so both must
// still be alive here.
ReplayRecorder::~ReplayRecorder() {
  // A level that ended in the frame the game stopped in is kept all the same.
  if (_current && _ending) Finish();
}

// ---- A level's start --------------------------------------------------------------------------

void ReplayRecorder::Begin() {
  // A reason given between levels now belongs to this level. The exchange empties _spoilsNext, so
  // it spoils one level and not those after it.
  _spoiled = std::exchange(_spoilsNext, std::nullopt);
  _ending.reset();
  Replay replay;
  replay.build = std::string(BuildId());
  replay.contentDigest = _options.contentDigest;
  replay.contentSource = _options.contentSource;
  replay.mode = _engine.Assets().Get<platform::Variable<std::string>>("playMode").Value();
  replay.runSeed = _options.runSeed;
  replay.levelSeed = _levels.Seed();
  replay.zone = IntVariable(_engine, "currentZone");
  replay.zoneLevel = IntVariable(_engine, "currentZoneLevel");
  replay.level = IntVariable(_engine, "currentLevel");
  const platform::ObjectRef thrown =
      _engine.Assets().Get<platform::Variable<platform::ObjectRef>>("shootingObject").Value();
  // With nothing set to be thrown, the name keeps its default; a game without one of the stores
  // below likewise leaves that part of the replay as it was built.
  if (const platform::GameObject* object = thrown.Get()) replay.throwable = object->Name();
  if (const auto* save = _engine.Service<platform::PersistentStore>())
    replay.save = save->Snapshot();
  if (const auto* prefs = _engine.Service<platform::PreferenceStore>()) {
    replay.prefs = prefs->Snapshot();
    // The analytics id names the player's install, not the level: a replay passed on keeps it
    // to itself (and a replay plays offline, where it is never read).
    replay.prefs.values.erase(std::string(platform::AnalyticsJournal::kInstallIdKey));
  }
  // The frame before left the pointer as it is; the clock and the screen are this frame's.
  const Sample now = TakeSample();
  replay.clock = now.clock;
  replay.screen = now.screen;
  // A press made in the level's first frame must count as input, not as starting state. If the
  // pointer was up in the frame before and is down at the end of this one, the replay starts with
  // it up and RecordChanges adds a Pointer entry.
  replay.pointerHeld = _previous.held;
  replay.pointer = _previous.position;
  replay.drawnCounts = DrawnCounts::Take(_engine.Assets());
  LevelCarryOver::Take(_engine, replay);
  // Takes over storage from an earlier level. Those vectors still hold its entries, so they must
  // be cleared; clearing keeps their capacity, and reserve then allocates only when it is below
  // the room wanted.
  replay.input = std::exchange(_spareInput, {});
  replay.marks = std::exchange(_spareMarks, {});
  replay.input.clear();
  replay.marks.clear();
  replay.input.reserve(kInputRoom);
  replay.marks.reserve(kMarkRoom);
  // The clock and the screen are already in the starting state, so the first EndOfFrame must not
  // find them changed. The pointer is left alone, for the reason above.
  _previous.screen = now.screen;
  _previous.clock = now.clock;
  _current = std::move(replay);
}

// Keeps the larger storage of the two: a vector with room for 900 entries replaces a spare with
// room for 512, but not the reverse. The replay may lose its input and marks here, so callers pass
// only one they are about to discard.
void ReplayRecorder::Recycle(Replay& replay) {
  if (replay.input.capacity() > _spareInput.capacity()) _spareInput = std::move(replay.input);
  if (replay.marks.capacity() > _spareMarks.capacity()) _spareMarks = std::move(replay.marks);
}

// ---- Each frame -------------------------------------------------------------------------------

ReplayRecorder::Sample ReplayRecorder::TakeSample() const {
  // Without a pointer service the sample keeps its defaults, not held and at zero, so no Pointer
  // entries arise.
  Sample sample;
  if (const auto* pointer = _engine.Service<platform::Pointer>()) {
    sample.held = pointer->Held();
    sample.position = pointer->Position();
  }
  sample.screen = platform::Renderer::ScreenSizeOf(_engine);
  sample.clock = _engine.LocalClock().NowLocalSeconds();
  return sample;
}

// The order matters. Changes and the world mark go into _current, which Finish empties, so Finish
// comes last. _previous is renewed even when no level is in play, because Begin takes the pointer
// of the frame before from it.
void ReplayRecorder::EndOfFrame() {
  const Sample now = TakeSample();
  if (_current) {
    RecordChanges(now);
    // The last frame gets a world mark wherever it falls. Were kWorldMarkFrames 30, a level ending
    // in frame 71 would have them in frames 30, 60 and 71.
    if (_levels.CurrentLevelFrame() % Replay::kWorldMarkFrames == 0 || _ending) {
      AddMark(Mark::Kind::World, WorldDigest::Of(_engine));
    }
    if (_ending) Finish();
  }
  _previous = now;
}

void ReplayRecorder::RecordChanges(const Sample& now) {
  if (now.held != _previous.held || now.position != _previous.position) {
    Input input;
    input.kind = Input::Kind::Pointer;
    input.on = now.held;
    input.position = now.position;
    AddInput(std::move(input));
  }
  // Key presses are events rather than a state, so each one is recorded as it stands, with no
  // comparison to the frame before.
  if (const auto* keyboard = _engine.Service<platform::Keyboard>()) {
    for (const platform::KeyPress& press : keyboard->Presses()) {
      Input input;
      input.kind = Input::Kind::Key;
      input.key = press;
      AddInput(std::move(input));
    }
  }
  if (now.screen != _previous.screen) {
    Input input;
    input.kind = Input::Kind::Screen;
    input.screen = now.screen;
    AddInput(std::move(input));
  }
  // The clock counts whole seconds, so as it runs normally it adds about one entry a second and
  // not one a frame.
  if (now.clock != _previous.clock) {
    Input input;
    input.kind = Input::Kind::Clock;
    input.clock = now.clock;
    AddInput(std::move(input));
  }
}

// Stamps the entry with the level's frame and keeps the list sorted by frame, which playing it
// back relies on. The search runs from the back and passes only later frames, so entries of one
// frame stay in the order they came: a new 6 in 5, 6, 7 goes after the old 6.
void ReplayRecorder::AddInput(Input input) {
  input.frame = _levels.CurrentLevelFrame();
  std::vector<Input>& inputs = _current->input;
  // An app pause comes before its frame's other input, which is taken at the frame's end.
  auto at = inputs.end();
  while (at != inputs.begin() && (at - 1)->frame > input.frame) --at;
  inputs.insert(at, std::move(input));
}

// The mark is stored before the listener hears it. A replay being played listens here, to compare
// each mark with the recorded one at once.
void ReplayRecorder::AddMark(Mark::Kind kind, uint64_t value) {
  const Mark mark{_levels.CurrentLevelFrame(), kind, value};
  _current->marks.push_back(mark);
  if (_markListener) _markListener(mark);
}

// The path is what finds the control again when the replay is played, and it is read only for the
// Button and Toggle kinds. Presses between levels are dropped.
void ReplayRecorder::NoteControlPress(Input::Kind kind, const std::string& path) {
  if (!_current) return;
  Input input;
  input.kind = kind;
  input.path = path;
  AddInput(std::move(input));
}

void ReplayRecorder::Spoil(const std::string& reason) {
  // Only the first reason is kept for a level, since one is enough to lose its replay.
  std::optional<std::string>& spoiled = _current ? _spoiled : _spoilsNext;
  if (!spoiled) spoiled = reason;
}

// ---- A level's end ----------------------------------------------------------------------------

void ReplayRecorder::Finish() {
  // Needs both _current and _ending. The replay is moved out and _current reset first, so from
  // here on no level counts as being recorded.
  Replay replay = std::move(*_current);
  _current.reset();
  replay.endFrame = _levels.LevelFrame(_engine.Time().FrameCount());
  replay.won = *_ending;
  _ending.reset();
  if (_spoiled) {
    // The exchange hands the reason to the log and clears it in one step. _last and _lastFile are
    // left alone and still describe the level kept before this one.
    _engine.Log().Info("{}: level {}'s replay is not kept", *std::exchange(_spoiled, {}),
                       replay.level);
    Recycle(replay);
    return;
  }
  // The replay about to be overwritten gives up its storage first. With the level just finished
  // now in _last, the next level records into the vectors of the one before it.
  if (_last) Recycle(*_last);
  _last = std::move(replay);
  // Cleared before writing, so a failed or skipped write leaves no path rather than that of an
  // older level.
  _lastFile.clear();
  if (!_options.folder.empty()) Write(*_last);
}

std::string ReplayRecorder::FileName(const Replay& replay) {
  // The time is read at each call, so two calls for the same replay give different names.
  // kExtension brings its own dot.
  return fmt::format("{}-level-{}-{}{}", UtcStamp(), replay.level, replay.won ? "won" : "lost",
                     ReplayFile::kExtension);
}

void ReplayRecorder::Write(const Replay& replay) {
  // The error-code forms report a failure instead of throwing, so a full or read-only disk costs
  // the replay and not the game.
  std::error_code error;
  std::filesystem::create_directories(_options.folder, error);
  if (error) {
    _engine.Log().Warning("replays cannot be kept in {}: {}", _options.folder.string(),
                          error.message());
    return;
  }
  std::filesystem::path file = _options.folder / FileName(replay);
  // Never overwrites a replay: if "...-level-7-won" is taken, "...-level-7-won-2" is tried next.
  // stem() cuts only the last extension, so the dot before the milliseconds stays. If exists()
  // itself fails it returns false, which ends the loop.
  for (int again = 2; std::filesystem::exists(file, error); ++again) {
    file = _options.folder /
           (file.stem().string() + fmt::format("-{}", again) + std::string(ReplayFile::kExtension));
  }
  // Save returns an empty text on success. On failure _lastFile stays empty and no old replay is
  // pruned to make room.
  if (const std::string problem = ReplayFile::Save(file, replay); !problem.empty()) {
    _engine.Log().Warning("level {}'s replay is lost: {}", replay.level, problem);
    return;
  }
  _lastFile = file;
  Prune();
}

// Counts every regular file with the replay extension in the folder, whoever put it there. A
// folder that cannot be read gives an empty listing, and nothing is removed.
void ReplayRecorder::Prune() const {
  std::vector<std::filesystem::path> replays;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(_options.folder, error)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() == ReplayFile::kExtension && entry.is_regular_file(error)) {
      replays.push_back(path);
    } else if (path.extension() == ".part") {
      // Left by a game that stopped while it wrote.
      std::filesystem::remove(path, error);
    }
  }
  if (replays.size() <= _options.keep) return;
  std::sort(replays.begin(), replays.end());
  // Names start with the time, so the oldest come first. With 53 files and 50 to keep, i runs over
  // 0, 1 and 2. Adding to i, rather than subtracting from the unsigned size, cannot wrap below
  // zero.
  for (size_t i = 0; i + _options.keep < replays.size(); ++i) {
    std::filesystem::remove(replays[i], error);
  }
}

}  // namespace hoopcraft
