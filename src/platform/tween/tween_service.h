#pragma once

#include <concepts>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/app/engine.h"
#include "platform/tween/offset_layer.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"

namespace hoopcraft::platform {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4>;

// The engine's tweens: made here, played in the frame's Tweens phase.
//
// - Tweens count the frame's scaled time, so a time scale of 0 freezes them, unless one asks
//   for unscaled time. A tween made during a frame first moves in the next frame (like timers),
//   so a 0.2 s tween made in frame N shows its end value in frame N + 12.
// - Tweens on one object run in the order they were made; several on one transform property
//   add up (see OffsetLayer): punches and shakes ride on top of moves and turns.
// - A tween whose target object is destroyed stops quietly: no more writes, no callback.
// - Per-target calls take the tween's key: its target object unless SetId gave another. They
//   reach the tweens made here, not those placed inside a sequence.
// - A paused tween that no handle refers to any more can never be played again and is dropped.
//
// The transform tweens act on local transform properties: positions and rotations in "World"
// space are converted through the parent each frame.
class TweenService : public EngineService {
 public:
  explicit TweenService(Engine& engine);
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // ---- Transforms ----
  Tween Move(GameObject& target, const glm::vec3& end, float duration,
             TweenSpace space = TweenSpace::World);
  // To Euler angles (degrees), each axis the shortest way; a half turn goes the way the angles
  // are written (see RotateToTween).
  Tween RotateTo(GameObject& target, const glm::vec3& eulerDegrees, float duration,
                 TweenSpace space = TweenSpace::World);
  // By Euler degrees added to the current orientation, about the object's own axes.
  Tween RotateBy(GameObject& target, const glm::vec3& eulerDegrees, float duration);
  // Multiplies the strength of every punch and shake started from now on: 0 (a player who
  // asks for reduced motion) runs them, with their callbacks and their random draws, but moves
  // nothing, so that everything timed by them happens as before.
  float motionScale = 1;

  // Damped oscillations about rest that end exactly at rest (see PunchCurve).
  Tween PunchScale(GameObject& target, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1);
  Tween PunchRotation(GameObject& target, const glm::vec3& punchDegrees, float duration,
                      int vibrato = 10, float elasticity = 1);
  // Shakes the local position (see ShakePath); the directions come from the engine's seeded
  // random source, drawn now.
  Tween ShakePosition(GameObject& target, const glm::vec3& strength, float duration,
                      int vibrato = 10, float randomness = 90, bool fadeOut = true);

  // ---- Any value: a group's alpha, a colour (r, g, b, a), a float ----
  // The start value is read through `getter` when the tween starts. (Defined for the four
  // TweenValue types in the source file.)
  template <TweenValue T>
  Tween To(std::type_identity_t<std::function<T()>> getter,
           std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
  // The same, ended quietly when `target` is destroyed: give the object that owns what the
  // getter and setter reach.
  template <TweenValue T>
  Tween To(const GameObject& target, std::type_identity_t<std::function<T()>> getter,
           std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return To<T>(std::move(getter), std::move(setter), end, duration).SetTarget(target);
  }

  // ---- Sequences ----
  Sequence NewSequence();

  // ---- Per target: the number of tweens reached ----
  int PauseTarget(const void* key);
  int PauseTarget(const GameObject& object) { return PauseTarget(Key(object)); }
  // Back to their start values (latest first, so the earliest start wins), and paused.
  int RewindTarget(const void* key);
  int RewindTarget(const GameObject& object) { return RewindTarget(Key(object)); }
  // Ends them where they stand; with `complete`, at their end values, with their callbacks.
  int KillTarget(const void* key, bool complete = false);
  int KillTarget(const GameObject& object, bool complete = false) {
    return KillTarget(Key(object), complete);
  }

  // Tweens and sequences that have not ended (not counting those inside sequences).
  size_t ActiveCount() const;

 private:
  static const void* Key(const GameObject& object) { return &object; }
  Tween Adopt(std::shared_ptr<TweenNode> node);
  std::shared_ptr<OffsetLayer> LayerFor(GameObject& target, TransformChannel channel);
  template <class Visit>
  int ForEachOnTarget(const void* key, Visit visit);
  void Tick();
  void Sweep();

  Engine& _engine;
  std::vector<std::shared_ptr<TweenNode>> _nodes;
  std::vector<std::shared_ptr<OffsetLayer>> _layers;
  Subscription _phase;
};

}  // namespace hoopcraft::platform
