#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "input/indicator_base.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"

namespace hoopcraft::platform {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// The swipe mode's strength bar: it turns each gesture into the shot strength (percent, y
// forward and x sideways, whole numbers), raises the gesture channels with it, fills its "body"
// child with the strength, marks on its "limit" child the strength the waiting ball needs, ends
// a swipe that lasts too long, and fades in for each new ball and out after each throw.
//
// Layout it expects: direct children "body" (an Image with a vertical fill from the bottom) and
// "limit" (a RectTransform whose anchored y of 0 is the level of an empty bar), and a
// CanvasGroup of its own, faded in and out. A missing one is a setup error at first load.
//
// Swipe strength: x = sensitivityVector.x × dx, y = sensitivityVector.y × dy kept within
// 0 … maxStrength / 100, both then × 100 and rounded half to even; dx, dy are the swipe's
// length in viewport units (see IndicatorBase). With the defaults a quarter of the screen's
// height up gives 100 and a tenth of its width gives ±30. Touch strength: y = sensitivity ×
// seconds held × 100, not clamped; x = 0.
class PowerBar : public platform::ComponentOf<PowerBar, Abstracts::IndicatorBase> {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  glm::vec2 sensitivityVector{3, 4};
  float sensitivity = 2;
  int32_t maxStrength = 100;
  // Longest swipe, counted from its start; 0 or less: no limit. Touch gestures have their own.
  float gestureTimeLimit = 0.6f;
  // The limit while `isLongSwipe` (optional) is on: an assist the player chooses.
  float longGestureTimeLimit = 1.2f;
  platform::Variable<bool>* isLongSwipe = nullptr;
  platform::Variable<float>* requiredShootingPercentage = nullptr;
  // From a throw to the start of the fade-out; 0 or less fades at once.
  float hideAfterShootInSeconds = 0.3f;
  platform::EventChannel<platform::GameObject*>* onBallCreated = nullptr;
  platform::EventChannel<platform::GameObject*>* onShoot = nullptr;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  void HandleOnGestureStartEvent(const glm::vec3& from, const glm::vec3& to);
  void HandleOnGesturingEvent(const glm::vec3& from, const glm::vec3& to);
  void HandleOnGestureEndEvent(const glm::vec3& from, const glm::vec3& to);
  void HandleOnBallCreated(platform::GameObject* ball);
  void HandleOnShoot(platform::GameObject* ball);
  void HandleRequiredShootingPercentageChanged(float percentage);

  // The strength (before rounding) for a gesture of this length, as the bar computes it; its y
  // is also the bar's fill.
  glm::vec2 RawStrength(glm::vec2 length) const;
  // The payload the bar raises for a gesture of this length.
  glm::vec2 StrengthFor(glm::vec2 length) const;
  // The strength last computed: the payload of the gesturing and end channels.
  glm::vec2 IndicatorValue() const { return _indicatorValue; }
  // Marker height (canvas units) at 100 percent: the body's height less one unit.
  float LimitItemMaxY() const { return _limitItemMaxY; }

 private:
  void FindLayout();
  void CheckWiring() const;
  void FadeTo(float alpha);
  float GestureTimeLimit() const;

  glm::vec2 _indicatorValue{0};
  platform::Image* _powerBarBody = nullptr;
  platform::RectTransform* _limit = nullptr;
  float _limitItemMaxY = 58.7f;
  platform::CanvasGroup* _canvasGroup = nullptr;
  // The running swipe's time limit. Each swipe has its own: a new one replaces (and so cancels)
  // the last, and the end of a swipe cancels its own, so that an old limit never cuts a later
  // swipe short.
  platform::Subscription _gestureTimerSubscriber;
  platform::Subscription _hideTimerSubscriber;
  // The fade running now; a new fade replaces it rather than fighting it.
  platform::Subscription _fadeTweener;
};

}  // namespace hoopcraft
