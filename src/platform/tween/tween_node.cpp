#include "platform/tween/tween_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hoopcraft::platform {
namespace {
// Sixty frames of 1/60 s add up to a hair off one second in binary; a one-second tween must
// still end on the sixtieth frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

void TweenNode::SetLoops(int count, LoopType type) {
  _loops = count < 0 ? kEndless : std::max(1, count);
  _loopType = type;
}

double TweenNode::Span() const {
  // An endless loop of nothing would spin forever within one frame: it runs once.
  if (_loops == kEndless && _duration > 0) return std::numeric_limits<double>::infinity();
  const int loops = _loops == kEndless ? 1 : _loops;
  return _delay + _duration * loops;
}

void TweenNode::SetTarget(ObjectRef target) {
  _target = std::move(target);
  _hasTarget = true;
  if (!_explicitKey) _key = _target.Get();
}

double TweenNode::LoopProgress(int64_t loop, double local) const {
  const double progress = _duration > 0 ? std::clamp(local / _duration, 0.0, 1.0) : 1.0;
  return IsBackwardLoop(loop) ? 1 - progress : progress;
}

void TweenNode::GoTo(double time, bool fireCallbacks) {
  if (_killed) return;
  const double span = Span();
  if (time + kTimeEpsilon >= span) time = span;
  time = std::max(time, 0.0);
  const bool forward = time >= _time;
  _time = time;
  if (!TargetAlive()) return;
  const bool atEnd = time >= span;
  if (time < _delay && !atEnd) {
    if (_started && !forward) RenderStart();
    _completed = false;
    return;
  }
  if (!_started) {
    _started = true;
    Capture();
    if (_killed) return;
  }
  const double run = time - _delay;
  int64_t loop = 0;
  double local = 0;
  if (atEnd) {
    loop = (_loops == kEndless ? 1 : _loops) - 1;
    local = _duration;
  } else if (_duration > 0) {
    loop = static_cast<int64_t>(std::floor(run / _duration));
    local = run - static_cast<double>(loop) * _duration;
  }
  Render(loop, local);
  if (!atEnd) {
    _completed = false;
    return;
  }
  if (forward && !_completed && !_killed) {
    _completed = true;
    if (fireCallbacks && _onComplete) {
      // The callback may drop the last handle to this tween's callback: call a copy.
      std::function<void()> callback = _onComplete;
      callback();
    }
  }
}

void TweenNode::Rewind() {
  if (_killed) return;
  if (_started && TargetAlive()) RenderStart();
  _time = 0;
  _completed = false;
  _paused = true;
}

void TweenNode::Complete() {
  if (_killed || _completed || !TargetAlive()) return;
  if (Span() == std::numeric_limits<double>::infinity()) {
    if (!_started) {
      _started = true;
      Capture();
    }
    Render(0, _duration);
    _completed = true;
    if (_onComplete) {
      std::function<void()> callback = _onComplete;
      callback();
    }
    return;
  }
  GoTo(Span());
}

void TweenNode::Kill() {
  if (_killed) return;
  _killed = true;
  OnKill();
}

}  // namespace hoopcraft::platform
