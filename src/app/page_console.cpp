/*
 * Filters automation commands by name before they reach the full console. Answer parses a line
 * once to learn its command, passes malformed lines and listed reading commands on unchanged,
 * handles locate and page itself, and refuses the rest. AutomationErrors raised while handling
 * those two become JSON failures, so the caller gets an answer in the same form.
 */
#include "app/page_console.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "app/automation_error.h"
#include "app/automation_request.h"
#include "app/game_app.h"
#include "app/json_values.h"
#include "platform/input/pointer.h"
#include "platform/text/untrusted_text.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft {
namespace {

using json = nlohmann::json;

// The console's commands that change nothing: the page's own loop and the player's touches
// play the game.
constexpr std::array<std::string_view, 9> kReadingCommands = {
    "get", "object", "tree", "store", "pref", "events", "aim", "config", "ads"};

// Indent -1 keeps the answer on one line, and the replace handler substitutes invalid UTF-8 where
// the default would throw.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Failure(const std::string& message) {
  return {{"ok", false}, {"error", message}};
}

}  // namespace

// The console is given the two streams by reference, so they must stay declared before it in the
// class: members are built in that order and destroyed in reverse.
PageConsole::PageConsole(GameApp& game, PageStatus pageStatus)
    : _game(game), _pageStatus(std::move(pageStatus)), _console(game, _noInput, _noOutput) {}

PageConsole::~PageConsole() = default;

std::string PageConsole::Answer(std::string_view line) {
  std::string command;
  try {
    command = AutomationRequest::Parse(line).Command();
  } catch (const AutomationError&) {
    // The console words what is wrong with the line.
    return _console.Answer(line);
  }
  // A name added to the array is both let through here and listed in the refusal below.
  if (std::find(kReadingCommands.begin(), kReadingCommands.end(), command) !=
      kReadingCommands.end()) {
    return _console.Answer(line);
  }
  try {
    if (command == "locate") return Dump(Locate(line));
    if (command == "page") {
      AutomationRequest::Parse(line).CheckFields({});
      // Calling an empty std::function would throw, so without a host callback "page" is an empty
      // object.
      return Dump({{"ok", true}, {"page", _pageStatus ? _pageStatus() : json::object()}});
    }
  } catch (const AutomationError& error) {
    return Dump(Failure(fmt::format("{}: {}", command, error.what())));
  }
  return Dump(Failure(fmt::format(
      "\"{}\" is not a command of the page (it answers {}, locate and page; the browser runs "
      "the frames and the player's touches play)",
      platform::UntrustedText::Printable(command), fmt::join(kReadingCommands, ", "))));
}

json PageConsole::Locate(std::string_view line) const {
  const AutomationRequest request = AutomationRequest::Parse(line);
  request.CheckFields({"path"});
  const std::string path = request.String("path");
  platform::Engine& engine = _game.GetEngine();
  platform::GameObject* object = engine.Find(path);
  if (object == nullptr) {
    throw AutomationError(
        fmt::format("no object at \"{}\"", platform::UntrustedText::Printable(path)));
  }
  const auto* rect = object->GetComponent<platform::RectTransform>();
  const auto* pointer = engine.Service<platform::Pointer>();
  if (rect == nullptr || pointer == nullptr) {
    throw AutomationError(
        fmt::format("\"{}\" is not on the screen's UI", platform::UntrustedText::Printable(path)));
  }
  const platform::Rect screen = rect->ScreenRect();
  // Divides per axis: 200 by 100 on an 800 by 400 screen gives 0.25 by 0.25. A size has no origin,
  // so only the center goes through ToViewport.
  const glm::vec2 size = screen.size / pointer->ScreenSize();
  return {{"ok", true},
          {"center", JsonValues::Vec2(pointer->ToViewport(screen.Center()))},
          {"size", JsonValues::Vec2(size)},
          {"active", object->ActiveInHierarchy()}};
}

}  // namespace hoopcraft
