#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <variant>

#include "platform/scene/game_object.h"

namespace hoopcraft {

// The input that throws the waiting ball exactly at the target.
struct AimAdvice {
  // Swipe mode: the shot strength the power bar must report ([sideways, percent]) and a swipe,
  // in viewport units (0…1, y up) over `seconds`, that produces it.
  struct Swipe {
    glm::vec2 strength{0};
    glm::vec2 from{0};
    glm::vec2 to{0};
    float seconds = 0.2f;
  };
  // Tap mode: the power (0…100) at which to tap, and when the sweep reaches it: after
  // `frames` more frames a tap (pressed in the frame after them) throws with the power nearest
  // it; `exactFrames` is where between frames the sweep passes it.
  struct Tap {
    float power = 50;
    int frames = 0;
    double exactFrames = 0;
  };

  std::variant<Swipe, Tap> input;
};

// What the automation console (and the bot) asks of the shooter in play: the seam through which
// a shooter tells where its ball is and how to throw it. The game has none until a shooter is
// assembled; GameApp then holds the shooter's advisor.
class ShotAdvisor {
 public:
  virtual ~ShotAdvisor() = default;

  // Empty when no ball is waiting to be thrown.
  virtual std::optional<AimAdvice> Aim() const = 0;
  // Why Aim() is empty.
  virtual std::string WhyNoAim() const { return "no ball is waiting"; }
  // The ball placed last (waiting or in flight), or nullptr when none is in the scene.
  virtual platform::GameObject* LastPlacedBall() const = 0;
};

}  // namespace hoopcraft
