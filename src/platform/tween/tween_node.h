#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/object_ref.h"
#include "platform/tween/ease.h"

namespace hoopcraft::platform {

// Where a move or turn takes its end value.
enum class TweenSpace { World, Local };

enum class LoopType {
  Restart,  // every loop runs from the start again
  Yoyo,     // every other loop runs backwards, from the end to the start
};

// One tween or sequence: its timing (delay, duration, loops), its state and its target.
// The handles (Tween, Sequence) and the TweenService drive it; subclasses say what a position
// on the timeline looks like.
//
// Timeline: the delay, then `loops` runs of `duration` each. Start values are read when the
// delay is over (not when the tween is made), so a tween that waits picks up where the object
// is by then. Going back to time 0 restores them.
class TweenNode {
 public:
  static constexpr int kEndless = -1;

  TweenNode() = default;
  TweenNode(const TweenNode&) = delete;
  TweenNode& operator=(const TweenNode&) = delete;
  virtual ~TweenNode() = default;

  // ---- Settings ----
  void SetEase(Ease ease) { _ease = ease; }
  Ease GetEase() const { return _ease; }
  void SetDelay(double seconds) { _delay = seconds > 0 ? seconds : 0; }
  double Delay() const { return _delay; }
  // A count of 1 or more, or kEndless (any negative count). 0 counts as 1.
  void SetLoops(int count, LoopType type);
  int Loops() const { return _loops; }
  LoopType GetLoopType() const { return _loopType; }
  double Duration() const { return _duration; }
  // Delay plus every loop; infinite for endless loops.
  double Span() const;
  void SetUnscaledTime(bool unscaled) { _unscaled = unscaled; }
  bool UsesUnscaledTime() const { return _unscaled; }
  void SetOnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }

  // The object whose end ends the tween quietly, and the key per-target calls find it by
  // (the object, unless SetKey gave another).
  void SetTarget(ObjectRef target);
  void SetKey(const void* key) {
    _key = key;
    _explicitKey = true;
  }
  const void* Key() const { return _key; }
  bool TargetAlive() const { return !_hasTarget || static_cast<bool>(_target); }

  // ---- State ----
  double Time() const { return _time; }
  bool Started() const { return _started; }
  bool Completed() const { return _completed; }
  bool Killed() const { return _killed; }
  bool Paused() const { return _paused; }
  bool Nested() const { return _nested; }
  void SetNested() { _nested = true; }
  int64_t CreatedFrame() const { return _createdFrame; }
  void SetCreatedFrame(int64_t frame) { _createdFrame = frame; }

  // ---- Control ----
  // Moves to `time` (clamped to the timeline) and shows it. Reaching the end going forwards
  // completes the tween and, with fireCallbacks, calls its completion callback.
  void GoTo(double time, bool fireCallbacks = true);
  void Advance(double seconds) { GoTo(_time + seconds); }
  void Pause() { _paused = true; }
  void Play() { _paused = false; }
  // Back to time 0 with the start values shown, and paused.
  void Rewind();
  // Jumps to the end (an endless tween: the end of a forward run), calls the completion
  // callback and ends.
  void Complete();
  // Ends the tween where it stands, without its completion callback.
  void Kill();

 protected:
  void SetDuration(double seconds) { _duration = seconds > 0 ? seconds : 0; }
  // Reads the start values; called once, when the delay is first over.
  virtual void Capture() = 0;
  // Shows loop `loop` at `local` seconds into it.
  virtual void Render(int64_t loop, double local) = 0;
  // Shows the start values (only called once they were read).
  virtual void RenderStart() { Render(0, 0); }
  virtual void OnKill() {}

  // Progress 0 … 1 within a loop, with yoyo loops mirrored, before easing.
  double LoopProgress(int64_t loop, double local) const;
  bool IsBackwardLoop(int64_t loop) const { return _loopType == LoopType::Yoyo && loop % 2 == 1; }

 private:
  Ease _ease = kDefaultEase;
  double _delay = 0;
  double _duration = 0;
  int _loops = 1;
  LoopType _loopType = LoopType::Restart;
  bool _unscaled = false;
  std::function<void()> _onComplete;
  ObjectRef _target;
  bool _hasTarget = false;
  const void* _key = nullptr;
  bool _explicitKey = false;

  double _time = 0;
  bool _started = false;
  bool _completed = false;
  bool _killed = false;
  bool _paused = false;
  bool _nested = false;
  int64_t _createdFrame = 0;
};

}  // namespace hoopcraft::platform
