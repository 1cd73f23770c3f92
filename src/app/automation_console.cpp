/*
 * Runs a session in which each input line is one JSON command and gets one JSON answer line. Run
 * passes lines to Answer, which turns exceptions into error answers, and Dispatch looks the
 * command up in a table, checks its fields and calls its handler. Game time moves only when a
 * handler steps the engine, so between commands the game stands still. Handlers that press
 * controls note the press with the game's recorder, and those that write or raise assets spoil the
 * recording. The session ends at the end of input, on a quit command or when the engine asks to
 * quit.
 */
#include "app/automation_console.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "app/asset_json.h"
#include "app/asset_rules.h"
#include "app/automation_error.h"
#include "app/automation_request.h"
#include "app/json_values.h"
#include "app/object_json.h"
#include "app/replay_recorder.h"
#include "platform/app/runner.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/render/png_writer.h"
#include "platform/render/renderer.h"
#include "platform/services/interstitial_ads.h"
#include "platform/services/local_notifications.h"
#include "platform/services/remote_config_service.h"
#include "platform/services/web_address.h"
#include "platform/storage/persistent_store.h"
#include "platform/storage/preference_store.h"
#include "platform/text/untrusted_text.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "services/ad_manager.h"
#include "services/remote_config_manager.h"

#ifndef HOOPCRAFT_VERSION
#error "HOOPCRAFT_VERSION comes from the project version (src/CMakeLists.txt)"
#endif

