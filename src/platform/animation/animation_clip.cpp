/*
 * Stores keyframe tracks and samples them at a given time. Add enforces the conditions that
 * Evaluate relies on: at least one key, and times in ascending order.
 */
#include "platform/animation/animation_clip.h"

#include <stdexcept>

namespace hoopcraft::platform {

glm::vec3 AnimationTrack::Evaluate(float time) const {
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& to = keys[i];
    // Skipping on equality lets two later keys share a time to make a jump: at that instant the
    // second key's value already applies.
    if (time >= to.time) continue;
    const Keyframe& from = keys[i - 1];
    const float span = to.time - from.time;
    const float blend = span > 0 ? platform::Evaluate(to.ease, (time - from.time) / span) : 1.0f;
    return from.value + (to.value - from.value) * blend;
  }
  return keys.back().value;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(length), _loop(loop) {
  // Uses the member because the parameter has been moved from.
  if (!(length > 0)) throw std::invalid_argument("clip '" + _name + "' must last more than 0 s");
}

AnimationClip& AnimationClip::Add(std::string path, AnimatedProperty property,
                                  std::vector<Keyframe> keys) {
  const std::string where = "clip '" + _name + "', track '" + path + "'";
  if (keys.empty()) throw std::invalid_argument(where + " has no keys");
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time < 0 || keys[i].time > _length) {
      throw std::invalid_argument(where + ": a key lies outside the clip");
    }
    if (i > 0 && keys[i].time < keys[i - 1].time) {
      throw std::invalid_argument(where + ": keys are not in time order");
    }
  }
  // Reached only when every key has passed, so a refused track leaves the clip unchanged.
  _tracks.push_back({std::move(path), property, std::move(keys)});
  return *this;
}

}  // namespace hoopcraft::platform
