#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/tween/ease.h"

namespace hoopcraft::platform {

class GameObject;

// The local transform properties a clip animates. Rotations are keyed as Euler degrees and
// blended axis by axis, so a key of 170° after one of 10° turns the long way, as written.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

// A value at a time of the clip. `ease` shapes the blend from the previous key to this one.
struct Keyframe {
  float time = 0;
  glm::vec3 value{0};
  Ease ease = Ease::Linear;
};

// The keys of one property of one object, found by its path from the animator's object ("" for
// the object itself, "Figure/ArmLeft" for a descendant). Before the first key the first
// value holds, after the last the last.
struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<Keyframe> keys;

  glm::vec3 Evaluate(float time) const;
};

// Keyframed motion of an object's transform and its children's, `length` seconds long.
class AnimationClip {
 public:
  // `length` must be more than 0 (std::invalid_argument otherwise).
  AnimationClip(std::string name, float length, bool loop = false);

  // Adds a track; its keys must be in time order, within 0 … length, and there must be at
  // least one (std::invalid_argument otherwise).
  AnimationClip& Add(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);

  const std::string& Name() const { return _name; }
  float Length() const { return _length; }
  // A looping clip starts again at its end; otherwise it holds its last pose.
  bool Loops() const { return _loop; }
  const std::vector<AnimationTrack>& Tracks() const { return _tracks; }

 private:
  std::string _name;
  float _length;
  bool _loop;
  std::vector<AnimationTrack> _tracks;
};

}  // namespace hoopcraft::platform
