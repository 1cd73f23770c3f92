#pragma once

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "scenes/content.h"

namespace hoopcraft {

// What each throwable looks like, made by code: coloured meshes under the object's "Model"
// (panels, stripes and seams on a sphere of the object's radius) and a trail behind it.
//
//   basketball   orange, with dark seams          volleyball   blue, yellow and white panels
//   beachBall    six bright gores, white caps     tennisBall   yellow-green, a white seam
//   watermelon   dark and light green stripes     goldenBall   gold, with darker seams
class ThrowableLooks {
 public:
  ThrowableLooks() = delete;

  static void Dress(platform::Engine& engine, platform::GameObject& model,
                    Content::ThrowableModel look, float radius);
};

}  // namespace hoopcraft
