/*
 * Keeps named clips in a plain list, searched from the front, that grows only through AddState.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <stdexcept>

namespace hoopcraft::platform {

AnimatorController& AnimatorController::AddState(std::string name,
                                                 std::shared_ptr<const AnimationClip> clip) {
  if (clip == nullptr) throw std::invalid_argument("state '" + name + "' has no clip");
  // Tested before the list changes, so a rejected state leaves the controller as it was.
  if (FindState(name) != nullptr) {
    throw std::invalid_argument("the controller already has a state '" + name + "'");
  }
  _states.push_back({std::move(name), std::move(clip)});
  return *this;
}

const AnimationClip* AnimatorController::FindState(std::string_view name) const {
  for (const State& state : _states) {
    if (state.name == name) return state.clip.get();
  }
  return nullptr;
}

std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::AnimationClips() const {
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  for (const State& state : _states) {
    // Compares pointers, not contents: states showing clips A, B, A give A, B, while two equal but
    // separate clips both appear.
    if (std::find(clips.begin(), clips.end(), state.clip) == clips.end()) {
      clips.push_back(state.clip);
    }
  }
  return clips;
}

}  // namespace hoopcraft::platform
