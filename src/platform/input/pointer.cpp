/*
 * Merges mouse, finger and script input into one button and one position that change once per
 * frame. Sources append presses, releases and moves to a queue through SetSourceDown and MoveTo,
 * and BeginFrame drains it in the Input phase, as far as the second edge. PlayFrame and Restore
 * write the frame state directly instead of queueing.
 */
#include "platform/input/pointer.h"

#include <SDL.h>

#include <utility>

namespace hoopcraft::platform {

Pointer::Pointer(Engine& engine) {
  _phase = engine.Phase(FramePhase::Input).Observe([this] { BeginFrame(); });
}

Pointer::~Pointer() {
  _phase.Dispose();
}

void Pointer::SetScreenSize(const glm::vec2& pixels) {
  // At least one pixel each way, because ToViewport divides by this size.
  _screenSize = glm::max(pixels, glm::vec2(1));
}

glm::vec2 Pointer::ToViewport(const glm::vec2& pixels) const {
  // On a 1280 × 720 screen, pixel (320, 180) becomes (0.25, 0.75); FromViewport turns it back.
  return {pixels.x / _screenSize.x, 1 - pixels.y / _screenSize.y};
}

glm::vec2 Pointer::FromViewport(const glm::vec2& viewport) const {
  return {viewport.x * _screenSize.x, (1 - viewport.y) * _screenSize.y};
}

void Pointer::BeginFrame() {
  _wentDown = false;
  _wentUp = false;
  bool edge = false;
  while (!_queue.empty()) {
    const Event event = _queue.front();
    if (event.kind != Kind::Move) {
      // Breaks before the pop, so the second edge stays at the front for the next frame. With a
      // press at A, a move to B and a release at C queued, this frame ends held at B, and the next
      // one releases at C.
      if (edge) break;
      edge = true;
      _held = event.kind == Kind::Press;
      _wentDown = _held;
      _wentUp = !_held;
    }
    _position = event.position;
    _queue.pop_front();
  }
}

void Pointer::SetSourceDown(Source source, bool down, const glm::vec2& position) {
  // Edges come from the combined state before and after the change: with the mouse held, a finger
  // going down queues only a move, and the release is queued when the last source lifts.
  const bool wasDown = AnySourceDown();
  switch (source) {
    case Source::Mouse:
      _mouseDown = down;
      break;
    case Source::Finger:
      _fingerDown = down;
      break;
    case Source::Script:
      _scriptDown = down;
      break;
  }
  const bool isDown = AnySourceDown();
  // Runs ahead of _position, which waits for the queue to drain; releases that bring no
  // coordinates of their own use it.
  _latestPosition = position;
  if (isDown == wasDown) {
    Enqueue(Kind::Move, position);
  } else {
    Enqueue(isDown ? Kind::Press : Kind::Release, position);
  }
}

void Pointer::MoveTo(const glm::vec2& position) {
  _latestPosition = position;
  Enqueue(Kind::Move, position);
}

void Pointer::ScriptPress(const glm::vec2& pixels) {
  SetSourceDown(Source::Script, true, pixels);
}

void Pointer::ScriptMove(const glm::vec2& pixels) {
  MoveTo(pixels);
}

void Pointer::ScriptRelease() {
  SetSourceDown(Source::Script, false, _latestPosition);
}

void Pointer::PlayFrame(bool held, const glm::vec2& pixels) {
  // Both edges compare with the previous _held, so they must be worked out before it is
  // overwritten.
  _wentDown = held && !_held;
  _wentUp = !held && _held;
  _held = held;
  _position = pixels;
  _latestPosition = pixels;
}

void Pointer::Restore(bool held, const glm::vec2& pixels) {
  _queue.clear();
  _mouseDown = false;
  _fingerDown = false;
  // The held button is credited to the script source, so that a later ScriptRelease finds a change
  // and queues a release rather than a move.
  _scriptDown = held;
  _wentDown = false;
  _wentUp = false;
  _held = held;
  _position = pixels;
  _latestPosition = pixels;
}

void Pointer::HandleFinger(const SDL_Event& event) {
  // SDL gives finger positions as 0…1 shares of the window, so they scale by the screen size and
  // not by _pixelsPerUnit.
  const glm::vec2 at = glm::vec2(event.tfinger.x, event.tfinger.y) * _screenSize;
  const auto finger = static_cast<int64_t>(event.tfinger.fingerId);
  if (event.type == SDL_FINGERDOWN) {
    // Only the first finger down is the pointer, until it lifts.
    if (_fingerDown) return;
    _finger = finger;
    SetSourceDown(Source::Finger, true, at);
    return;
  }
  // A second finger still down when the first lifts does not take over: it has to go down again.
  if (!_fingerDown || finger != _finger) return;
  if (event.type == SDL_FINGERUP) {
    SetSourceDown(Source::Finger, false, at);
  } else {
    MoveTo(at);
  }
}

void Pointer::HandleSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      SetSourceDown(
          Source::Mouse, event.type == SDL_MOUSEBUTTONDOWN,
          glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) *
              _pixelsPerUnit);
      break;
    case SDL_MOUSEMOTION:
      // While a finger is down it is the pointer; a mouse nudge must not make it jump.
      if (event.motion.which == SDL_TOUCH_MOUSEID || _fingerDown) break;
      MoveTo(glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) *
             _pixelsPerUnit);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      HandleFinger(event);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SetScreenSize(glm::vec2(static_cast<float>(event.window.data1),
                                static_cast<float>(event.window.data2)) *
                      _pixelsPerUnit);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The release of a button held while the window loses focus may never arrive.
        if (_mouseDown) SetSourceDown(Source::Mouse, false, _latestPosition);
        if (_fingerDown) SetSourceDown(Source::Finger, false, _latestPosition);
      }
      break;
    default:
      break;
  }
}

}  // namespace hoopcraft::platform
