#include "platform/app/refresh_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace hoopcraft::platform {
namespace {

// Frames run in `seconds` of refreshes at `hz`, with each refresh `jitterMs` early or late in
// turn.
int FramesRun(double hz, int target, double seconds = 10, double jitterMs = 0) {
  RefreshPacer pacer;
  int frames = 0;
  const int refreshes = static_cast<int>(std::lround(hz * seconds));
  for (int i = 0; i < refreshes; ++i) {
    const double jitter = i % 2 == 0 ? jitterMs : -jitterMs;
    if (pacer.Due(1000.0 + i * 1000.0 / hz + jitter, target)) ++frames;
  }
  return frames;
}

struct PacingCase {
  double hz;
  int target;
  double jitterMs;
  int framesIn10s;
};

void PrintTo(const PacingCase& each, std::ostream* out) {
  *out << each.hz << " Hz, target " << each.target << ", jitter " << each.jitterMs << " ms";
}

class RefreshPacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(RefreshPacerTest, FramesComeAtTheTargetOrEveryRefreshWhicheverIsFewer) {
  const PacingCase& each = GetParam();
  EXPECT_NEAR(FramesRun(each.hz, each.target, 10, each.jitterMs), each.framesIn10s, 1)
      << each.hz << " Hz at a target of " << each.target;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, RefreshPacerTest,
    ::testing::Values(PacingCase{60, 60, 0, 600},     // every refresh
                      PacingCase{60, 60, 2, 600},     // a jittery display loses none
                      PacingCase{59.9, 60, 0, 599},   // a slightly slow one neither
                      PacingCase{120, 60, 0, 600},    // every other refresh
                      PacingCase{120, 60, 1.5, 600},  // even with jitter
                      PacingCase{144, 60, 0, 600},    // no multiple: 60 on average
                      PacingCase{90, 60, 0, 600},     // two refreshes of three
                      PacingCase{30, 60, 0, 300},     // a slow display: every refresh
                      PacingCase{120, 30, 0, 300},    // a lower target
                      PacingCase{120, 0, 0, 1200}));  // no target: every refresh

TEST(RefreshPacerStallTest, AFrameAfterAStallRunsAtOnceAndThePaceStartsAgainWithoutABurst) {
  RefreshPacer pacer;
  EXPECT_TRUE(pacer.Due(0, 60));
  EXPECT_FALSE(pacer.Due(8.3, 60));
  EXPECT_TRUE(pacer.Due(16.7, 60));
  // A hidden page: no refreshes for five seconds.
  EXPECT_TRUE(pacer.Due(5000, 60));
  EXPECT_FALSE(pacer.Due(5008.3, 60)) << "no frames owed for the time away";
  EXPECT_TRUE(pacer.Due(5016.7, 60));
}

}  // namespace
}  // namespace hoopcraft::platform
