#pragma once

#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

// What a court looks like: flat-coloured meshes in the court's look on the parts CourtBuilder
// made (the painted floor with its lines, the shooting spots, the backboard with its square,
// the ring, the net's strings, the pole, the ball with its seams and trail), the camera's view
// settings and the sky. Headless, the renderers are there but nothing draws them.
class CourtDressing {
 public:
  // The view the camera is framed for: the game's portrait screen.
  static constexpr float kFieldOfView = 70.0f;
  static constexpr float kAspect = 9.0f / 16.0f;

  CourtDressing() = delete;

  static void Dress(platform::Engine& engine, platform::GameObject& court,
                    const Content::Court& content);
};

}  // namespace hoopcraft
