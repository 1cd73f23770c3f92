#pragma once

#include "platform/scene/component.h"

namespace hoopcraft {

// Keeps its object over what the main camera sees, whichever camera that is: `ahead` metres in
// front of the camera along the ground, at a fixed world `height`, turned with the camera about
// the vertical only. An effect that fills the view (rain) rides on it, on every court.
class CameraFollower : public platform::ComponentOf<CameraFollower> {
 public:
  float ahead = 6;
  float height = 7.5f;

  void OnActivate() override { Follow(); }
  void OnUpdate() override { Follow(); }

 private:
  void Follow();
};

}  // namespace hoopcraft
