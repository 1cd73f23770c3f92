#pragma once

#include <glm/glm.hpp>

#include "input/indicator_base.h"

namespace hoopcraft {

// A lighter indicator than the power bar: it shows its child objects while a gesture lasts and
// raises the gesture channels with an unscaled strength: y is the gesture's height in percent
// of the screen's (rounded half to even), x the raw sideways viewport difference (0.1 for a
// tenth of the screen's width), with no sensitivity and no clamp.
class Swiper : public platform::ComponentOf<Swiper, Abstracts::IndicatorBase> {
 public:
  void OnLoad() override;
  void OnDestroy() override;

  void HandleOnGestureStartEvent(const glm::vec3& from, const glm::vec3& to);
  void HandleOnGesturingEvent(const glm::vec3& from, const glm::vec3& to);
  void HandleOnGestureEndEvent(const glm::vec3& from, const glm::vec3& to);

  // Switches every direct child on or off.
  void SetChildrenActive(bool active);

  glm::vec2 IndicatorValue() const { return _indicatorValue; }

 private:
  glm::vec2 _indicatorValue{0};
};

}  // namespace hoopcraft
