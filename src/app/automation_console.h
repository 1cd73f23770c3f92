#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_app.h"

namespace hoopcraft {

class AutomationRequest;

namespace platform {
class Pointer;
}

// Drives the headless game as a player would, one JSON command a line in, one JSON answer a
// line out, in order (the command set and the answers are listed in the README).
//
// - The first line written is {"ok":true,"ready":true,"version":"…"}.
// - Every answer has "ok"; a command that cannot be carried out answers
//   {"ok":false,"error":"…"} and the session goes on. Keys are written in sorted order.
// - End of input, {"cmd":"quit"}, {"cmd":"app","event":"quit"} or the game asking to quit
//   ends the session.
// - The answers hold nothing that differs between two runs of the same commands with the same
//   seed and content: the data directory's path in recorded lines reads "<data-dir>".
//
//   AutomationConsole console(game, std::cin, std::cout);
//   return console.Run();
class AutomationConsole {
 public:
  // Starts the game if it has not started.
  AutomationConsole(GameApp& game, std::istream& in, std::ostream& out);
  ~AutomationConsole();
  AutomationConsole(const AutomationConsole&) = delete;
  AutomationConsole& operator=(const AutomationConsole&) = delete;

  // Writes the ready line, then answers each input line until the session ends; the exit
  // status (0).
  int Run();

  // The answer to one line (without a newline), for tests that drive the console directly.
  std::string Answer(std::string_view line);
  bool Ended() const { return _ended; }

  static std::string_view Version();

 private:
  using Handler = nlohmann::json (AutomationConsole::*)(const AutomationRequest&);
  struct Command {
    std::string_view name;
    std::vector<std::string_view> fields;
    Handler handler;
  };
  static const std::vector<Command>& Commands();

  nlohmann::json Dispatch(std::string_view line);

  // One handler per command; each returns the answer's fields besides "ok".
  nlohmann::json HandleFrames(const AutomationRequest& request);
  nlohmann::json HandleSeconds(const AutomationRequest& request);
  nlohmann::json HandleUntil(const AutomationRequest& request);
  nlohmann::json HandlePointer(const AutomationRequest& request);
  nlohmann::json HandleSwipe(const AutomationRequest& request);
  nlohmann::json HandleTap(const AutomationRequest& request);
  nlohmann::json HandleClick(const AutomationRequest& request);
  nlohmann::json HandleToggle(const AutomationRequest& request);
  nlohmann::json HandleKey(const AutomationRequest& request);
  nlohmann::json HandleGet(const AutomationRequest& request);
  nlohmann::json HandleSet(const AutomationRequest& request);
  nlohmann::json HandleRaise(const AutomationRequest& request);
  nlohmann::json HandleObject(const AutomationRequest& request);
  nlohmann::json HandleTree(const AutomationRequest& request);
  nlohmann::json HandleStore(const AutomationRequest& request);
  nlohmann::json HandlePref(const AutomationRequest& request);
  nlohmann::json HandleEvents(const AutomationRequest& request);
  nlohmann::json HandleAim(const AutomationRequest& request);
  nlohmann::json HandleApp(const AutomationRequest& request);
  nlohmann::json HandleClock(const AutomationRequest& request);
  nlohmann::json HandleNotifications(const AutomationRequest& request);
  nlohmann::json HandleScreenshot(const AutomationRequest& request);
  nlohmann::json HandleConfig(const AutomationRequest& request);
  nlohmann::json HandleAds(const AutomationRequest& request);
  nlohmann::json HandleQuit(const AutomationRequest& request);

  // Runs frames (fewer if the game asks to quit); answers "frame" and "time".
  nlohmann::json RunFrames(int64_t frames);
  // Runs one frame in whose input phase `press` acts on the control at `path`, as a tap
  // released on it would; throws when the control did not take it.
  nlohmann::json PressInFrame(const std::string& path, const std::function<bool()>& press);
  nlohmann::json FrameAnswer();
  platform::Asset& FindAsset(const std::string& name) const;
  platform::GameObject& FindObject(const std::string& path) const;
  // An object payload or value: a path, or "ball" for the ball placed last.
  platform::GameObject* FindPayloadObject(const std::string& text) const;
  platform::Pointer& GetPointer() const;
  // Replaces the data directory's path in recorded text, which differs between runs.
  void Scrub(nlohmann::json& value) const;

  GameApp& _game;
  platform::Engine& _engine;
  std::istream& _in;
  std::ostream& _out;
  std::vector<std::string> _dataDirSpellings;
  bool _ended = false;
};

}  // namespace hoopcraft
