#pragma once

#include <optional>
#include <vector>

#include "platform/app/engine.h"

union SDL_Event;

namespace hoopcraft::platform {

// The keys the game listens to. Escape is also a phone's back key; Enter is Return or the
// keypad's Enter. The right arrow steps a replay shown in the window, frame by frame.
enum class Key { Escape, Enter, Space, Tab, P, Right };

struct KeyPress {
  Key key = Key::Escape;
  bool shift = false;
  // The key was held long enough for the system to repeat it.
  bool repeat = false;
  bool operator==(const KeyPress&) const = default;
};

// The desktop keys as the game sees them during one frame (an engine service): the presses
// that arrived since the last frame, in their order, settled in the frame's Input phase and
// held for the whole frame.
//
// Sources, which may be mixed: SDL key events forwarded by InputLink, and a script for tests
// and automation, whose presses count from the next frame. Enter with Alt held is not a press
// of Enter: the window keeps Alt+Enter for fullscreen.
class Keyboard : public EngineService {
 public:
  explicit Keyboard(Engine& engine);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  const std::vector<KeyPress>& Presses() const { return _frame; }
  // The key went down this frame; a repeat does not count.
  bool WentDown(Key key) const;

  void HandleSdlEvent(const SDL_Event& event);
  void ScriptPress(Key key, bool shift = false);
  // Playback of a recording: this frame's presses, in place of what arrived (called in the
  // frame's Input phase, after the keyboard has settled it).
  void PlayFrame(std::vector<KeyPress> presses) { _frame = std::move(presses); }

  // The press an SDL event is, if it is a key down of one of the game's keys.
  static std::optional<KeyPress> PressOf(const SDL_Event& event);

 private:
  void BeginFrame();

  std::vector<KeyPress> _queued;
  std::vector<KeyPress> _frame;
  Subscription _phase;
};

}  // namespace hoopcraft::platform
