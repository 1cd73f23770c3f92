#pragma once

#include <functional>
#include <memory>

#include "platform/scene/object_ref.h"
#include "platform/shared/subscription.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_node.h"

namespace hoopcraft::platform {

class GameObject;

// A handle to a running tween, returned by TweenService. Copies refer to the same tween.
//
// - The tween belongs to the TweenService, not to the handle: dropping every handle leaves it
//   running to its end (fire and forget). To tie a tween to a component's life, hand
//   KillOnDispose() to UntilDeactivated / UntilDestroyed.
// - Once the tween has ended (completed, killed, or its target gone) the handle is inactive and
//   every call on it does nothing.
// - The setters chain and are meant for the frame that makes the tween, before it starts.
// - A tween placed in a sequence is played by the sequence: Pause, Play, Rewind and Complete on
//   it do nothing; Kill takes it out of the sequence's play.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenNode> node) : _node(std::move(node)) {}

  bool IsActive() const;
  bool IsPlaying() const { return IsActive() && !_node->Paused(); }
  explicit operator bool() const { return IsActive(); }

  // Default: out-quad (punches and shakes: linear, their shape is their own).
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // count ≥ 1, or any negative count for endless. A yoyo loop runs every other time backwards.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Counts real time: runs on while the time scale is 0.
  Tween& SetUnscaledTime(bool unscaled = true);
  // The object whose end ends this tween quietly; also the key per-target calls use.
  Tween& SetTarget(const GameObject& object);
  // Another key for per-target calls (a component, say), keeping the target's lifetime.
  Tween& SetId(const void* key);
  // Called once, when the tween reaches its end (never for endless loops, unless Complete()).
  Tween& OnComplete(std::function<void()> callback);

  void Pause();
  void Play();
  // Back to the start values, and paused.
  void Rewind();
  // Jumps to the end values, calls the completion callback and ends.
  void Complete();
  // Ends the tween where it stands, without its completion callback.
  void Kill();

  // Seconds into the tween's timeline (delay included) and the length of one loop.
  double Elapsed() const { return _node ? _node->Time() : 0; }
  double Duration() const { return _node ? _node->Duration() : 0; }

  // Kills the tween when disposed (harmless if it has ended already).
  [[nodiscard]] Subscription KillOnDispose() const;

  const std::shared_ptr<TweenNode>& Node() const { return _node; }

 private:
  bool Controllable() const { return IsActive() && !_node->Nested(); }

  std::shared_ptr<TweenNode> _node;
};

}  // namespace hoopcraft::platform
