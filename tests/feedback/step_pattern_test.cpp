/*
 * Checks how StepPattern reads music written as text: note names become hertz, a melody line
 * becomes notes with a start step and a length, and a drum line becomes the step numbers of one
 * letter.
 */
#include "feedback/step_pattern.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace hoopcraft {
namespace {

using ::testing::ElementsAre;

// A4 is 440 Hz and each semitone multiplies by the twelfth root of 2: C4, nine semitones lower, is
// 440 × 2^(−9/12) ≈ 261.63.
TEST(StepPatternTest, NoteNamesGiveEqualTemperedFrequencies) {
  const struct {
    const char* name;
    float hz;
  } cases[] = {{"A4", 440},      {"A5", 880},     {"C4", 261.63f},  {"C#4", 277.18f},
               {"Db4", 277.18f}, {"B3", 246.94f}, {"E6", 1318.51f}, {"A0", 27.5f}};
  for (const auto& each : cases) {
    EXPECT_NEAR(StepPattern::Frequency(each.name), each.hz, 0.01f) << each.name;
  }
  for (const char* bad : {"H4", "A", "A9", "C##4", "a4", "E-5"}) {
    EXPECT_THROW(StepPattern::Frequency(bad), std::logic_error) << bad;
  }
}

TEST(StepPatternTest, NotesHoldThroughDashesAndRestOnDots) {
  // Counted without the bar, the steps run 0 to 7. E5 takes 0 and 1, G5 takes 2, the dot rests at
  // 3, the dash at 4 extends nothing, and A5 takes 5 to 7.
  const auto notes = StepPattern::Notes("E5 - G5 . | - A5 - -");
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].step, 0);
  EXPECT_EQ(notes[0].steps, 2);
  EXPECT_EQ(notes[1].step, 2);
  EXPECT_EQ(notes[1].steps, 1) << "a hold after a rest holds nothing";
  EXPECT_EQ(notes[2].step, 5) << "the bar line is no step";
  EXPECT_EQ(notes[2].steps, 3);
  EXPECT_NEAR(notes[2].frequency, 880, 0.01f);
  EXPECT_THROW(StepPattern::Notes("E5 x"), std::logic_error);
}

TEST(StepPatternTest, HitsAreTheStepsOfOneDrum) {
  // The first bar fills steps 0 to 7; spaces and the bar line add none, so the second bar's kicks
  // fall on 8 and 11.
  EXPECT_THAT(StepPattern::Hits("k.h.s.h. | k.hk", 'k'), ElementsAre(0, 8, 11));
  EXPECT_THAT(StepPattern::Hits("k.h.s.h. | k.hk", 's'), ElementsAre(4));
}

}  // namespace
}  // namespace hoopcraft
