#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>

#include "platform/app/engine.h"

union SDL_Event;

namespace hoopcraft::platform {

// The primary pointer (the left mouse button, or the first finger on a touch screen), as the
// game sees it during one frame. (The keys are the Keyboard's.)
//
// - Frame state is settled in the frame's Input phase from the events received since the last
//   frame, and holds for the whole frame.
// - WentDown() is true in the frame the button goes down, WentUp() in the frame it is released;
//   Held() is true in every frame the button is down, including the one it went down in, and
//   false in the one it is released in.
// - One press or release per frame: when a press and its release (or a release and a new press)
//   arrive between two frames, the second waits for the next frame with the events after it,
//   so every press is held for at least one frame and no edge is lost.
// - Position() is in screen pixels: origin at the top-left corner, x to the right, y down (as
//   SDL reports it). ViewportPosition() is the same point in 0 … 1 units of the screen, origin
//   at the bottom-left, y up.
//
// Sources, which may be mixed: SDL events forwarded by the window's event pump (HandleSdlEvent,
// before the frame), and a scripted source for tests, automation and the bot (Script*), whose
// calls take effect from the next frame.
//
// A recording played back sets each frame's state itself (PlayFrame, in the frame's Input
// phase after the pointer has settled it), with no other source at work.
class Pointer : public EngineService {
 public:
  explicit Pointer(Engine& engine);
  ~Pointer() override;
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  bool WentDown() const { return _wentDown; }
  bool Held() const { return _held; }
  bool WentUp() const { return _wentUp; }
  glm::vec2 Position() const { return _position; }
  glm::vec2 ViewportPosition() const { return ToViewport(_position); }

  // The screen's size in pixels (headless: 1280 × 720 unless set); the window sets it, and
  // window resize events forwarded to HandleSdlEvent keep it up to date.
  glm::vec2 ScreenSize() const { return _screenSize; }
  void SetScreenSize(const glm::vec2& pixels);
  // SDL's mouse positions are in window units, which hold several pixels each on a dense
  // screen whose window draws at full density (a phone's browser); the window sets this.
  void SetPixelsPerUnit(const glm::vec2& pixelsPerUnit) { _pixelsPerUnit = pixelsPerUnit; }
  glm::vec2 ToViewport(const glm::vec2& pixels) const;
  glm::vec2 FromViewport(const glm::vec2& viewport) const;

  // SDL source: mouse button, motion and touch-finger events, window resizes and focus loss
  // (which releases a held button, since its release will not come).
  // Mouse events that SDL makes up from touches are ignored: the finger events count.
  void HandleSdlEvent(const SDL_Event& event);

  // Scripted source, in screen pixels.
  void ScriptPress(const glm::vec2& pixels);
  void ScriptMove(const glm::vec2& pixels);
  void ScriptRelease();

  // Playback of a recording. PlayFrame sets this frame's state from whether the button is held
  // and where the pointer is: it went down or up when `held` differs from the last frame's.
  // Restore puts the pointer where a recording starts, held or not, without an edge.
  void PlayFrame(bool held, const glm::vec2& pixels);
  void Restore(bool held, const glm::vec2& pixels);

 private:
  enum class Source { Mouse, Finger, Script };
  enum class Kind { Press, Release, Move };
  struct Event {
    Kind kind;
    glm::vec2 position;
  };

  void BeginFrame();
  void Enqueue(Kind kind, const glm::vec2& position) { _queue.push_back({kind, position}); }
  bool AnySourceDown() const { return _mouseDown || _fingerDown || _scriptDown; }
  // A source's button changed: an edge of the primary button unless another source holds it.
  void SetSourceDown(Source source, bool down, const glm::vec2& position);
  void MoveTo(const glm::vec2& position);
  void HandleFinger(const SDL_Event& event);

  std::deque<Event> _queue;
  bool _wentDown = false;
  bool _held = false;
  bool _wentUp = false;
  glm::vec2 _position{0};
  glm::vec2 _latestPosition{0};
  glm::vec2 _screenSize{1280, 720};
  glm::vec2 _pixelsPerUnit{1};

  bool _mouseDown = false;
  bool _fingerDown = false;
  int64_t _finger = 0;
  bool _scriptDown = false;

  Subscription _phase;
};

}  // namespace hoopcraft::platform
