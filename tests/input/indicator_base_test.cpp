/*
 * Checks how IndicatorBase turns a pointer press into a gesture, seen through NoticeLog, which
 * records the start, gesturing and end notices with their frames. A press arms the indicator,
 * travel past a threshold starts a swipe, each further frame reports it, and a release or
 * ForceGestureEnd ends it. Touch gestures start on the press and measure seconds instead of
 * distance. Press, MoveTo and Release each run one frame, so the tests can count notices exactly.
 */
#include "input/indicator_base.h"

#include <gtest/gtest.h>

#include "input/gesture_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft::testing {
namespace {

using Abstracts::GestureType;
using Abstracts::IndicatorBase;
using Strings = std::vector<std::string>;

class IndicatorBaseTest : public GestureFixture {
 protected:
  // The indicator is not awake yet: the first Press wakes it. Settings a test changes before that
  // are in place when it loads.
  IndicatorBaseTest() {
    platform::GameObject& object = engine.CreateObject("Indicator");
    log = &object.AddComponent<NoticeLog>();
    log->reverseDirection = true;
  }

  // A press at `start` (viewport), then one move per frame up to `start + offset`, `frames`
  // moves in all.
  void SwipeBy(glm::vec2 start, glm::vec2 offset, int frames) {
    // The press costs a frame of its own, so the swipe takes `frames` + 1. The last move has a
    // factor of exactly 1 and lands on `start + offset` without rounding drift.
    Press(start);
    for (int i = 1; i <= frames; ++i) {
      MoveTo(start + offset * (static_cast<float>(i) / static_cast<float>(frames)));
    }
  }

