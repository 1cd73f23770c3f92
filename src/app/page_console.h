#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "app/automation_console.h"

namespace hoopcraft {

class GameApp;

// The automation console for a page that plays the game in a browser: a test there drives the
// game with real touches while the browser's main loop runs the frames, and asks this what a
// script asks the headless console (README): one JSON command in, one JSON answer out.
//
// - It answers the console's commands that only read: get, object, tree, store, pref, events,
//   aim, config and ads. The ones that run frames, script the pointer or change the game are
//   refused with an error that says so.
// - {"cmd":"locate","path":P} answers `center` and `size` of the UI element at P in viewport
//   units (0…1, origin at the bottom-left, y up, as `aim` gives its swipe), so that a test can
//   touch it, and `active` (whether it is active in the hierarchy).
// - {"cmd":"page"} answers, under "page", whatever the page's host reports (its frames, their
//   times, its storage).
class PageConsole {
 public:
  using PageStatus = std::function<nlohmann::json()>;

  // Starts the game if it has not started.
  PageConsole(GameApp& game, PageStatus pageStatus);
  ~PageConsole();
  PageConsole(const PageConsole&) = delete;
  PageConsole& operator=(const PageConsole&) = delete;

  std::string Answer(std::string_view line);

 private:
  nlohmann::json Locate(std::string_view line) const;

  GameApp& _game;
  PageStatus _pageStatus;
  // The console reads and writes no stream of its own here: every line comes through Answer.
  std::istringstream _noInput;
  std::ostringstream _noOutput;
  AutomationConsole _console;
};

}  // namespace hoopcraft
