#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace hoopcraft::platform {

// The named states an Animator can play, each showing one clip. Shared by every animator that
// uses it (copies of an object share their original's controller).
class AnimatorController {
 public:
  // A second state of the same name is a setup error (std::invalid_argument).
  AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip);

  // The clip of a state, or nullptr.
  const AnimationClip* FindState(std::string_view name) const;
  // Every clip of the controller, in the order of the states that first use them.
  std::vector<std::shared_ptr<const AnimationClip>> AnimationClips() const;

 private:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
  };
  std::vector<State> _states;
};

}  // namespace hoopcraft::platform
