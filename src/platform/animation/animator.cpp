/*
 * Plays one clip at a time by writing sampled values into the transforms its tracks name. Play
 * picks the clip and binds its tracks to objects, OnUpdate moves the time on through Advance, and
 * Show writes the pose.
 */
#include "platform/animation/animator.h"

#include <cmath>
#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace hoopcraft::platform {

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (layer != 0) throw std::invalid_argument("an animator has only layer 0");
  // A missing controller and an unknown state end in the same error, thrown before anything
  // changes, so the current clip plays on.
  const AnimationClip* clip = controller ? controller->FindState(state) : nullptr;
  if (clip == nullptr) {
    throw std::invalid_argument("animator on '" + Owner().Path() + "' has no state '" +
                                std::string(state) + "'");
  }
  _state = std::string(state);
  _clip = clip;
  // A normalized time of 0.5 in a 2 s clip starts at 1 s.
  _time = static_cast<double>(normalizedTime) * clip->Length();
  // Like a tween or a timer started now, the clip first moves in the next frame.
  _playedFrame = GetEngine().Time().FrameCount();
  Bind();
  if (_enabled) Show();
}

void Animator::Advance(float seconds) {
  if (_clip == nullptr || !(seconds > 0)) return;
  const double length = _clip->Length();
  // A finished clip stops writing, which leaves its objects free to be moved by other code.
  if (!_clip->Loops() && _time >= length) return;
  // A looping clip's time grows without wrapping; Show wraps it. At 5 s a 2 s clip shows its pose
  // at 1 s, and NormalizedTime gives 2.5.
  _time += seconds;
  if (!_clip->Loops()) _time = std::min(_time, length);
  Show();
}

void Animator::OnLoad() {
  // Binds again if Play ran before loading.
  if (_clip != nullptr) Bind();
}

void Animator::OnUpdate() {
  if (!_enabled || GetEngine().Time().FrameCount() == _playedFrame) return;
  Advance(GetEngine().Time().DeltaTime());
}

float Animator::NormalizedTime() const {
  return _clip != nullptr ? static_cast<float>(_time / _clip->Length()) : 0.0f;
}

bool Animator::IsPlaying() const {
  return _clip != nullptr && (_clip->Loops() || _time < _clip->Length());
}

void Animator::Bind() {
  _bindings.clear();
  for (const AnimationTrack& track : _clip->Tracks()) {
    GameObject* object = track.path.empty() ? &Owner() : Owner().FindChild(track.path);
    // Tracks whose object is not found are skipped without an error. The binding points into the
    // clip's own track list, so the clip must outlive it and gain no tracks meanwhile.
    if (object != nullptr) _bindings.push_back({&track, object->Ref()});
  }
}

void Animator::Show() const {
  const double length = _clip->Length();
  const auto time = static_cast<float>(_clip->Loops() ? std::fmod(_time, length) : _time);
  for (const Binding& binding : _bindings) {
    GameObject* object = binding.object.Get();
    if (object == nullptr) continue;
    Transform& transform = object->GetTransform();
    const glm::vec3 value = binding.track->Evaluate(time);
    switch (binding.track->property) {
      case AnimatedProperty::LocalPosition:
        transform.SetLocalPosition(value);
        break;
      case AnimatedProperty::LocalEulerAngles:
        transform.SetLocalEulerAngles(value);
        break;
      case AnimatedProperty::LocalScale:
        transform.SetLocalScale(value);
        break;
    }
  }
}

}  // namespace hoopcraft::platform
