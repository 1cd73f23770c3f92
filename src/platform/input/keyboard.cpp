/*
 * Gathers key presses between frames and publishes them as one fixed list per frame. SDL events
 * and scripted presses join the same queue in arrival order, and the Input phase swaps that queue
 * into the list that Presses and WentDown read. A press that arrives after the swap shows in the
 * following frame.
 */
#include "platform/input/keyboard.h"

#include <SDL.h>

#include <algorithm>

namespace hoopcraft::platform {
namespace {

std::optional<Key> KeyOf(const SDL_Keysym& symbol) {
  switch (symbol.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (symbol.mod & KMOD_ALT) return std::nullopt;
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_p:
      return Key::P;
    case SDLK_RIGHT:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace

Keyboard::Keyboard(Engine& engine) {
  _phase = engine.Phase(FramePhase::Input).Observe([this] { BeginFrame(); });
}

bool Keyboard::WentDown(Key key) const {
  return std::any_of(_frame.begin(), _frame.end(),
                     [key](const KeyPress& press) { return press.key == key && !press.repeat; });
}

void Keyboard::BeginFrame() {
  // The swap puts last frame's presses into the queue, so the clear must follow it; the two
  // vectors keep trading their storage.
  _frame.swap(_queued);
  _queued.clear();
}

std::optional<KeyPress> Keyboard::PressOf(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN) return std::nullopt;
  const std::optional<Key> key = KeyOf(event.key.keysym);
  if (!key) return std::nullopt;
  // KMOD_SHIFT has a bit for either shift key, hence the test against zero.
  return KeyPress{*key, (event.key.keysym.mod & KMOD_SHIFT) != 0, event.key.repeat != 0};
}

void Keyboard::HandleSdlEvent(const SDL_Event& event) {
  if (const std::optional<KeyPress> press = PressOf(event)) _queued.push_back(*press);
}

void Keyboard::ScriptPress(Key key, bool shift) {
  _queued.push_back({key, shift, false});
}

}  // namespace hoopcraft::platform
