#pragma once

#include <functional>
#include <memory>

#include "platform/tween/tween.h"

namespace hoopcraft::platform {

class SequenceNode;

// A handle to a sequence (see SequenceNode for how it plays), made by TweenService::Sequence.
// Build it in the frame that makes it: it starts with the next frame, and adding to it after
// that, or adding a tween that has started or sits in another sequence, throws
// std::logic_error. Adding an empty handle throws std::invalid_argument. Give a tween its
// delay and loops before adding it: the sequence places it by the length it has then. A
// sequence may hold sequences. Give it a target (SetTarget) to end it with an object.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceNode> node);

  // After everything appended so far.
  Sequence& Append(const Tween& tween);
  // Alongside the last appended tween.
  Sequence& Join(const Tween& tween);
  // At `at` seconds into the sequence.
  Sequence& Insert(float at, const Tween& tween);
  // A pause after everything appended so far.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);

 private:
  SequenceNode& Timeline() const;
};

}  // namespace hoopcraft::platform