  NoticeLog* log = nullptr;
};

TEST_F(IndicatorBaseTest, APressAndReleaseWithoutMovementReportsNothing) {
  Press({0.5f, 0.3f});
  Hold(20);
  Release();
  Hold(5);
  EXPECT_TRUE(log->notices.empty());
  EXPECT_EQ(log->IsGestureStarted(), IndicatorBase::kClear);
  EXPECT_EQ(log->IsGesturing(), IndicatorBase::kClear);
}

// The pairs 0.0248 and 0.0252 close in on the threshold from both sides. The direction counts as
// well: with reverseDirection a swipe must go up, without it down, and sideways travel adds
// nothing.
TEST_F(IndicatorBaseTest, ASwipeStartsOnlyOnceItHasTravelledTheThresholdInItsOwnDirection) {
  struct Case {
    const char* what;
    bool reverseDirection;
    glm::vec2 offset;
    bool starts;
  };
  const Case cases[] = {
      {"up, just past the threshold, reversed", true, {0, 0.0252f}, true},
      {"up, just short of it, reversed", true, {0, 0.0248f}, false},
      {"down, far, reversed", true, {0, -0.2f}, false},
      {"sideways only, reversed", true, {0.4f, 0}, false},
      {"down, just past the threshold", false, {0, -0.0252f}, true},
      {"down, just short of it", false, {0, -0.0248f}, false},
      {"up, far", false, {0, 0.2f}, false},
      {"sideways only", false, {-0.4f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One indicator serves the whole table, so the notices of the case before must go first.
    log->notices.clear();
    log->reverseDirection = c.reverseDirection;
    SwipeBy({0.5f, 0.5f}, c.offset, 4);
    // The frame of the fourth and last move. For 0.0252 the moves are 0.0063 each, so the third
    // stands at 0.0189, still short, and the start can come only here.
    const int64_t fullLength = Frame();
    // Three held frames give the three gesturing notices; the release gives the end, and the two
    // frames after it must add nothing.
    Hold(3);
    Release();
    Hold(2);
    EXPECT_EQ(log->Kinds(), c.starts
                                ? Strings({"start", "gesturing", "gesturing", "gesturing", "end"})
                                : Strings{});
    if (c.starts) {
      EXPECT_EQ(log->notices[0].frame, fullLength) << "on reaching the threshold";
    }
  }
}

TEST_F(IndicatorBaseTest, TheStartComesInTheFrameTheThresholdIsReachedAndReportsLagAFrame) {
  log->GetTransform().SetPosition({10, 0, 0});
  log->indicatorPosition = {0, 0, 1};
  Press({0.5f, 0.3f});
  MoveTo({0.5f, 0.31f});
  MoveTo({0.5f, 0.32f});
  EXPECT_TRUE(log->notices.empty()) << "0.02 is short of the threshold";
  MoveTo({0.5f, 0.34f});
  const int64_t started = Frame();
  // This frame reports the 0.04 measured by the move before it. The next one reports (0.05, 0.06),
  // and the release ends with (0.1, 0.08), the last position held.
  MoveTo({0.55f, 0.36f});
  MoveTo({0.6f, 0.38f});
  Release();

  ASSERT_EQ(log->Kinds(), Strings({"start", "gesturing", "gesturing", "end"}));
  const std::vector<Notice>& n = log->notices;
  EXPECT_EQ(n[0].frame, started);
  EXPECT_EQ(n[0].from, glm::vec3(0)) << "the start carries zero vectors";
  EXPECT_EQ(n[0].to, glm::vec3(0));
  EXPECT_EQ(n[1].frame, started + 1);
  EXPECT_EQ(n[1].from, glm::vec3(10, 0, 1)) << "own world position plus indicatorPosition";
  // Each report carries what the frame before measured; the end, the last frame held.
  EXPECT_NEAR(n[1].Length().y, 0.04f, 1e-5f);
  EXPECT_NEAR(n[2].Length().y, 0.06f, 1e-5f);
  EXPECT_NEAR(n[2].Length().x, 0.05f, 1e-5f);
  EXPECT_NEAR(n[3].Length().y, 0.08f, 1e-5f);
  EXPECT_NEAR(n[3].Length().x, 0.1f, 1e-5f);
  // After a finished gesture IsGesturing reads 0, while the two flags checked below go back to
  // kClear.
  EXPECT_EQ(log->IsGesturing(), 0) << "0 after an end";
  EXPECT_EQ(log->IsGestureStarted(), IndicatorBase::kClear);
  EXPECT_EQ(log->IsGesturePreStarted(), IndicatorBase::kClear);
}

TEST_F(IndicatorBaseTest, WithoutReverseDirectionADownwardSwipeMeasuresPositive) {
  log->reverseDirection = false;
  Press({0.5f, 0.7f});
  MoveTo({0.4f, 0.6f});
  Hold(1);
  Release();
  ASSERT_EQ(log->Kinds(), Strings({"start", "gesturing", "end"}));
  // The length is the start less the current point: 0.7 − 0.6 = 0.1 down, and 0.5 − 0.4 = 0.1 to
  // the left. With reverseDirection the signs are the other way round.
  EXPECT_NEAR(log->notices[2].Length().y, 0.1f, 1e-5f);
  EXPECT_NEAR(log->notices[2].Length().x, 0.1f, 1e-5f) << "start − end: leftward is positive";
}

TEST_F(IndicatorBaseTest, PullingBackBelowTheStartFreezesThePointsUntilItRisesAgain) {
  Press({0.5f, 0.3f});
  MoveTo({0.5f, 0.4f});
  MoveTo({0.5f, 0.25f});  // below the start: the 0.1 of the frame before stays
  Hold(2);
  MoveTo({0.5f, 0.33f});  // above it again: measured afresh
  Hold(1);
  MoveTo({0.5f, 0.1f});
  Hold(2);
  Release();

  ASSERT_EQ(log->Kinds(), Strings({"start", "gesturing", "gesturing", "gesturing", "gesturing",
                                   "gesturing", "gesturing", "gesturing", "gesturing", "end"}));
  const std::vector<Notice>& n = log->notices;
  // Notice 4 falls in the frame that moves to 0.33, but reports run a frame late, so it still
  // carries the frozen 0.1.
  for (size_t i : {1u, 2u, 3u, 4u}) EXPECT_NEAR(n[i].Length().y, 0.1f, 1e-5f) << i;
  // From notice 5 on the length is 0.33 − 0.3 = 0.03. The later drop to 0.1 is below the start
  // again and freezes that value through to the end notice.
  for (size_t i : {5u, 6u, 7u, 8u, 9u}) EXPECT_NEAR(n[i].Length().y, 0.03f, 1e-5f) << i;
}

TEST_F(IndicatorBaseTest, AReleaseRightAfterTheStartEndsWithoutAGesturingReport) {
  Press({0.5f, 0.3f});
  MoveTo({0.5f, 0.35f});
  // No frame lies between the start and the release, so there is no gesturing notice. The end
  // still carries the 0.05 measured in the frame that started the swipe.
  Release();
  ASSERT_EQ(log->Kinds(), Strings({"start", "end"}));
  EXPECT_NEAR(log->notices[1].Length().y, 0.05f, 1e-5f);
}

TEST_F(IndicatorBaseTest, ForceGestureEndEndsOnlyAStartedGestureAndWaitsForTheNextPress) {
  // With no press at all there is nothing to end, and the call must leave no notice behind.
  log->ForceGestureEnd();
  Press({0.5f, 0.3f});
  log->ForceGestureEnd();  // pressed, not yet a gesture
  EXPECT_EQ(log->IsGesturePreStarted(), IndicatorBase::kSet);
  MoveTo({0.5f, 0.4f});
  MoveTo({0.5f, 0.45f});
  log->ForceGestureEnd();
  // The first call has already ended the gesture; a repeat must not report a second end.
  log->ForceGestureEnd();
  ASSERT_EQ(log->Kinds(), Strings({"start", "gesturing", "end"}));
  // Measured from the press: 0.45 − 0.3 = 0.15. A forced end uses the latest point, like a release
  // does.
  EXPECT_NEAR(log->notices[2].Length().y, 0.15f, 1e-5f) << "where it got to";

  // Still held: nothing more until the pointer is lifted and pressed again.
  MoveTo({0.5f, 0.6f});
  Hold(3);
  Release();
  EXPECT_EQ(log->notices.size(), 3u);
  Hold(1);
  Press({0.5f, 0.3f});
  MoveTo({0.5f, 0.4f});
  EXPECT_EQ(log->notices.back().kind, "start");
}

TEST_F(IndicatorBaseTest, AnInactiveIndicatorTracksNothing) {
  // Woken first, so the log's listeners are attached. The empty list then shows that nothing was
  // tracked, not that nobody was listening.
  engine.AwakenNewObjects();
  log->Owner().SetActive(false);
  SwipeBy({0.5f, 0.3f}, {0, 0.2f}, 3);
  Release();
  EXPECT_TRUE(log->notices.empty());
}

TEST_F(IndicatorBaseTest, ACopyKeepsItsSettingsButNotTheOriginalsListeners) {
  log->gestureType = GestureType::Touch;
  log->indicatorPosition = {1, 2, 3};
  engine.AwakenNewObjects();
  // NoticeLog's handlers capture its `this`. A handler copied along with the settings would write
  // the copy's gestures into the original's log, which is why the counts below must each be 1.
  platform::GameObject& copy = engine.Instantiate(log->Owner());
  auto* copied = copy.GetComponent<NoticeLog>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->gestureType, GestureType::Touch);
  EXPECT_EQ(copied->indicatorPosition, glm::vec3(1, 2, 3));
  EXPECT_TRUE(copied->reverseDirection);
  // Each has its own listener (made at its own load), not two.
  EXPECT_EQ(copied->OnGestureStartEvent.HandlerCount(), 1u);
  EXPECT_EQ(log->OnGestureStartEvent.HandlerCount(), 1u);
}

// ---- Touch ---------------------------------------------------------------------------------

class TouchTest : public IndicatorBaseTest {
 protected:
  // Set before the first press, so the inherited tests' swipe rules do not apply: a touch needs no
  // travel, and its length carries the seconds held in y and 0 in x.
  TouchTest() { log->gestureType = GestureType::Touch; }
};

TEST_F(TouchTest, APressInTheTopFifthNeverStartsAndOneAtItsEdgeDoes) {
  Press({0.5f, 0.85f});
  // Longer than a touch's one-second limit, so neither a late start nor a timed end can slip
  // through unseen.
  Hold(80);
  Release();
  EXPECT_TRUE(log->notices.empty());

  // The edge itself belongs to the allowed area: 0.85 is refused, 0.8 is accepted.
  Press({0.5f, 0.8f});
  EXPECT_EQ(log->Kinds(), Strings{"start"}) << "at once, in the frame it went down";
  Release();
  EXPECT_EQ(log->Kinds(), Strings({"start", "end"}));
}

TEST_F(TouchTest, ReleasingEarlyEndsWithTheSecondsHeld) {
  Press({0.3f, 0.2f});
  Hold(29);  // 30 frames down
  Release();
  ASSERT_EQ(log->notices.back().kind, "end");
  // The press frame and 29 held ones make 30 frames, and 30 / 60 = 0.5 s.
  EXPECT_NEAR(log->notices.back().Length().y, 0.5f, 1e-4f);
  EXPECT_EQ(log->notices.back().Length().x, 0);
  EXPECT_EQ(log->notices.size(), 31u) << "start, 29 gesturing reports, end";
}

TEST_F(TouchTest, HoldingPastASecondEndsByItselfAndTheLaterReleaseReportsNothing) {
  Press({0.5f, 0.5f});
  const int64_t pressed = Frame();
  ASSERT_TRUE(runner.RunUntil(
      [this] { return !log->notices.empty() && log->notices.back().kind == "end"; }, 2.0));
  const Notice end = log->notices.back();
  EXPECT_GE(end.Length().y, 1.0f);
  EXPECT_LT(end.Length().y, 1.0f + 2.5f / 60) << "ends within a couple of frames of the second";
  EXPECT_LE(end.frame - pressed, 61);
  EXPECT_EQ(log->IsGestureStarted(), IndicatorBase::kClear);

  // The pointer is still down after the timed end. Neither the further holding nor the release may
  // start or end anything, so the last notice keeps its frame.
  Hold(30);
  Release();
  Hold(2);
  EXPECT_EQ(log->notices.back().frame, end.frame) << "nothing after the timed end";
  Press({0.5f, 0.5f});
  EXPECT_EQ(log->notices.back().kind, "start") << "a new press starts afresh";
}

// ---- Presses the UI takes ------------------------------------------------------------------

class UiPressTest : public IndicatorBaseTest {
 protected:
  UiPressTest() {
    // A button in the lower half of the screen: viewport x 0.4 … 0.6, y 0.2 … 0.3.
    platform::GameObject& button = engine.CreateObject("Button", canvas);
    // A canvas unit is a pixel on the 1080 × 1920 screen: 216 / 1080 = 0.2 of the width and 192 /
    // 1920 = 0.1 of the height, centred on (0.5, 0.25).
    button.AddComponent<platform::RectTransform>().Place({0.5f, 0.25f}, {216, 192});
    button.AddComponent<platform::Image>();
    _click = button.AddComponent<platform::Button>().onClick.Observe([this] { ++clicks; });
  }
  int clicks = 0;

 private:
  platform::Subscription _click;
};

TEST_F(UiPressTest, APressOnAButtonNeverBecomesAGestureHoweverFarItIsDragged) {
  // The drag ends at y 0.65, far off the button and well past the swipe threshold. What counts is
  // where the press went down.
  SwipeBy({0.5f, 0.25f}, {0, 0.4f}, 5);
  Hold(2);
  Release();
  EXPECT_TRUE(log->notices.empty());

  // A tap: the button acts, the indicator does not.
  Press({0.5f, 0.25f});
  Release();
  // One click in total: the tap's. The long drag, released away from the button, added none.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log->notices.empty());
}

TEST_F(UiPressTest, APressTheUiTakesForgetsAnEarlierPressThatNeverStarted) {
  Press({0.5f, 0.6f});  // off the button, released without moving: still "pressed"
  Release();
  // A release without a started gesture leaves the pre-start flag set. The next press has to clear
  // it when the UI takes that press, or the old starting point would live on.
  ASSERT_EQ(log->IsGesturePreStarted(), IndicatorBase::kSet);
  SwipeBy({0.5f, 0.25f}, {0, 0.3f}, 3);
  Release();
  EXPECT_TRUE(log->notices.empty()) << "the drag is not measured from the old press";
  EXPECT_EQ(log->IsGesturePreStarted(), IndicatorBase::kClear);

  // Off the button again, a swipe is a swipe.
  SwipeBy({0.5f, 0.5f}, {0, 0.1f}, 2);
  Release();
  EXPECT_EQ(log->Kinds(), Strings({"start", "gesturing", "end"}));
}

}  // namespace
}  // namespace hoopcraft::testing
