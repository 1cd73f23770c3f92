#pragma once

#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

// Builds one court under its zone object, from content:
//
//   CourtN                    ZoneSettings, CourtBall
//     Shooter                 Shooter (first, so that it hears a throw's result before the
//                             level's referee, which may end the level); in the tap mode
//                             ShooterV3, which moves the camera from position to position
//     Camera                  tagged "MainCamera"; frames the hoop and every shooting area
//     Ground                  tag "Ground"
//     Turntable               at the ring's centre (HoopTurntable); the hoop stand turns with it
//       Hoop                  faces away from the shooting areas
//         Model               the visible hoop, in one piece: what a bomb's explosion hides and
//                             a hit wobbles (its own rotation is the wobble's: turn the
//                             Turntable, never the Model)
//           Rim               tag "Rim": a ring of small spheres
//             Net             ClothNet, AddToClothList
//           Backboard         tag "Backboard"
//           Pole, Arm
//         ScoreCheckTop       trigger, tag "ScoreCheck/Top", just above the ring
//         ScoreCheckBottom    trigger, tag "ScoreCheck/Bottom", under the ring, in the net
//         Target              the hoop's target point
//     ShootingAreas
//       Area1 … AreaN         box volumes (no physics); their top faces are shooting places
//     Ball                    the ball template, switched off: RigidBody, SphereCollider, Ball,
//                             AddToSphereColliderList; child "Model"
//     Markings                the floor's lines and lane (CourtDressing)
//
// CourtDressing then gives the parts their meshes and colours, the camera its Camera and a sun,
// and CourtEffects the court's reactions (the hoop's explosion and wobble, the ring on a basket,
// the camera's shake, the confetti, the finger line). The court's levels are added after this,
// so they come after the shooter.
class CourtBuilder {
 public:
  CourtBuilder() = delete;

  static void Build(platform::Engine& engine, platform::GameObject& court,
                    const Content::Court& content, const Content::Shooter& tuning,
                    const Content::TapShooter& tapTuning = {});
};

}  // namespace hoopcraft
