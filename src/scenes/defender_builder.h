#pragma once

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

// The court's defender, a figure of primitives in the court's colours:
//
//   Defender                  HumanBlocker, Animator ("Jump"), AudioSource (his jump's sound);
//                             waits at his content position, facing the shooting areas
//     Figure                  tag "XBlock", BoxCollider from his feet to his raised hands; leaps
//       Body                  squashes on the crouch and the landing; feet at its origin
//         LegLeft, LegRight, ShoeLeft, ShoeRight, Shorts, Torso, Number, Neck, Head
//         ArmLeft, ArmRight   turn at the shoulder; raised while he waits, straight up as he
//                             leaps (each with its Hand)
class DefenderBuilder {
 public:
  static constexpr const char* kName = "Defender";
  // How high his feet leave the ground at the top of a jump.
  static constexpr float kLeapHeight = 0.95f;
  static constexpr float kJumpSeconds = 1.0f;

  DefenderBuilder() = delete;

  // Nothing on a court without a defender.
  static void Build(platform::Engine& engine, platform::GameObject& court,
                    const Content::Court& content);

  // The one state "Jump": crouch, leap with the arms thrown up, land, in kJumpSeconds.
  static std::shared_ptr<const platform::AnimatorController> JumpController();
};

}  // namespace hoopcraft
