/*
 * Checks how PowerBar turns a gesture into a strength and what its display does meanwhile. A
 * gesture's length is scaled, rounded and, for swipes, clamped, then raised on the gesturing and
 * end channels and shown as the fill. Swipes also end at a time limit. The rest covers the marker
 * for the required strength and the fades that follow the ball and throw events. Limits are
 * checked in frames, 60 to the second.
 */
#include "input/power_bar.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "input/power_bar_fixture.h"

namespace hoopcraft::testing {
namespace {

using Abstracts::GestureType;
using platform::GameObject;

using PowerBarTest = PowerBarFixture;

TEST_F(PowerBarTest, ASwipeBecomesAWholeNumberStrengthKeptWithinMaxStrength) {
  struct Case {
    const char* what;
    int32_t maxStrength;
    glm::vec2 offset;
    glm::vec2 strength;
    float fill;
  };
  // The scale is 300 across and 400 up: a tenth each way gives (30, 40), a quarter up gives 100.
  // The fill is out of 100, not of maxStrength, so a ceiling of 80 leaves it at 0.8.
  const Case cases[] = {
      {"a quarter of the height", 100, {0, 0.25f}, {0, 100}, 1},
      {"twice that: clamped", 100, {0, 0.5f}, {0, 100}, 1},
      {"a tenth up and right", 100, {0.1f, 0.1f}, {30, 40}, 0.4f},
      {"a tenth left, a twentieth up", 100, {-0.1f, 0.05f}, {-30, 20}, 0.2f},
      {"a lower ceiling", 80, {0, 0.25f}, {0, 80}, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bar->maxStrength = c.maxStrength;
    EXPECT_EQ(Swipe(c.offset), c.strength);
    EXPECT_NEAR(lastFill, c.fill, 1e-5f);
    EXPECT_EQ(reports.back(), c.strength);
  }
}

TEST_F(PowerBarTest, StrengthsRoundHalfToEven) {
  bar->sensitivityVector = {1, 4};
  engine.AwakenNewObjects();
  struct Case {
    glm::vec2 length;
    glm::vec2 strength;
  };
  // Strength is length × 100 × sensitivity, so 0.03125 × 100 × 4 = 12.5. Ties go to the even
  // neighbour: 12.5 to 12, 37.5 to 38, −12.5 to −12.
  const Case cases[] = {
      {{0, 0.03125f}, {0, 12}},      // 12.5
      {{0, 0.09375f}, {0, 38}},      // 37.5
      {{0, 0.03375f}, {0, 14}},      // 13.5 as near as a float gets
      {{-0.125f, 0.1f}, {-12, 40}},  // −12.5
      {{0.375f, 0.1f}, {38, 40}},    // 37.5
  };
  for (const Case& c : cases) {
    // Called directly, so the lengths arrive exactly as written. Going through the pointer would
    // add float error and could push a tie off the half.
    bar->HandleOnGesturingEvent(glm::vec3(0), glm::vec3(c.length, 0));
    EXPECT_EQ(bar->IndicatorValue(), c.strength) << c.length.x << ", " << c.length.y;
  }
}

TEST_F(PowerBarTest, AHeldSwipeEndsAtTheTimeLimitWithItsLastStrength) {
  Press({0.5f, 0.2f});
  MoveTo({0.5f, 0.3f});  // starts here: strength 40
  const int64_t started = Frame();
  MoveTo({0.5f, 0.35f});
  ASSERT_TRUE(runner.RunUntil([this] { return !ends.empty(); }, 1.0));
  // 0.6 × 60 = 36 frames, counted from the start of the gesture and not from the press. The
  // strength is the latest one, 0.15 × 400 = 60.
  EXPECT_EQ(Frame() - started, 36) << "0.6 s after the start";
  EXPECT_EQ(ends, std::vector<glm::vec2>({{0, 60}}));
  Hold(10);
  Release();
  Hold(2);
  EXPECT_EQ(ends.size(), 1u) << "the release after a timed end reports nothing";
}

TEST_F(PowerBarTest, TheLongerSwipeAssistDoublesTheLimitWhileItIsOn) {
  auto& assist = Var<bool>("isLongSwipe");
  bar->isLongSwipe = &assist;
  bar->longGestureTimeLimit = 1.2f;
  const struct {
    bool on;
    // 1.2 s is 72 frames and 0.6 s is 36. The third case switches the assist back on, showing that
    // each gesture follows its current value.
    int64_t frames;
  } cases[] = {{true, 72}, {false, 36}, {true, 72}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    assist.SetValue(c.on);
    // Without this the wait below would be over at once, on the end of the case before.
    ends.clear();
    Press({0.5f, 0.2f});
    MoveTo({0.5f, 0.3f});
    const int64_t started = Frame();
    MoveTo({0.5f, 0.35f});
    ASSERT_TRUE(runner.RunUntil([this] { return !ends.empty(); }, 2.0));
    EXPECT_EQ(Frame() - started, c.frames);
    EXPECT_EQ(ends, std::vector<glm::vec2>({{0, 60}})) << "the same strength either way";
    Release();
    Hold(2);
  }
}

TEST_F(PowerBarTest, EverySwipeHasItsOwnFullTimeLimit) {
  // A short first swipe; the second starts while the first one's limit would still be due.
  Swipe({0, 0.1f});
  ASSERT_EQ(ends.size(), 1u);
  // The second swipe starts 14 frames after the first did. A limit left over from the first would
  // therefore end it after 22 frames instead of 36.
  Hold(10);
  Press({0.5f, 0.2f});
  MoveTo({0.5f, 0.3f});
  const int64_t started = Frame();
  ASSERT_TRUE(runner.RunUntil([this] { return ends.size() == 2; }, 1.0));
  EXPECT_EQ(Frame() - started, 36);
}

TEST_F(PowerBarTest, WithoutATimeLimitASwipeLastsUntilReleased) {
  bar->gestureTimeLimit = 0;
  Press({0.5f, 0.2f});
  MoveTo({0.5f, 0.3f});
  // Two seconds, more than three times the usual limit: 0 means no limit, not an immediate end.
  Hold(120);
  EXPECT_TRUE(ends.empty());
  Release();
  EXPECT_EQ(ends, std::vector<glm::vec2>({{0, 40}}));
}

TEST_F(PowerBarTest, ATouchIsNeitherTimeLimitedNorClamped) {
  bar->gestureType = GestureType::Touch;
  Press({0.5f, 0.3f});
  Hold(47);  // 0.8 s down: past the swipe's limit, and above 100
  EXPECT_TRUE(ends.empty());
  // The press and 47 held frames make 48, of which the report knows 47: 47 / 60 × 200 ≈ 157.
  EXPECT_NEAR(reports.back().y, 157, 1) << "2 × 0.8 s less the frame reports lag";
  EXPECT_EQ(fill->FillAmount(), 1) << "the fill stops at full";
  ASSERT_TRUE(runner.RunUntil([this] { return !ends.empty(); }, 1.0));
  // A touch lasts at least a second before it ends itself, and 1 × 200 = 200, well above the
  // ceiling a swipe would be held to.
  EXPECT_GE(ends.back().y, 200) << "ended by the touch's own second";
  EXPECT_EQ(ends.back().x, 0);
}

TEST_F(PowerBarTest, AnEndWithNoReportBeforeItCarriesThePreviousGesturesStrength) {
  Press({0.5f, 0.2f});
  MoveTo({0.5f, 0.3f});
  Release();  // right after the start
  EXPECT_EQ(ends, std::vector<glm::vec2>({{0, 0}})) << "zero before any gesture";
  Hold(1);
  Swipe({0.05f, 0.2f});
  Hold(1);
  Press({0.5f, 0.2f});
  MoveTo({0.5f, 0.3f});
  Release();
  // The second swipe gives 0.05 × 300 = 15 and 0.2 × 400 = 80. The third travels 0.1, which would
  // be 40, but is released before any report, so its end repeats (15, 80).
  EXPECT_EQ(ends, std::vector<glm::vec2>({{0, 0}, {15, 80}, {15, 80}}));
}

TEST_F(PowerBarTest, AnEmptyEndChannelDropsTheEnd) {
  // The end channel may be null: the end is then dropped, while the strength 0.2 × 400 = 80 still
  // goes out as a report.
  bar->onGestureEnd = nullptr;
  Swipe({0, 0.2f});
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(reports.back(), glm::vec2(0, 80)) << "the rest goes on";
}

TEST_F(PowerBarTest, TheFillStartsEmptyForEachGestureAndEachBall) {
  engine.AwakenNewObjects();
  EXPECT_EQ(fill->FillAmount(), 0) << "emptied on activation";
  Swipe({0, 0.2f});
  EXPECT_NEAR(fill->FillAmount(), 0.8f, 1e-5f) << "a release leaves the fill";
  Press({0.5f, 0.2f});
  MoveTo({0.5f, 0.3f});
  EXPECT_EQ(fill->FillAmount(), 0) << "emptied at the start";
  Release();
  // Filled by hand, so that the new ball has something to empty.
  fill->SetFillAmount(0.5f);
  Channel<GameObject*>("onBallCreated").Raise(nullptr);
  EXPECT_EQ(fill->FillAmount(), 0);
}

TEST_F(PowerBarTest, TheMarkerStandsAtTheRequiredStrengthsLevel) {
  auto& required = Var<float>("requiredShootingPercentage");
  required.SetValue(25);
  engine.AwakenNewObjects();
  EXPECT_FLOAT_EQ(bar->LimitItemMaxY(), 400);
  // The marker's height is the requirement as a percentage of 400: 25 gives 100, 89.5 gives 358,
  // and 120 gives 480.
  EXPECT_EQ(limit->anchoredPosition, glm::vec2(0, 100)) << "placed on activation";
  required.SetValue(89.5f);
  EXPECT_FLOAT_EQ(limit->anchoredPosition.y, 358);
  required.SetValue(120);
  EXPECT_FLOAT_EQ(limit->anchoredPosition.y, 480) << "not clamped: beyond the top";

  barObject->SetActive(false);
  // Changes made while the bar is inactive are missed, so activation has to read the variable
  // again: 50 gives 200.
  required.SetValue(50);
  EXPECT_FLOAT_EQ(limit->anchoredPosition.y, 480) << "not followed while inactive";
  barObject->SetActive(true);
  EXPECT_FLOAT_EQ(limit->anchoredPosition.y, 200) << "caught up on activation";
}

TEST_F(PowerBarTest, ItFadesInForEachBallAndOutAfterEachThrow) {
  struct Case {
    float hideAfterShootInSeconds;
    int framesAtFull;  // frames after the throw with the alpha still 1
    int framesToGone;  // frames after the throw until it is 0
  };
  // 0.3 s is 18 frames of waiting, and the 0.2 s fade adds 12, so the bar is gone after 30. With
  // no delay the fade begins at once and takes just the 12.
  for (const Case& c : {Case{0.3f, 18, 30}, Case{0, 0, 12}}) {
    SCOPED_TRACE(c.hideAfterShootInSeconds);
    bar->hideAfterShootInSeconds = c.hideAfterShootInSeconds;
    engine.AwakenNewObjects();
    Channel<GameObject*>("onBallCreated").Raise(nullptr);
    Hold(6);
    EXPECT_GT(group->alpha, 0);
    EXPECT_LT(group->alpha, 1);
    Hold(6);
    EXPECT_EQ(group->alpha, 1) << "in over 0.2 s";

    Channel<GameObject*>("onShoot").Raise(nullptr);
    Hold(c.framesAtFull);
    EXPECT_EQ(group->alpha, 1);
    // Stops one frame before the end, where some alpha must be left; the next single frame has to
    // bring it to 0.
    Hold(c.framesToGone - c.framesAtFull - 1);
    EXPECT_GT(group->alpha, 0);
    Hold(1);
    EXPECT_EQ(group->alpha, 0);
  }
}

TEST_F(PowerBarTest, ANewBallOrSwitchingOffCancelsAFadeOutStillDue) {
  engine.AwakenNewObjects();
  group->alpha = 1;
  Channel<GameObject*>("onShoot").Raise(nullptr);
  Hold(5);
  // The throw's fade-out is still waiting at this point. If the new ball did not cancel it, it
  // would run during the 60 frames below and hide the bar.
  Channel<GameObject*>("onBallCreated").Raise(nullptr);
  Hold(60);
  EXPECT_EQ(group->alpha, 1) << "the bar stays up for the ball that waits";

  Channel<GameObject*>("onShoot").Raise(nullptr);
  Hold(5);
  // Deactivating must drop the waiting fade-out too, or it would hide the bar after it is switched
  // on again.
  barObject->SetActive(false);
  Hold(60);
  barObject->SetActive(true);
  EXPECT_EQ(group->alpha, 1);
}

TEST_F(PowerBarTest, AMissingPartIsASetupErrorAtLoad) {
  // Removed before anything is woken, because the bar looks for its parts when it loads and
  // reports a missing one with a logic_error.
  engine.DestroyNow(*barObject->FindChild("limit"));
  EXPECT_THROW(engine.AwakenNewObjects(), std::logic_error);
}

}  // namespace
}  // namespace hoopcraft::testing
