/*
 * Forwards handle calls to the shared node and ignores them when the handle is empty. Playback
 * calls also pass through Controllable(), which turns away ended tweens and those nested in a
 * sequence.
 */
#include "platform/tween/tween.h"

#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

bool Tween::IsActive() const {
  // A lost target counts as ended at once, even before the service has removed the node.
  return _node && !_node->Killed() && !_node->Completed() && _node->TargetAlive();
}

Tween& Tween::SetEase(Ease ease) {
  if (_node) _node->SetEase(ease);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (_node) _node->SetDelay(seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (_node) _node->SetLoops(count, type);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (_node) _node->SetUnscaledTime(unscaled);
  return *this;
}

Tween& Tween::SetTarget(const GameObject& object) {
  if (_node) _node->SetTarget(object.Ref());
  return *this;
}

Tween& Tween::SetId(const void* key) {
  // From then on SetTarget() changes the lifetime object but leaves this key in place.
  if (_node) _node->SetKey(key);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (_node) _node->SetOnComplete(std::move(callback));
  return *this;
}

void Tween::Pause() {
  if (Controllable()) _node->Pause();
}

void Tween::Play() {
  if (Controllable()) _node->Play();
}

void Tween::Rewind() {
  if (Controllable()) _node->Rewind();
}

void Tween::Complete() {
  if (Controllable()) _node->Complete();
}

void Tween::Kill() {
  // Skips Controllable() so that a nested tween can be killed too.
  if (_node) _node->Kill();
}

Subscription Tween::KillOnDispose() const {
  if (!_node) return {};
  // A weak hold: the subscription neither keeps the tween alive nor counts as a way to play it.
  return Subscription([weak = std::weak_ptr<TweenNode>(_node)] {
    if (std::shared_ptr<TweenNode> node = weak.lock()) node->Kill();
  });
}

}  // namespace hoopcraft::platform
