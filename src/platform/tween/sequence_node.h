#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween_node.h"

namespace hoopcraft::platform {

// A timeline of tweens and callbacks, played as one tween.
//
// - Each entry sits at a time on the sequence's timeline; a tween there takes its delay, loops
//   and duration along (an endless tween runs once). The sequence lasts until its last entry
//   ends, or longer when an interval was appended.
// - The entries' start values are read when the playhead first reaches them and kept for every
//   later loop, so a restart loop replays the same motion.
// - A callback runs whenever the playhead passes its time going forwards (once per forward run;
//   not on the way back of a yoyo loop).
// - The sequence drives its tweens: their own pause, play and per-target calls do nothing.
// - Eased like any tween, but linear unless told otherwise.
class SequenceNode final : public TweenNode {
 public:
  SequenceNode() { SetEase(Ease::Linear); }

  // Each throws std::logic_error once the sequence has started, or for a tween that has
  // started, belongs to a sequence already, or is this sequence.
  void Append(std::shared_ptr<TweenNode> tween);
  void Join(std::shared_ptr<TweenNode> tween);
  void Insert(double at, std::shared_ptr<TweenNode> tween);
  void AppendInterval(double seconds);
  void AppendCallback(std::function<void()> callback);
  void InsertCallback(double at, std::function<void()> callback);

 protected:
  void Capture() override {}
  void Render(int64_t loop, double local) override;
  void RenderStart() override;
  void OnKill() override;

 private:
  struct Entry {
    double at = 0;
    std::shared_ptr<TweenNode> tween;
    std::function<void()> callback;
  };

  void CheckOpen() const;
  void Add(Entry entry);
  double Timeline(int64_t loop, double local) const;
  // Where loop `loop`'s playhead starts and ends on the timeline.
  double RunStart(int64_t loop) const { return IsBackwardLoop(loop) ? Duration() : 0; }
  double RunEnd(int64_t loop) const { return IsBackwardLoop(loop) ? 0 : Duration(); }
  void ChangeLoop(int64_t loop);
  void MovePlayhead(double to, bool fireCallbacks);
  void MoveForward(double from, double to, bool fireCallbacks);
  void MoveBackward(double to);

  std::vector<Entry> _entries;
  double _appendAt = 0;
  double _lastAppendStart = 0;
  double _playhead = 0;
  int64_t _loop = 0;
  // A new forward run also fires the callbacks standing exactly where it starts.
  bool _freshRun = true;
};

}  // namespace hoopcraft::platform
