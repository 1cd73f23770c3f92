#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"

namespace hoopcraft::platform {

// Plays the states of its controller on its object and the object's children.
//
// - Play shows the state's clip from the given normalised time (0 … 1) at once; from the next
//   frame on, each update of an enabled animator on an active object moves the clip on by the
//   frame's scaled time (so a time scale of 0 holds it, and headless runs advance exactly as
//   windowed ones do: timings follow the clip's length, never the drawing).
// - A clip that does not loop holds its last pose once it has ended.
// - A disabled animator moves nothing: its objects keep the pose they have.
// - Tracks whose object is missing are skipped.
class Animator : public ComponentOf<Animator> {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> states)
      : controller(std::move(states)) {}

  std::shared_ptr<const AnimatorController> controller;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled) { _enabled = enabled; }

  // Plays `state` on `layer` (the only layer is 0) from `normalizedTime`. An unknown state or
  // layer is a setup error (std::invalid_argument).
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  // Moves the playing clip on by `seconds` and shows it (what each frame's update does).
  void Advance(float seconds);

  // The state playing (or played last), "" before the first Play.
  const std::string& CurrentState() const { return _state; }
  // Seconds into the clip, and that as a share of its length (past 1 for a looping clip
  // that has started again).
  float Time() const { return static_cast<float>(_time); }
  float NormalizedTime() const;
  // A clip is playing and, unless it loops, has not reached its end.
  bool IsPlaying() const;

  // A copy finds its own objects.
  void OnLoad() override;
  void OnUpdate() override;

 private:
  struct Binding {
    const AnimationTrack* track = nullptr;
    ObjectRef object;
  };

  void Bind();
  void Show() const;

  bool _enabled = true;
  std::string _state;
  const AnimationClip* _clip = nullptr;
  // Summed in double, as the timers are, so that 60 frames of 1/60 s make a whole second.
  double _time = 0;
  int64_t _playedFrame = -1;
  std::vector<Binding> _bindings;
};

}  // namespace hoopcraft::platform