namespace hoopcraft {
namespace {

using nlohmann::json;
using platform::Runner;

// Bounds that catch a mistyped number (milliseconds for seconds, pixels for viewport units)
// rather than hang the session for days.
constexpr int64_t kMaxFrames = 10'000'000;
// Ten million frames at 60 a second come to about 166,667 seconds, or some 46 hours of game time.
constexpr double kMaxSeconds = kMaxFrames / 60.0;
constexpr double kMaxSwipeSeconds = 10;
constexpr int64_t kMaxTreeDepth = 64;
// Local clock readings from 1970 to the end of year 9999.
constexpr int64_t kMaxClockSeconds = 253'402'300'799;

// An indent of -1 keeps the text on one line, as the protocol of one answer per line needs.
// Invalid UTF-8 is replaced, so a stray byte in a name cannot make the answer itself throw.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Two values that can never be equal in JSON (a string against a number) are a script's
// mistake; an object variable reads as a path or null.
bool Comparable(const json& current, const json& wanted) {
  // The JSON library has separate types for signed, unsigned and floating-point numbers, so
  // comparing type() alone would call 3 and 3.0 incomparable.
  if (current.is_number() && wanted.is_number()) return true;
  return current.type() == wanted.type() || current.is_null() || wanted.is_null();
}

// Collects the forms in which the data directory may show up in event texts: as given, made
// absolute, and with symbolic links resolved. Scrub replaces each of them.
std::vector<std::string> DataDirSpellings(const std::filesystem::path& dataDir) {
  std::vector<std::string> spellings;
  auto add = [&spellings](std::filesystem::path path) {
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    // Relative paths and a bare "/" are left out, because replacing such short text would damage
    // unrelated strings.
    if (text.size() > 1 && path.is_absolute()) spellings.push_back(std::move(text));
  };
  // With an error code these calls return an empty path on failure instead of throwing, and add
  // drops an empty path.
  std::error_code ignored;
  add(dataDir);
  add(std::filesystem::absolute(dataDir, ignored));
  add(std::filesystem::weakly_canonical(dataDir, ignored));
  // Longest first, so that a spelling inside another is not replaced first.
  std::sort(spellings.begin(), spellings.end(), [](const std::string& a, const std::string& b) {
    // With "/private/tmp/x" and "/tmp/x", replacing the shorter first would leave
    // "/private<data-dir>". Equal lengths are ordered by text, which puts duplicates side by side
    // for std::unique.
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  spellings.erase(std::unique(spellings.begin(), spellings.end()), spellings.end());
  return spellings;
}

// The search goes on behind the inserted text, so a replacement that contains `from` cannot loop
// forever. `from` must not be empty, as an empty string is found at every position.
void ReplaceAll(std::string& text, const std::string& from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The control on the object at `path`, if a player could use it now.
template <class Control>
Control& UsableControl(platform::GameObject& object, const std::string& path,
                       std::string_view what) {
  // The tests go from the object to its control and then to the control's state, so the error
  // names the first obstacle met.
  if (!object.ActiveInHierarchy()) {
    throw AutomationError(fmt::format("\"{}\" is inactive in the hierarchy", path));
  }
  Control* control = object.GetComponent<Control>();
  if (control == nullptr) throw AutomationError(fmt::format("\"{}\" has no {}", path, what));
  if (!control->IsReachable()) {
    throw AutomationError(fmt::format(
        "\"{}\" cannot be pressed: it is outside a canvas or under a canvas group that lets "
        "presses through or is invisible",
        path));
  }
  if (!control->IsInteractable()) {
    throw AutomationError(fmt::format("\"{}\" is not interactable", path));
  }
  return *control;
}

}  // namespace

// ---- The session --------------------------------------------------------------------------

AutomationConsole::AutomationConsole(GameApp& game, std::istream& in, std::ostream& out)
    : _game(game),
      _engine(game.GetEngine()),
      _in(in),
      _out(out),
      _dataDirSpellings(DataDirSpellings(game.DataDir())) {
  // The game may arrive already running; starting it only when needed lets every command count on
  // a started game.
  if (!_game.Started()) _game.Start();
}

AutomationConsole::~AutomationConsole() = default;

std::string_view AutomationConsole::Version() {
  return HOOPCRAFT_VERSION;
}

int AutomationConsole::Run() {
  // The greeting goes out before any input is read, so a script can wait for it before sending
  // commands. Each line is flushed, since a script on the other end of a pipe would otherwise wait
  // on buffered text.
  _out << Dump({{"ok", true}, {"ready", true}, {"version", Version()}}) << '\n' << std::flush;
  std::string line;
  // _ended is tested before getline, so the session does not block on another line after a quit.
  while (!_ended && std::getline(_in, line)) {
    // Input with Windows line ends keeps its '\r' after getline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    _out << Answer(line) << '\n' << std::flush;
  }
  return 0;
}

std::string AutomationConsole::Answer(std::string_view line) {
  json answer;
  try {
    answer = Dispatch(line);
    // Set after the handler returns, so handlers have to return a JSON object; an array here would
    // make the key access throw.
    answer["ok"] = true;
  } catch (const AutomationError& error) {
    answer = {{"ok", false}, {"error", error.what()}};
  } catch (const std::exception& error) {
    // A fault in the game itself; the session goes on so that the script can look around.
    answer = {{"ok", false}, {"error", fmt::format("the game failed: {}", error.what())}};
  }
  // Checked after failures too: when the game asks to quit during a command, that command still
  // gets its answer and the loop in Run then stops.
  if (_engine.QuitRequested()) _ended = true;
  return Dump(answer);
}

const std::vector<AutomationConsole::Command>& AutomationConsole::Commands() {
  using C = AutomationConsole;
  // Each row pairs a name with the fields its request is checked against and the handler. Optional
  // fields such as "shift" belong in the row too, so a handler that reads a new field needs it
  // added here. The order of the rows is the order in which the unknown-command error lists the
  // names.
  static const std::vector<Command> commands = {
      {"frames", {"n"}, &C::HandleFrames},
      {"seconds", {"s"}, &C::HandleSeconds},
      {"until", {"asset", "equals", "max_s"}, &C::HandleUntil},
      {"pointer", {"phase", "x", "y"}, &C::HandlePointer},
      {"swipe", {"from", "to", "s"}, &C::HandleSwipe},
      {"tap", {"x", "y"}, &C::HandleTap},
      {"click", {"path"}, &C::HandleClick},
      {"toggle", {"path", "on"}, &C::HandleToggle},
      {"key", {"key", "shift"}, &C::HandleKey},
      {"get", {"asset"}, &C::HandleGet},
      {"set", {"asset", "value"}, &C::HandleSet},
      {"raise", {"asset", "payload"}, &C::HandleRaise},
      {"object", {"path"}, &C::HandleObject},
      {"tree", {"path", "depth"}, &C::HandleTree},
      {"store", {"key"}, &C::HandleStore},
      {"pref", {"key"}, &C::HandlePref},
      {"events", {"since"}, &C::HandleEvents},
      {"aim", {}, &C::HandleAim},
      {"app", {"event"}, &C::HandleApp},
      {"clock", {"now", "advance"}, &C::HandleClock},
      {"notifications", {}, &C::HandleNotifications},
      {"screenshot", {"file"}, &C::HandleScreenshot},
      {"config", {}, &C::HandleConfig},
      {"ads", {}, &C::HandleAds},
      {"quit", {}, &C::HandleQuit},
  };
  return commands;
}

// Errors raised before a command is found go out as they are; later ones are prefixed with its
// name.
json AutomationConsole::Dispatch(std::string_view line) {
  // A blank line is answered with an error and not skipped, which keeps the number of answers
  // equal to the number of lines sent.
  if (line.find_first_not_of(" \t") == std::string_view::npos) {
    throw AutomationError("empty line: a command is a JSON object with a \"cmd\"");
  }
  const AutomationRequest request = AutomationRequest::Parse(line);
  const auto& commands = Commands();
  const auto command = std::find_if(commands.begin(), commands.end(), [&](const Command& each) {
    return each.name == request.Command();
  });
  if (command == commands.end()) {
    std::vector<std::string_view> names;
    for (const Command& each : commands) names.push_back(each.name);
    throw AutomationError(fmt::format("unknown command \"{}\" (commands: {})",
                                      platform::UntrustedText::Printable(request.Command()),
                                      fmt::join(names, ", ")));
  }
  try {
    // The field check sits inside the try, so its errors carry the command's name just like the
    // handler's, as in "tap: ...". Other exceptions pass through to Answer, which reports them as
    // a failure of the game.
    request.CheckFields(command->fields);
    return (this->*command->handler)(request);
  } catch (const AutomationError& error) {
    throw AutomationError(fmt::format("{}: {}", command->name, error.what()));
  }
}

// ---- Lookups ------------------------------------------------------------------------------

platform::Asset& AutomationConsole::FindAsset(const std::string& name) const {
  // Throws for an unknown name, so callers get a reference they need not test. The name comes from
  // the script, hence Printable before it is quoted back.
  platform::Asset* asset = _engine.Assets().FindAny(name);
  if (asset == nullptr) {
    throw AutomationError(
        fmt::format("no shared asset \"{}\"", platform::UntrustedText::Printable(name)));
  }
  return *asset;
}

// Never returns null, which is what lets it serve as the finder that AssetJson dereferences.
platform::GameObject& AutomationConsole::FindObject(const std::string& path) const {
  platform::GameObject* object = _engine.Find(path);
  if (object == nullptr) {
    throw AutomationError(
        fmt::format("no object at \"{}\"", platform::UntrustedText::Printable(path)));
  }
  return *object;
}

// The word "ball" is taken before any path lookup, so it means the ball placed last even if an
// object has that path. A game without a shot advisor is treated like one with no ball placed.
platform::GameObject* AutomationConsole::FindPayloadObject(const std::string& text) const {
  if (text != "ball") return &FindObject(text);
  const ShotAdvisor* advisor = _game.GetShotAdvisor();
  platform::GameObject* ball = advisor ? advisor->LastPlacedBall() : nullptr;
  if (ball == nullptr) throw AutomationError("no ball has been placed");
  return ball;
}

platform::Pointer& AutomationConsole::GetPointer() const {
  platform::Pointer* pointer = _engine.Service<platform::Pointer>();
  if (pointer == nullptr) throw AutomationError("the game has no pointer input");
  return *pointer;
}

// Edits the strings in place and descends into arrays and objects. Iterating an object visits its
// values only, so keys stay as they are.
void AutomationConsole::Scrub(json& value) const {
  if (value.is_string()) {
    auto& text = value.get_ref<std::string&>();
    for (const std::string& spelling : _dataDirSpellings) ReplaceAll(text, spelling, "<data-dir>");
  } else if (value.is_structured()) {
    for (json& each : value) Scrub(each);
  }
}

// ---- Frames -------------------------------------------------------------------------------

json AutomationConsole::FrameAnswer() {
  // Reports the engine's own counters, so a script sees how far the game really got when a quit
  // cut the run short.
  return {{"frame", _engine.Time().FrameCount()}, {"time", _engine.Time().Time()}};
}

json AutomationConsole::RunFrames(int64_t frames) {
  Runner runner(_engine);
  // A quit request ends the run between frames, so fewer than the requested frames may pass. With
  // 0 no frame runs and the answer gives the current frame and time.
  for (int64_t i = 0; i < frames && !_engine.QuitRequested(); ++i) runner.Step();
  return FrameAnswer();
}

json AutomationConsole::HandleFrames(const AutomationRequest& request) {
  return RunFrames(request.Integer("n", 0, kMaxFrames));
}

json AutomationConsole::HandleSeconds(const AutomationRequest& request) {
  return RunFrames(Runner::FramesFor(request.Number("s", 0, kMaxSeconds)));
}

// Steps the game until an asset equals a value or the time is up. Assets without a value and
// values that could never match are refused first, because waiting on them would only burn the
// whole max_s.
json AutomationConsole::HandleUntil(const AutomationRequest& request) {
  const platform::Asset& asset = FindAsset(request.String("asset"));
  const json& wanted = request.Value("equals");
  const double maxSeconds = request.Number("max_s", 0, kMaxSeconds);
  const std::optional<json> current = AssetJson::Value(asset);
  if (!current) {
    throw AutomationError(fmt::format("{} is {}; until compares variables and constants",
                                      asset.Name(), AssetJson::KindWithArticle(asset)));
  }
  if (!Comparable(*current, wanted)) {
    throw AutomationError(fmt::format("{} is {}: it can never equal {}", asset.Name(),
                                      AssetJson::KindWithArticle(asset), Dump(wanted)));
  }
  Runner runner(_engine);
  // The condition also holds once a quit is requested, since the game should not be stepped beyond
  // that. The asset had a value above and its type does not change, so dereferencing the optional
  // is valid on each frame.
  const bool met = runner.RunUntil(
      [&] { return _engine.QuitRequested() || *AssetJson::Value(asset) == wanted; }, maxSeconds);
  json answer = FrameAnswer();
  // RunUntil also reports success when the quit request stopped it, so the value is compared once
  // more before "met" becomes true.
  answer["met"] = met && *AssetJson::Value(asset) == wanted;
  return answer;
}

// ---- Pointer ------------------------------------------------------------------------------

json AutomationConsole::HandlePointer(const AutomationRequest& request) {
  // Only changes the pointer's state and steps no frame, so a script sends a command that runs
  // frames before it expects the game to respond.
  platform::Pointer& pointer = GetPointer();
  const std::string phase = request.String("phase");
  if (phase != "down" && phase != "move" && phase != "up") {
    throw AutomationError(
        fmt::format("field \"phase\" must be \"down\", \"move\" or \"up\", not \"{}\"", phase));
  }
  // Only "up" may leave out the position, and then the pointer is released where it is. Giving
  // just x or just y makes the code read both.
  const bool placed = request.Has("x") || request.Has("y") || phase != "up";
  const glm::vec2 at =
      placed ? pointer.FromViewport({request.Number("x", 0, 1), request.Number("y", 0, 1)})
             : glm::vec2(0);
  if (phase == "down") {
    pointer.ScriptPress(at);
  } else if (phase == "move") {
    pointer.ScriptMove(at);
  } else {
    // The move comes first so that the release happens at the given point and not at the previous
    // one.
    if (placed) pointer.ScriptMove(at);
    pointer.ScriptRelease();
  }
  return json::object();
}

json AutomationConsole::HandleSwipe(const AutomationRequest& request) {
  platform::Pointer& pointer = GetPointer();
  const glm::vec2 from = request.Point("from", 0, 1);
  const glm::vec2 to = request.Point("to", 0, 1);
  // Without "s" a swipe lasts 0.2 seconds, which at 60 frames a second is 12 moves. With the
  // press, the rest and the release each taking a frame, that makes 15 frames in all.
  const double seconds = request.OptionalNumber("s", 0, kMaxSwipeSeconds).value_or(0.2);
  // At least one frame of movement, so that the release happens at `to`.
  const int moves = std::max(1, Runner::FramesFor(seconds));
  Runner runner(_engine);
  // The press gets a frame of its own at `from`, so the game sees where the swipe starts before
  // the pointer moves.
  pointer.ScriptPress(pointer.FromViewport(from));
  runner.Step();
  for (int i = 1; i <= moves && !_engine.QuitRequested(); ++i) {
    // t starts at 1/moves and ends at exactly 1: of 12 moves, the sixth is halfway and the last
    // lands on `to`.
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    pointer.ScriptMove(pointer.FromViewport(glm::mix(from, to, t)));
    runner.Step();
  }
  // The finger rests one frame at `to` before it lifts: the gesture code measures a frame
  // behind the pointer, so a release in the frame right after the last move would be measured
  // from the next-to-last position.
  if (!_engine.QuitRequested()) runner.Step();
  // Released even after a quit request, so the scripted pointer is not left held down; only the
  // frame that follows is skipped.
  pointer.ScriptRelease();
  if (!_engine.QuitRequested()) runner.Step();
  return FrameAnswer();
}

// Takes two frames, one with the pointer down and one after its release. With both in the same
// frame, code that looks at the pointer once a frame could miss the tap.
json AutomationConsole::HandleTap(const AutomationRequest& request) {
  platform::Pointer& pointer = GetPointer();
  const glm::vec2 at = pointer.FromViewport({request.Number("x", 0, 1), request.Number("y", 0, 1)});
  Runner runner(_engine);
  pointer.ScriptPress(at);
  runner.Step();
  pointer.ScriptRelease();
  if (!_engine.QuitRequested()) runner.Step();
  return FrameAnswer();
}

// ---- Controls -----------------------------------------------------------------------------

json AutomationConsole::PressInFrame(const std::string& path, const std::function<bool()>& press) {
  // Runs `press` inside the input phase of one stepped frame, so the click happens at the point of
  // the frame where input is handled. `press` returns whether the control took it; false, or a
  // phase that never ran, becomes an error.
  bool pressed = false;
  bool taken = false;
  platform::Subscription once = _engine.Phase(platform::FramePhase::Input).Observe([&] {
    // The exchange returns the old flag, so `press` runs at most once even if the phase is
    // notified again during the step.
    if (std::exchange(pressed, true)) return;
    taken = press();
  });
  Runner(_engine).Step();
  // The observer captures local variables by reference, so the subscription has to end before this
  // function returns.
  once.Dispose();
  if (!taken) throw AutomationError(fmt::format("\"{}\" did not take the press", path));
  return FrameAnswer();
}

json AutomationConsole::HandleClick(const AutomationRequest& request) {
  const std::string path = request.String("path");
  auto& button = UsableControl<platform::Button>(FindObject(path), path, "button");
  // The frame may destroy the button before its input phase reaches the press. The reference
  // notices that, and it is tested before `button` is touched.
  const platform::ObjectRef target = button.Owner().Ref();
  return PressInFrame(path, [this, &button, target, &path] {
    const bool taken = target && button.Click();
    // Only a press that was taken is noted, so the recorder holds no clicks that had no effect.
    if (taken) _game.Recorder().NoteControlPress(Replay::Input::Kind::Button, path);
    return taken;
  });
}

// Brings a toggle to the requested state; it is no blind flip, so sending the same command twice
// leaves the toggle as the first one set it.
json AutomationConsole::HandleToggle(const AutomationRequest& request) {
  const std::string path = request.String("path");
  const bool on = request.Bool("on");
  auto& toggle = UsableControl<platform::Toggle>(FindObject(path), path, "toggle");
  const platform::ObjectRef target = toggle.Owner().Ref();
  json answer = PressInFrame(path, [this, &toggle, target, on, &path] {
    // A player taps only a toggle that shows the other state.
    if (!target || toggle.IsOn() == on) return static_cast<bool>(target);
    const bool taken = toggle.Click();
    if (taken) _game.Recorder().NoteControlPress(Replay::Input::Kind::Toggle, path);
    return taken;
  });
  // The click may have led to the toggle's removal within the frame. The answer then repeats the
  // requested state, as the control can no longer be asked.
  answer["isOn"] = target ? toggle.IsOn() : on;
  return answer;
}

json AutomationConsole::HandleKey(const AutomationRequest& request) {
  static const std::vector<std::pair<std::string_view, platform::Key>> kKeys = {
      {"escape", platform::Key::Escape}, {"enter", platform::Key::Enter},
      {"space", platform::Key::Space},   {"tab", platform::Key::Tab},
      {"p", platform::Key::P},
  };
  const std::string name = request.String("key");
  const auto found = std::find_if(kKeys.begin(), kKeys.end(),
                                  [&name](const auto& each) { return each.first == name; });
  if (found == kKeys.end()) {
    throw AutomationError(fmt::format(
        "field \"key\" must be \"escape\", \"enter\", \"space\", \"tab\" or \"p\", not \"{}\"",
        name));
  }
  // Has guards the read, so a missing "shift" simply means false, while one of the wrong type is
  // still an error.
  const bool shift = request.Has("shift") && request.Bool("shift");
  platform::Keyboard* keyboard = _engine.Service<platform::Keyboard>();
  if (keyboard == nullptr) throw AutomationError("the game has no keyboard input");
  // The press is followed by a single frame, in which the game can react to it before the answer
  // goes out.
  keyboard->ScriptPress(found->second, shift);
  return RunFrames(1);
}

// ---- Shared assets ------------------------------------------------------------------------

json AutomationConsole::HandleGet(const AutomationRequest& request) {
  const platform::Asset& asset = FindAsset(request.String("asset"));
  json answer = {{"kind", AssetJson::KindName(asset)}};
  // Variables and constants have a value and lists have items, never both, so the order of the
  // tests does not affect the result. Channels have neither and end in the error.
  if (std::optional<json> value = AssetJson::Value(asset)) {
    answer["value"] = std::move(*value);
  } else if (std::optional<json> items = AssetJson::ListItems(asset)) {
    answer["count"] = items->size();
    answer["items"] = std::move(*items);
  } else {
    throw AutomationError(fmt::format("{} is {}; get reads variables, constants and lists",
                                      asset.Name(), AssetJson::KindWithArticle(asset)));
  }
  return answer;
}

json AutomationConsole::HandleSet(const AutomationRequest& request) {
  platform::Asset& asset = FindAsset(request.String("asset"));
  const AssetJson::ObjectFinder findObject = [this](const std::string& path) {
    return &FindObject(path);
  };
  // Runs before Spoil, so a value that breaks a game rule changes neither the asset nor the
  // recording.
  AssetRules::CheckWrite(asset, request.Value("value"), findObject);
  // A value written from outside is no player input, so a recording of inputs alone could not
  // reproduce what follows.
  _game.Recorder().Spoil(fmt::format("the automation console wrote {}", asset.Name()));
  AssetJson::Write(asset, request.Value("value"), findObject);
  // Reads the value back, so a script sees what the variable now holds. The optional is filled,
  // because Write throws for anything but a variable.
  return {{"value", *AssetJson::Value(asset)}};
}

json AutomationConsole::HandleRaise(const AutomationRequest& request) {
  platform::Asset& asset = FindAsset(request.String("asset"));
  _game.Recorder().Spoil(fmt::format("the automation console raised {}", asset.Name()));
  // Find gives null when the field is missing, which Raise tells apart from a JSON null. This
  // finder also knows the word "ball".
  AssetJson::Raise(asset, request.Find("payload"),
                   [this](const std::string& text) { return FindPayloadObject(text); });
  return json::object();
}

// ---- Scene objects ------------------------------------------------------------------------

json AutomationConsole::HandleObject(const AutomationRequest& request) {
  // Uses the engine's own lookup and not FindObject, so a path with no object is passed on as null
  // and is not refused here.
  return ObjectJson::Describe(_engine.Find(request.String("path")));
}

json AutomationConsole::HandleTree(const AutomationRequest& request) {
  const auto depth =
      static_cast<int>(request.OptionalInteger("depth", 1, kMaxTreeDepth).value_or(1));
  const std::optional<std::string> path = request.OptionalString("path");
  // Without a path the listing starts at the scene's roots; with one it starts below that object,
  // which is itself not listed.
  const auto& objects = path ? FindObject(*path).Children() : _engine.Roots();
  return {{"children", ObjectJson::Tree(objects, depth)}};
}

// ---- Stores -------------------------------------------------------------------------------

json AutomationConsole::HandleStore(const AutomationRequest& request) {
  const std::string key = request.String("key");
  platform::PersistentStore* store = _engine.Service<platform::PersistentStore>();
  if (store == nullptr) throw AutomationError("the game has no persistent store");
  const std::optional<platform::StoreValueType> type = store->TypeOf(key);
  // A key that was never stored is a normal answer with null for both fields, so a script can test
  // for its absence without handling an error.
  if (!type) return {{"value", nullptr}, {"type", nullptr}};
  json value;
  // The stored type picks the matching loader. The key is known to exist, so the defaults passed
  // below are not meant to show up in an answer.
  switch (*type) {
    case platform::StoreValueType::Int32:
      value = store->LoadInt(key, 0);
      break;
    case platform::StoreValueType::Int64:
      value = store->LoadInt64(key, 0);
      break;
    case platform::StoreValueType::Bool:
      value = store->LoadBool(key, false);
      break;
    case platform::StoreValueType::String:
      value = store->LoadString(key, "");
      break;
  }
  return {{"value", value}, {"type", platform::StoreValueTypeName(*type)}};
}

json AutomationConsole::HandlePref(const AutomationRequest& request) {
  const std::string key = request.String("key");
  platform::PreferenceStore* prefs = _engine.Service<platform::PreferenceStore>();
  if (prefs == nullptr) throw AutomationError("the game has no preference store");
  const std::optional<platform::StoreValueType> type = prefs->TypeOf(key);
  if (!type) return {{"value", nullptr}};
  // The game keeps integers; the services keep a few texts of their own.
  if (*type == platform::StoreValueType::String) return {{"value", *prefs->GetString(key)}};
  return {{"value", prefs->GetInt(key, 0)}};
}

// ---- Events, aim, app, clock --------------------------------------------------------------

json AutomationConsole::HandleEvents(const AutomationRequest& request) {
  // Without "since" the reading starts from 0. The answer's "last" gives the newest sequence
  // number, from which a script can continue next time.
  const auto since = request.OptionalInteger("since", 0, INT64_MAX).value_or(0);
  const platform::Recorder& recorder = _engine.Events();
  json events = json::array();
  for (const platform::Recorder::Event* event : recorder.Since(static_cast<uint64_t>(since))) {
    const json& fields = *event->fields;
    // Event fields that form an object are spread into the entry itself; anything else is kept
    // whole under "fields".
    json entry = fields.is_object() ? fields : json::object();
    if (!fields.is_object()) entry["fields"] = fields;
    // Written after the event's own fields, so these three names win if an event uses one of them
    // too.
    entry["seq"] = event->seq;
    entry["frame"] = event->frame;
    entry["kind"] = event->kind;
    events.push_back(std::move(entry));
  }
  // The data directory may differ from run to run, so its path is replaced to keep event output
  // comparable.
  Scrub(events);
  return {{"events", std::move(events)}, {"last", recorder.LastSeq()}};
}

json AutomationConsole::HandleAim(const AutomationRequest& /*request*/) {
  const ShotAdvisor* advisor = _game.GetShotAdvisor();
  const std::optional<AimAdvice> advice = advisor ? advisor->Aim() : std::nullopt;
  // With an advisor the error gives its reason for having no aim; without one the general text has
  // to do.
  if (!advice) throw AutomationError(advisor ? advisor->WhyNoAim() : "no ball is waiting");
  // The keys "from", "to" and "s" are those the swipe command reads, so a script can pass them
  // straight back.
  if (const auto* swipe = std::get_if<AimAdvice::Swipe>(&advice->input)) {
    return {{"mode", "swipe"},
            {"strength", JsonValues::Vec2(swipe->strength)},
            {"from", JsonValues::Vec2(swipe->from)},
            {"to", JsonValues::Vec2(swipe->to)},
            {"s", JsonValues::Float(swipe->seconds)}};
  }
  const auto& tap = std::get<AimAdvice::Tap>(advice->input);
  return {{"mode", "tap"}, {"power", JsonValues::Float(tap.power)}, {"frames", tap.frames}};
}

json AutomationConsole::HandleApp(const AutomationRequest& request) {
  const std::string event = request.String("event");
  if (event == "pause" || event == "resume") {
    _engine.SendAppPause(event == "pause");
  } else if (event == "quit") {
    _engine.SendAppQuit();
    // SendAppQuit informs the engine, but this flag is what ends the loop in Run, after the
    // current answer is written.
    _ended = true;
  } else {
    throw AutomationError(fmt::format(
        "field \"event\" must be \"pause\", \"resume\" or \"quit\", not \"{}\"", event));
  }
  return json::object();
}

// Sets the clock to a reading or shifts it by a number of seconds, and a negative "advance" turns
// it back. Exactly one of the two must be given, as the result of both would depend on their
// order.
json AutomationConsole::HandleClock(const AutomationRequest& request) {
  const std::optional<int64_t> now = request.OptionalInteger("now", 0, kMaxClockSeconds);
  const std::optional<int64_t> advance =
      request.OptionalInteger("advance", -kMaxClockSeconds, kMaxClockSeconds);
  if (now && advance) throw AutomationError("give \"now\" or \"advance\", not both");
  if (!now && !advance) {
    throw AutomationError("field \"now\" or \"advance\" is missing (seconds)");
  }
  platform::Clock& clock = _engine.LocalClock();
  if (now) clock.Set(*now);
  if (advance) clock.Advance(*advance);
  return {{"now", clock.NowLocalSeconds()}};
}

// The local notifications waiting for their time, soonest first; the due time as local
// seconds (the clock's) and as the local date and time they stand for.
json AutomationConsole::HandleNotifications(const AutomationRequest& /*request*/) {
  auto* notifications = _engine.Service<platform::LocalNotifications>();
  if (notifications == nullptr) throw AutomationError("the game has no notification service");
  json pending = json::array();
  for (const platform::NotificationRequest& request : notifications->Pending()) {
    const auto due = static_cast<std::time_t>(request.dueLocalSeconds);
    std::tm calendar{};
    // The due time is already in local seconds, so it is split up as if it were UTC; localtime_r
    // would add the zone's offset a second time. A due time of 3600 reads "1970-01-01 01:00:00" on
    // any machine.
    gmtime_r(&due, &calendar);
    // A date with a four-digit year takes 19 characters and the terminating zero.
    char local[32];
    std::strftime(local, sizeof local, "%Y-%m-%d %H:%M:%S", &calendar);
    pending.push_back({{"id", request.id},
                       {"due", request.dueLocalSeconds},
                       {"dueLocal", local},
                       {"title", request.content.title},
                       {"body", request.content.body},
                       {"category", request.content.categoryId}});
  }
  return {{"initialized", notifications->IsInitialized()}, {"pending", std::move(pending)}};
}

json AutomationConsole::HandleScreenshot(const AutomationRequest& request) {
  const std::string file = request.String("file");
  platform::Renderer* renderer = _engine.Service<platform::Renderer>();
  if (renderer == nullptr) throw AutomationError("this run has no renderer: nothing is drawn");
  // Empty for a renderer that draws no pixels, which is a different error from having no renderer
  // at all.
  const std::optional<platform::Bitmap> pixels = renderer->ReadPixels();
  if (!pixels) {
    throw AutomationError(
        fmt::format("the {} renderer draws no pixels: nothing to capture", renderer->Name()));
  }
  // Write returns the problem as text, and an empty string means the file was written.
  if (const std::string problem = platform::PngWriter::Write(file, *pixels); !problem.empty()) {
    throw AutomationError(problem);
  }
  // The file's own path is left out: a temporary one differs between runs.
  return {{"width", pixels->Width()}, {"height", pixels->Height()}};
}

// ---- Services ------------------------------------------------------------------------------

json AutomationConsole::HandleConfig(const AutomationRequest& /*request*/) {
  // The keys start with neutral values, so they are present even when no config service is
  // registered. Only "cooldown" is left out when there is no ad manager.
  json answer = {{"threshold", RemoteConfigManager::ShowAdPerXGame},
                 {"origin", nullptr},
                 {"fetching", false},
                 {"address", nullptr}};
  if (const auto* service = _engine.Service<platform::RemoteConfigService>()) {
    if (const auto origin = service->LastOrigin()) {
      answer["origin"] = platform::ConfigOriginName(*origin);
    }
    answer["fetching"] = service->IsFetching();
    if (service->Url()) answer["address"] = platform::WebAddress::Redacted(*service->Url());
  }
  if (const AdManager* ads = AdManager::Instance()) answer["cooldown"] = ads->CooldownSeconds();
  return answer;
}

json AutomationConsole::HandleAds(const AutomationRequest& /*request*/) {
  const auto* ads = _engine.Service<platform::InterstitialAds>();
  const AdManager* manager = AdManager::Instance();
  // Without an ad service both flags are plain false. A missing manager gives null for
  // "gamesCounted", which a script can tell from a count of 0.
  return {{"ready", ads != nullptr && ads->IsInterstitialReady()},
          {"showing", ads != nullptr && ads->IsShowing()},
          {"gamesCounted", manager ? json(manager->PassedGameCount()) : json(nullptr)},
          {"threshold", RemoteConfigManager::ShowAdPerXGame}};
}

json AutomationConsole::HandleQuit(const AutomationRequest& /*request*/) {
  // Only ends the console's loop once this answer is written; unlike the app command's quit event,
  // it does not call SendAppQuit.
  _ended = true;
  return json::object();
}

}  // namespace hoopcraft
