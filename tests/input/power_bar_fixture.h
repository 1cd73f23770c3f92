/*
 * Builds a PowerBar with its parts on the headless canvas and offers Swipe, which plays one full
 * gesture and returns the strength last raised at an end. The bar is left asleep, so a test can
 * change its settings before the first Press or an explicit AwakenNewObjects loads it. What the
 * bar raises is gathered in `ends` and `reports`.
 */
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "input/gesture_fixture.h"
#include "input/power_bar.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft::testing {

// A bar laid out as the HUD lays it out, smaller: a body 401 units high, so that the marker's
// full height is 400.
class PowerBarFixture : public GestureFixture {
 protected:
  PowerBarFixture() {
    barObject = &engine.CreateObject("Bar", canvas);
    barObject->AddComponent<platform::RectTransform>().Place({0.8f, 0.5f}, {60, 401});
    group = &barObject->AddComponent<platform::CanvasGroup>();
    group->alpha = 0;
    // The names "body" and "limit" matter: loading fails without the limit child.
    platform::GameObject& body = engine.CreateObject("body", barObject);
    body.AddComponent<platform::RectTransform>().Stretch();
    fill = &body.AddComponent<platform::Image>();
    fill->fillMethod = platform::FillMethod::Vertical;
    limit = &engine.CreateObject("limit", barObject).AddComponent<platform::RectTransform>();
    // Anchored to the bottom edge, so anchoredPosition.y is the marker's height above it.
    limit->anchorMin = limit->anchorMax = {0.5f, 0};

    bar = &barObject->AddComponent<PowerBar>();
    bar->reverseDirection = true;
    bar->onGestureStart = &Channel<void>("onGestureStart");
    bar->onGesturing = &Channel<glm::vec2>("onGesturing");
    bar->onGestureEnd = &Channel<glm::vec2>("onGestureEnd");
    bar->requiredShootingPercentage = &Var<float>("requiredShootingPercentage");
    bar->onBallCreated = &Channel<platform::GameObject*>("onBallCreated");
    bar->onShoot = &Channel<platform::GameObject*>("onShoot");
  }

  // Pressed at the lower middle, moved by `offset` in one frame, held a frame, released.
  glm::vec2 Swipe(glm::vec2 offset) {
    const glm::vec2 start(0.5f, 0.2f);
    Press(start);
    MoveTo(start + offset);
    // Reports run a frame late. Without this frame the end would carry the strength of the gesture
    // before.
    Hold(1);
    const float filled = fill->FillAmount();
    Release();
    lastFill = filled;
    // No strength comes near −999, so a swipe that raised no end fails its comparison.
    return ends.empty() ? glm::vec2(-999) : ends.back();
  }

  platform::GameObject* barObject = nullptr;
  PowerBar* bar = nullptr;
  platform::CanvasGroup* group = nullptr;
  platform::Image* fill = nullptr;
  platform::RectTransform* limit = nullptr;
  // Listen keeps its lists in a deque, so this reference stays valid when further lists are added.
  std::vector<glm::vec2>& ends = Listen("onGestureEnd");
  std::vector<glm::vec2>& reports = Listen("onGesturing");
  float lastFill = -1;
};

}  // namespace hoopcraft::testing
