/*
 * Checks planned swipes by playing them back: a strength is turned into a swipe for the bar's
 * current settings, its steps are fed to a scripted pointer one per frame, and the strength the
 * bar announces at the end is compared with the one asked for. Planning reads the bar, so screen
 * and tuning must be set before For is called. Strengths that no swipe can produce must be refused
 * with a message that gives the reason.
 */
#include "input/strength_swipe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "input/power_bar_fixture.h"

namespace hoopcraft::testing {
namespace {

using Helpers::StrengthSwipe;

class StrengthSwipeTest : public PowerBarFixture {
 protected:
  // Runs after the base fixture's constructor, so what that one created is awake before a test
  // plays its first step.
  StrengthSwipeTest() { engine.AwakenNewObjects(); }

  // Plays the plan through the scripted pointer, a step a frame; the strength that ended it.
  std::optional<glm::vec2> Play(const StrengthSwipe& swipe) {
    // The ends pile up over a whole test, so the swipe is judged by how many it adds. Exactly one
    // is accepted: none or several give nullopt, which compares unequal to the strength expected.
    const size_t before = ends.size();
    for (const StrengthSwipe::Step& step : swipe.Steps()) {
      StrengthSwipe::Apply(*pointer, step);
      runner.Step();
    }
    Hold(2);
    if (ends.size() != before + 1) return std::nullopt;
    return ends.back();
  }
};

TEST_F(StrengthSwipeTest, ThePlannedSwipeEndsWithTheStrengthAskedFor) {
  // The second number is the strength along the swipe and runs up to 100 here. The first is
  // sideways and may be negative. Four entries lie below 16 and so need a turning point: 11, 5, 0
  // and 1.
  const glm::vec2 strengths[] = {{0, 100}, {0, 64}, {-12, 64},  {30, 40}, {45, 11},
                                 {0, 5},   {7, 0},  {-150, 90}, {0, 1}};
  struct Screen {
    glm::ivec2 pixels;
    bool reverseDirection;
  };
  for (const Screen& s : {Screen{{1080, 1920}, true}, Screen{{1280, 720}, true},
                          Screen{{1080, 1920}, false}, Screen{{600, 1000}, false}}) {
    SetScreen(s.pixels);
    bar->reverseDirection = s.reverseDirection;
    for (const glm::vec2 strength : strengths) {
      SCOPED_TRACE(std::to_string(s.pixels.x) + "x" + std::to_string(s.pixels.y) +
                   (s.reverseDirection ? " up, " : " down, ") + std::to_string(strength.x) + ", " +
                   std::to_string(strength.y));
      // The start leaves room in the direction of travel: near the bottom at 0.1 for a swipe up,
      // near the top at 0.9 for one down.
      const StrengthSwipe swipe =
          StrengthSwipe::For(*bar, strength, {{0.5f, s.reverseDirection ? 0.1f : 0.9f}});
      EXPECT_EQ(swipe.via.has_value(), strength.y < 16) << "only short swipes turn back";
      EXPECT_EQ(Play(swipe), strength);
    }
  }
}

TEST_F(StrengthSwipeTest, ItFollowsTheBarsTuningAndKeepsInsideItsTimeLimit) {
  bar->sensitivityVector = {1.5f, 2};
  bar->maxStrength = 120;
  bar->gestureTimeLimit = 0.4f;
  for (const glm::vec2 strength : {glm::vec2(-20, 120), glm::vec2(33, 57)}) {
    // All three durations lie below the 0.4 s limit set above. The shortest is a single frame at
    // 60 frames a second.
    for (const float duration : {1.0f / 60, 0.1f, 0.3f}) {
      const StrengthSwipe swipe = StrengthSwipe::For(*bar, strength, std::nullopt, duration);
      EXPECT_EQ(Play(swipe), strength) << duration;
    }
  }
  // A length is strength / 100 / sensitivity on each axis: 30 / 100 / 1.5 = 0.2 and 50 / 100 / 2 =
  // 0.25. The maximum of 120 does not enter into it.
  EXPECT_EQ(StrengthSwipe::LengthFor(*bar, {30, 50}), glm::vec2(0.2f, 0.25f));
}

TEST_F(StrengthSwipeTest, AStrengthTheBarCannotGiveIsRefusedSayingWhy) {
  struct Case {
    glm::vec2 strength;
    std::optional<glm::vec2> from;
    float duration;
    const char* says;
  };
  // "Off the screen" depends on the start as well as the strength. With the fixture's tuning 80
  // takes 0.2 of the height, so 100 takes 0.25, and from 0.9 it would end at 1.15.
  const Case cases[] = {
      {{0, 101}, std::nullopt, 0.15f, "outside the bar's 0 … 100"},
      {{0, -1}, std::nullopt, 0.15f, "outside the bar's 0 … 100"},
      {{200, 50}, std::nullopt, 0.15f, "off the screen"},
      {{0, 100}, glm::vec2(0.5f, 0.9f), 0.15f, "off the screen"},
      {{0, 50}, std::nullopt, 0.6f, "time limit"},
      {{0, 50}, std::nullopt, 0, "must be positive"},
  };
  for (const Case& c : cases) {
    try {
      StrengthSwipe::For(*bar, c.strength, c.from, c.duration);
      ADD_FAILURE() << "accepted " << c.says;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  bar->gestureType = Abstracts::GestureType::Touch;
  // The bar's gesture type is at fault here, not an argument. As std::invalid_argument derives
  // from std::logic_error, this check would accept either.
  EXPECT_THROW(StrengthSwipe::For(*bar, {0, 50}), std::logic_error);
}

TEST_F(StrengthSwipeTest, StepsPressMoveRestAndRelease) {
  const StrengthSwipe swipe = StrengthSwipe::For(*bar, {0, 80}, std::nullopt, 0.05f);
  const std::vector<StrengthSwipe::Step> steps = swipe.Steps();
  // At 60 frames a second 0.05 s is three moves. With the press, one hold and the release that
  // makes six steps, so steps[3] is the last move and stands at the end point.
  ASSERT_EQ(steps.size(), 6u);
  ASSERT_EQ(swipe.FrameCount(), 6);
  EXPECT_EQ(steps.front().action, StrengthSwipe::Action::Press);
  EXPECT_EQ(steps.front().viewport, glm::vec2(0.5f, 0.2f));
  EXPECT_EQ(steps[3].action, StrengthSwipe::Action::Move);
  EXPECT_NEAR(steps[3].viewport.y, 0.4f, 1e-6f);
  EXPECT_EQ(steps[4].action, StrengthSwipe::Action::Hold);
  EXPECT_EQ(steps.back().action, StrengthSwipe::Action::Release);
}

}  // namespace
}  // namespace hoopcraft::testing
