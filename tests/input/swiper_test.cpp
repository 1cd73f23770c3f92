/*
 * Feeds scripted pointer gestures to a Swiper and checks what it sends on its start, progress and
 * end channels, and when it shows its child objects. The fixture wires the channels by name and
 * listens on the same names, so the tests see what any other listener would.
 */
#include "input/swiper.h"

#include <gtest/gtest.h>

#include "input/gesture_fixture.h"

namespace hoopcraft::testing {
namespace {

using platform::GameObject;

class SwiperTest : public GestureFixture {
 protected:
  SwiperTest() {
    GameObject& object = engine.CreateObject("Swiper");
    guide = &engine.CreateObject("guide", &object);
    arrow = &engine.CreateObject("arrow", &object);
    // One child starts hidden and the other shown, so the tests cover both starting states.
    guide->SetActive(false);
    swiper = &object.AddComponent<Swiper>();
    swiper->reverseDirection = true;
    swiper->onGestureStart = &Channel<void>("onGestureStart");
    swiper->onGesturing = &Channel<glm::vec2>("onGesturing");
    swiper->onGestureEnd = &Channel<glm::vec2>("onGestureEnd");
    _starts = Channel<void>("onGestureStart").Observe([this] { ++starts; });
  }

  Swiper* swiper = nullptr;
  GameObject* guide = nullptr;
  GameObject* arrow = nullptr;
  int starts = 0;
  std::vector<glm::vec2>& ends = Listen("onGestureEnd");
  std::vector<glm::vec2>& reports = Listen("onGesturing");

 private:
  // Declared last and so destroyed first, which ends the subscription before the counter its
  // callback writes to goes away.
  platform::Subscription _starts;
};

TEST_F(SwiperTest, ItReportsTheHeightInPercentAndTheRawSidewaysFraction) {
  Press({0.4f, 0.2f});
  MoveTo({0.5f, 0.7f});  // half the height, a tenth of the width
  Hold(1);
  Release();
  ASSERT_EQ(ends.size(), 1u);
  // 0.7 - 0.2 is half the height and comes out as exactly 50, while the tenth of the width stays a
  // fraction and carries float error.
  EXPECT_EQ(ends[0].y, 50);
  EXPECT_NEAR(ends[0].x, 0.1f, 1e-5f) << "unscaled, unrounded";
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(starts, 1);
}

TEST_F(SwiperTest, ItsChildrenShowWhileAGestureLasts) {
  Press({0.5f, 0.2f});
  // A hundredth of the height is too little to start a gesture; the next move brings it to a
  // tenth, which is enough.
  MoveTo({0.5f, 0.21f});
  EXPECT_FALSE(guide->ActiveSelf()) << "not a gesture yet";
  MoveTo({0.5f, 0.3f});
  EXPECT_TRUE(guide->ActiveSelf());
  EXPECT_TRUE(arrow->ActiveSelf());
  Hold(3);
  Release();
  EXPECT_FALSE(guide->ActiveSelf());
  EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(SwiperTest, AnEmptyEndChannelStillHidesTheChildren) {
  swiper->onGestureEnd = nullptr;
  Press({0.5f, 0.2f});
  MoveTo({0.5f, 0.3f});
  Release();
  EXPECT_TRUE(ends.empty());
  EXPECT_FALSE(guide->ActiveSelf());
}

}  // namespace
}  // namespace hoopcraft::testing
