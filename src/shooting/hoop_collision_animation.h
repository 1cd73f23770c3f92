#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

// Makes the hoop wobble when a thrown object hits it. It sits on a collider part of the hoop
// (the rim, the board) and animates that part's parent, the visible hoop: each hit stops and
// rewinds whatever tweens run on the parent and gives its rotation a punch of `punch` degrees
// over a second, ten swings, swinging back as far as it went.
//
// The object that last started a wobble is remembered once for the whole run, by every
// instance together: a ball that bounces from the rim to the board and back wobbles the hoop
// once, and the next ball thrown starts a fresh wobble from rest. A level made ready ("Init")
// forgets it.
class HoopCollisionAnimation : public platform::ComponentOf<HoopCollisionAnimation> {
 public:
  static constexpr float kDuration = 1;
  static constexpr int kVibrato = 10;
  static constexpr float kElasticity = 1;

  glm::vec3 punch{1, -1, 3};

  void OnActivate() override;
  void OnCollisionEnter(platform::GameObject& other) override;

 private:
  platform::GameObject* _transform = nullptr;
};

}  // namespace hoopcraft
