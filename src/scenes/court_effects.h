#pragma once

#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

// A court's reactions to play, added to what CourtBuilder made:
//
//   CourtN
//     Camera                  + CameraController: shakes on each basket and bomb explosion
//       Confetti              Confetti, its cheer (AudioSource) and the left cannon; child
//                             "Right", the right cannon: low in the view, firing up and inwards
//     Turntable/Hoop          + Hoop: the explosion hides Model and plays Explode
//       Model/Rim             + HoopCollisionAnimation (wobbles Model)
//       Model/Backboard       + HoopCollisionAnimation
//       Explode               the hoop's explosion, in the court's rim and board colours
//       Circle                CircleEffect; child "Default", the ring that spreads from the rim
//                             on a basket
//     TouchLine               LineRenderer (over the scene), TouchLineDrawer
//
// Every effect is a particle system from EffectLibrary.
class CourtEffects {
 public:
  CourtEffects() = delete;

  static void Add(platform::Engine& engine, platform::GameObject& court,
                  const Content::Court& content, const Content::Effects& tuning);
};

}  // namespace hoopcraft
