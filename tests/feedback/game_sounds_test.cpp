/*
 * Renders the score of each game sound and checks the samples for range, loudness, a smooth loop
 * and repeatability. A second test registers the sounds as assets and compares each clip's rate
 * and frame count with its score.
 */
#include "feedback/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synthesizer.h"
#include "platform/shared/asset_registry.h"

namespace hoopcraft {

// Names the clip in test listings.
void PrintTo(const GameSounds::Sound& sound, std::ostream* out) {
  *out << sound.name;
}

namespace {

using platform::Synthesizer;

// Gives the biggest jump between neighbouring samples, the yardstick for a loop's seam: 0, 0.3,
// 0.1 gives 0.3. Fewer than two samples give 0.
float LargestStep(const std::vector<float>& samples) {
  float largest = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  }
  return largest;
}

// Each clip once: they are the slow part of this suite.
class GameSoundsTest : public ::testing::TestWithParam<GameSounds::Sound> {};

TEST_P(GameSoundsTest, IsAudibleWithinRangeSeamlessWhenLoopedAndTheSameEachTime) {
  const GameSounds::Sound& sound = GetParam();
  const platform::SynthScore score = sound.score();
  const std::vector<float> samples = Synthesizer::Render(score);
  ASSERT_EQ(samples.size(), Synthesizer::FrameCount(score));
  // Asserted before the extremes and the end samples are read, since those need a vector that is
  // not empty.
  ASSERT_GT(samples.size(), 1000u);
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  EXPECT_GE(*low, -1.0f);
  EXPECT_LE(*high, 1.0f);
  // The peak may lie on either side of zero: a low of -0.8 with a high of 0.6 counts as 0.8.
  EXPECT_GT(std::max(-*low, *high), 0.5f) << "a clip is scaled to its peak";
  if (score.loop) {
    EXPECT_LE(std::fabs(samples.front() - samples.back()), LargestStep(samples))
        << "the loop's seam steps further than anything inside it";
  }
  // The score is made afresh here, so both the score function and the renderer must repeat
  // exactly.
  EXPECT_EQ(samples, Synthesizer::Render(sound.score()));
}

// The sound's name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryClip, GameSoundsTest, ::testing::ValuesIn(GameSounds::All()),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(GameSoundsRegistryTest, ClipsAreAssetsOfTheirScoresLengthMadeOnlyWhenAsked) {
  platform::AssetRegistry assets;
  GameSounds::Create(assets);
  const auto& music = assets.Get<platform::AudioClip>(GameSounds::Music);
  EXPECT_GE(music.Length(), 30.0);
  // All at the rate the sound device plays, whatever rate their scores are made at.
  constexpr int kRate = platform::AudioClip::kSampleRate;
  for (const GameSounds::Sound& sound : GameSounds::All()) {
    const auto& clip = assets.Get<platform::AudioClip>(sound.name);
    EXPECT_EQ(clip.SampleRate(), kRate) << sound.name;
    EXPECT_EQ(clip.FrameCount(), Synthesizer::FrameCount(sound.score(), kRate)) << sound.name;
  }
}

}  // namespace
}  // namespace hoopcraft
