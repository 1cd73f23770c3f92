/*
 * Turns the sequence's own time into a playhead position on one timeline and drives the entries
 * from it. Building calls place entries and stretch the duration while the sequence is still at
 * rest. Once it plays, Render() first closes the run being left through ChangeLoop(), then moves
 * the playhead, and each tween it reaches is sent to its own local time with GoTo(). Forward moves
 * may fire callbacks; backward moves only restore positions.
 */
#include "platform/tween/sequence_node.h"

#include <algorithm>
#include <stdexcept>

namespace hoopcraft::platform {

void SequenceNode::CheckOpen() const {
  // Time() is checked as well because a sequence waiting out its delay has advanced without being
  // started.
  if (Started() || Time() > 0) {
    throw std::logic_error("a tween sequence cannot change once it has started playing");
  }
}

void SequenceNode::Add(Entry entry) {
  CheckOpen();
  if (entry.tween) {
    TweenNode& tween = *entry.tween;
    if (&tween == this) throw std::logic_error("a tween sequence cannot contain itself");
    if (tween.Nested()) throw std::logic_error("the tween already belongs to a sequence");
    if (tween.Started() || tween.Time() > 0) {
      throw std::logic_error("a tween that has started playing cannot join a sequence");
    }
    if (tween.Loops() == kEndless) tween.SetLoops(1, tween.GetLoopType());
    tween.SetNested();
  }
  const double end = entry.at + (entry.tween ? entry.tween->Span() : 0);
  SetDuration(std::max(Duration(), end));
  // Entries stay in time order (equal times in the order they were added), the order in which
  // a forward playhead reaches them.
  auto position = std::upper_bound(_entries.begin(), _entries.end(), entry.at,
                                   [](double at, const Entry& each) { return at < each.at; });
  _entries.insert(position, std::move(entry));
}

void SequenceNode::Append(std::shared_ptr<TweenNode> tween) {
  const double at = _appendAt;
  const double span = tween ? tween->Span() : 0;
  Add({at, std::move(tween), {}});
  // Both cursors move only after Add() has accepted the tween, so a throw leaves them as they
  // were.
  _lastAppendStart = at;
  _appendAt = at + span;
}

void SequenceNode::Join(std::shared_ptr<TweenNode> tween) {
  const double at = _lastAppendStart;
  const double end = at + (tween ? tween->Span() : 0);
  Add({at, std::move(tween), {}});
  // After a 2 s append at 0, joining a 3 s tween moves the next append from 2 to 3.
  _appendAt = std::max(_appendAt, end);
}

void SequenceNode::Insert(double at, std::shared_ptr<TweenNode> tween) {
  Add({std::max(0.0, at), std::move(tween), {}});
}

void SequenceNode::AppendInterval(double seconds) {
  CheckOpen();
  _appendAt += std::max(0.0, seconds);
  SetDuration(std::max(Duration(), _appendAt));
}

void SequenceNode::AppendCallback(std::function<void()> callback) {
  Add({_appendAt, nullptr, std::move(callback)});
}

void SequenceNode::InsertCallback(double at, std::function<void()> callback) {
  Add({std::max(0.0, at), nullptr, std::move(callback)});
}

double SequenceNode::Timeline(int64_t loop, double local) const {
  if (Duration() <= 0) return 0;
  // With a 4 s timeline, linear ease and a yoyo return run, 1 s into the loop gives progress 0.75
  // and playhead 3.
  return Duration() * Evaluate(GetEase(), static_cast<float>(LoopProgress(loop, local)));
}

void SequenceNode::Render(int64_t loop, double local) {
  if (loop != _loop) ChangeLoop(loop);
  if (Killed()) return;
  MovePlayhead(Timeline(loop, local), true);
}

void SequenceNode::ChangeLoop(int64_t loop) {
  // Runs skipped whole within one step are not played; the run being left is finished.
  const bool forward = loop > _loop;
  MovePlayhead(forward ? RunEnd(_loop) : RunStart(_loop), forward);
  if (Killed()) return;
  if (GetLoopType() == LoopType::Restart) {
    // A restart jumps to the other end without firing callbacks; a yoyo run continues from where
    // the last one ended.
    MovePlayhead(forward ? 0 : Duration(), false);
  }
  _loop = loop;
  _freshRun = true;
}

void SequenceNode::MovePlayhead(double to, bool fireCallbacks) {
  const double from = _playhead;
  if (to >= from) {
    MoveForward(from, to, fireCallbacks);
  } else {
    MoveBackward(to);
  }
  _playhead = to;
}

void SequenceNode::MoveForward(double from, double to, bool fireCallbacks) {
  // Entries may be reached by a callback that kills the sequence: stop there.
  for (size_t i = 0; i < _entries.size() && !Killed(); ++i) {
    Entry& entry = _entries[i];
    if (entry.at > to) break;
    if (entry.callback) {
      // The step covers times after `from` up to and including `to`, so a callback at 1.0 fires in
      // the step that stops at 1.0 and not again in the next.
      const bool passed = entry.at > from || (_freshRun && entry.at >= from);
      if (passed && fireCallbacks) {
        std::function<void()> callback = entry.callback;
        callback();
      }
      continue;
    }
    TweenNode& tween = *entry.tween;
    const double time = std::min(to - entry.at, tween.Span());
    if (tween.Started() && tween.Time() == time) continue;
    tween.GoTo(time, fireCallbacks);
  }
  if (fireCallbacks) _freshRun = false;
}

void SequenceNode::MoveBackward(double to) {
  // Later entries go back first, so where two drive the same property the earlier one's start
  // value is written last.
  for (size_t i = _entries.size(); i-- > 0 && !Killed();) {
    Entry& entry = _entries[i];
    if (!entry.tween || !entry.tween->Started()) continue;
    const double time = std::clamp(to - entry.at, 0.0, entry.tween->Span());
    if (entry.tween->Time() != time) entry.tween->GoTo(time, false);
  }
}

void SequenceNode::RenderStart() {
  MovePlayhead(0, false);
  _loop = 0;
  _freshRun = true;
}

void SequenceNode::OnKill() {
  for (Entry& entry : _entries) {
    if (entry.tween) entry.tween->Kill();
  }
}

}  // namespace hoopcraft::platform
