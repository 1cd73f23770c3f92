/*
 * Makes tweens, keeps them alive in `_nodes` and advances them in the Tweens phase. Each factory
 * method builds a node, for transform properties on the OffsetLayer shared by that object and
 * channel, and passes it to Adopt(), which lists it and returns a handle. Tick() then moves the
 * nodes that are due, and Sweep() drops finished nodes first and unused layers after them.
 * Per-target calls pick nodes from the same list by key.
 */
#include "platform/tween/tween_service.h"

#include <algorithm>

#include "platform/tween/move_tween.h"
#include "platform/tween/punch_tween.h"
#include "platform/tween/rotate_by_tween.h"
#include "platform/tween/rotate_to_tween.h"
#include "platform/tween/sequence_node.h"
#include "platform/tween/shake_tween.h"
#include "platform/tween/value_tween.h"

namespace hoopcraft::platform {

TweenService::TweenService(Engine& engine) : _engine(engine) {
  _phase = engine.Phase(FramePhase::Tweens).Observe([this] { Tick(); });
}

TweenService::~TweenService() {
  _phase.Dispose();
  // Tweens leave their layers as they go; the layers outlive them.
  _nodes.clear();
  _layers.clear();
}

Tween TweenService::Adopt(std::shared_ptr<TweenNode> node) {
  // Tick() compares this with the current frame, so a tween made in frame 10 first advances in
  // frame 11, which leaves the caller time to set delay, loops and ease.
  node->SetCreatedFrame(_engine.Time().FrameCount());
  _nodes.push_back(node);
  return Tween(std::move(node));
}

std::shared_ptr<OffsetLayer> TweenService::LayerFor(GameObject& target, TransformChannel channel) {
  const ObjectRef ref = target.Ref();
  for (const auto& layer : _layers) {
    if (layer->Channel() == channel && layer->Target() == ref) return layer;
  }
  // The list keeps the layer for later tweens on the same property until Sweep() finds no other
  // holder.
  return _layers.emplace_back(std::make_shared<OffsetLayer>(ref, channel));
}

Tween TweenService::Move(GameObject& target, const glm::vec3& end, float duration,
                         TweenSpace space) {
  return Adopt(std::make_shared<MoveTween>(LayerFor(target, TransformChannel::LocalPosition), end,
                                           duration, space));
}

Tween TweenService::RotateTo(GameObject& target, const glm::vec3& eulerDegrees, float duration,
                             TweenSpace space) {
  return Adopt(std::make_shared<RotateToTween>(LayerFor(target, TransformChannel::LocalRotation),
                                               eulerDegrees, duration, space));
}

Tween TweenService::RotateBy(GameObject& target, const glm::vec3& eulerDegrees, float duration) {
  return Adopt(std::make_shared<RotateByTween>(LayerFor(target, TransformChannel::LocalRotation),
                                               eulerDegrees, duration));
}

Tween TweenService::PunchScale(GameObject& target, const glm::vec3& punch, float duration,
                               int vibrato, float elasticity) {
  auto node = std::make_shared<PunchTween>(LayerFor(target, TransformChannel::LocalScale),
                                           punch * motionScale, duration, vibrato, elasticity);
  // Replaces the default ease, which would distort the punch's own timing; the caller can still
  // set another on the handle.
  node->SetEase(Ease::Linear);
  return Adopt(std::move(node));
}

Tween TweenService::PunchRotation(GameObject& target, const glm::vec3& punchDegrees, float duration,
                                  int vibrato, float elasticity) {
  auto node =
      std::make_shared<PunchTween>(LayerFor(target, TransformChannel::LocalRotation),
                                   punchDegrees * motionScale, duration, vibrato, elasticity);
  node->SetEase(Ease::Linear);
  return Adopt(std::move(node));
}

Tween TweenService::ShakePosition(GameObject& target, const glm::vec3& strength, float duration,
                                  int vibrato, float randomness, bool fadeOut) {
  // The path makes two Range() calls for each turning point, so ten points take 20 calls on the
  // engine's generator, whatever motionScale is.
  ShakePath path(strength * motionScale, vibrato, randomness, fadeOut, _engine.Rng());
  auto node = std::make_shared<ShakeTween>(LayerFor(target, TransformChannel::LocalPosition),
                                           std::move(path), duration);
  node->SetEase(Ease::Linear);
  return Adopt(std::move(node));
}

// `T` is deduced from `end` alone, since std::type_identity_t shuts the functions out of
// deduction; that lets callers pass plain lambdas.
template <TweenValue T>
Tween TweenService::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  return Adopt(
      std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}

// The template body is in this source file, so other source files can link only the types listed;
// a new value type needs its own line.
template Tween TweenService::To<float>(std::function<float()>, std::function<void(float)>, float,
                                       float);
template Tween TweenService::To<glm::vec2>(std::function<glm::vec2()>,
                                           std::function<void(glm::vec2)>, glm::vec2, float);
template Tween TweenService::To<glm::vec3>(std::function<glm::vec3()>,
                                           std::function<void(glm::vec3)>, glm::vec3, float);
template Tween TweenService::To<glm::vec4>(std::function<glm::vec4()>,
                                           std::function<void(glm::vec4)>, glm::vec4, float);

Sequence TweenService::NewSequence() {
  auto node = std::make_shared<SequenceNode>();
  Adopt(node);
  return Sequence(std::move(node));
}

template <class Visit>
int TweenService::ForEachOnTarget(const void* key, Visit visit) {
  // Visiting may make or end tweens (callbacks of completed ones): take the list first.
  std::vector<std::shared_ptr<TweenNode>> reached;
  for (const auto& node : _nodes) {
    // Tweens without a target or id have a null key, so a null argument has to match nothing.
    if (key != nullptr && node->Key() == key && !node->Nested() && !node->Killed() &&
        !node->Completed() && node->TargetAlive()) {
      reached.push_back(node);
    }
  }
  for (const auto& node : reached) visit(*node);
  return static_cast<int>(reached.size());
}

int TweenService::PauseTarget(const void* key) {
  // A paused tween survives the next Sweep() only while something besides `_nodes` holds it, such
  // as a handle.
  return ForEachOnTarget(key, [](TweenNode& node) { node.Pause(); });
}

int TweenService::RewindTarget(const void* key) {
  std::vector<TweenNode*> reached;
  const int count = ForEachOnTarget(key, [&reached](TweenNode& node) { reached.push_back(&node); });
  // Newest first: if one turn started at 0° and a second took over at 30°, rewinding writes 30°
  // and then 0°, the true start. The pointers stay valid because `_nodes` still holds the nodes.
  for (auto it = reached.rbegin(); it != reached.rend(); ++it) (*it)->Rewind();
  return count;
}

int TweenService::KillTarget(const void* key, bool complete) {
  return ForEachOnTarget(key, [complete](TweenNode& node) {
    // Complete() does nothing on a killed tween, so it has to come before Kill().
    if (complete) node.Complete();
    node.Kill();
  });
}

size_t TweenService::ActiveCount() const {
  return static_cast<size_t>(std::count_if(_nodes.begin(), _nodes.end(), [](const auto& node) {
    return !node->Nested() && !node->Killed() && !node->Completed() && node->TargetAlive();
  }));
}

void TweenService::Tick() {
  const GameTime& time = _engine.Time();
  const int64_t frame = time.FrameCount();
  // Tweens made by callbacks during this walk join at the end of the list and wait a frame.
  const size_t count = _nodes.size();
  for (size_t i = 0; i < count; ++i) {
    // A callback may grow `_nodes` and move its elements, so the walk uses an index and its own
    // copy of the pointer.
    const std::shared_ptr<TweenNode> node = _nodes[i];
    if (node->Killed() || node->Completed() || node->Nested() || node->Paused()) continue;
    if (!node->TargetAlive()) {
      node->Kill();
      continue;
    }
    if (node->CreatedFrame() >= frame) continue;
    const double delta = node->UsesUnscaledTime() ? time.UnscaledDeltaTime() : time.DeltaTime();
    if (delta > 0) node->Advance(delta);
  }
  Sweep();
}

void TweenService::Sweep() {
  for (const auto& node : _nodes) {
    // Only the list holds it: nothing can ever play it again.
    if (node->Paused() && !node->Killed() && node.use_count() == 1) node->Kill();
  }
  std::erase_if(_nodes, [](const auto& node) {
    return node->Killed() || node->Completed() || node->Nested() || !node->TargetAlive();
  });
  // Runs after the nodes are erased, because a node's hold on its layer keeps the count above one.
  std::erase_if(_layers, [](const auto& layer) { return layer.use_count() == 1; });
}

}  // namespace hoopcraft::platform
