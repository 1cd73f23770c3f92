/*
 * Checks the handles, then forwards each building call to the shared SequenceNode, which holds the
 * timeline and enforces the rest of the rules. The building calls return the handle itself, so
 * they chain.
 */
#include "platform/tween/sequence.h"

#include <stdexcept>

#include "platform/tween/sequence_node.h"

namespace hoopcraft::platform {
namespace {

std::shared_ptr<TweenNode> Member(const Tween& tween) {
  if (!tween.Node()) throw std::invalid_argument("an empty tween handle cannot join a sequence");
  return tween.Node();
}

}  // namespace

Sequence::Sequence(std::shared_ptr<SequenceNode> node) : Tween(std::move(node)) {}

SequenceNode& Sequence::Timeline() const {
  if (!Node()) throw std::logic_error("an empty sequence handle has no timeline");
  // The constructor takes only a SequenceNode, which is what this cast relies on.
  return static_cast<SequenceNode&>(*Node());
}

Sequence& Sequence::Append(const Tween& tween) {
  // Timeline() is evaluated before Member(), so an empty sequence given an empty tween throws
  // std::logic_error.
  Timeline().Append(Member(tween));
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  Timeline().Join(Member(tween));
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  Timeline().Insert(at, Member(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Timeline().AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  Timeline().AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  Timeline().InsertCallback(at, std::move(callback));
  return *this;
}

}  // namespace hoopcraft::platform
