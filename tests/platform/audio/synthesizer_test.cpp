/*
 * Renders short scores and judges the samples by measurement instead of comparing them with stored
 * audio. Rms gives the loudness of a stretch and ZeroCrossings its pitch, both over sample ranges
 * worked out from the score's times. Most scores are built from Tone, whose level is steady
 * between attack and release, so a range inside that part gives stable figures.
 */
#include "platform/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace hoopcraft::platform {
namespace {

// Sample indices below are seconds times this rate: 0.25 s is index 2000.
constexpr int kRate = 8000;

// Covers `from` up to but not including `to`. The range must not be empty, or 0 / 0 gives NaN.
double Rms(const std::vector<float>& samples, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Counts sign changes, two for each cycle of a plain tone. Zero counts as positive, so falling to
// exactly 0 and rising again is no crossing.
int ZeroCrossings(const std::vector<float>& samples, size_t from, size_t to) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  return crossings;
}

// With sustain at 1 the decay has nothing to lower, so the level holds from 0.01 s after the start
// until `length` is over; the 0.05 s release comes after that.
SynthVoice Tone(Waveform wave, float hz, double start, double length) {
  return {.wave = wave,
          .start = start,
          .length = length,
          .pitch = Glide::Constant(hz),
          .envelope = {.attack = 0.01f, .decay = 1, .sustain = 1, .release = 0.05f}};
}

TEST(SynthesizerTest, ATonePlaysItsPitchForItsTimeAndEndsInSilence) {
  const SynthScore score{
      .length = 1, .voices = {Tone(Waveform::Sine, 200, 0.25, 0.5)}, .sampleRate = kRate};
  const std::vector<float> samples = Synthesizer::Render(score);
  ASSERT_EQ(samples.size(), 8000u);
  EXPECT_EQ(Rms(samples, 0, 2000), 0) << "nothing before its start";
  // 200 cycles a second cross zero 400 times a second: 0.25 s of the held part → 100.
  EXPECT_NEAR(ZeroCrossings(samples, 2400, 4400), 100, 2);
  EXPECT_NEAR(*std::max_element(samples.begin(), samples.end()), 0.9f, 1e-6)
      << "the loudest sample is scaled to the peak";
  // The tone ends at 0.75 s, index 6000, and its release takes 400 samples more; one sample is
  // left as margin.
  EXPECT_EQ(Rms(samples, 6000 + 400 + 1, 8000), 0) << "silent once the release is over";
  // With no voices there is no peak to scale to, and the result must still be plain zeros.
  const SynthScore silent{.length = 0.5, .sampleRate = kRate};
  const std::vector<float> nothing = Synthesizer::Render(silent);
  EXPECT_TRUE(std::all_of(nothing.begin(), nothing.end(), [](float s) { return s == 0; }));
}

TEST(SynthesizerTest, AScoreMadeAtALowerRateIsBroughtToTheRateItIsPlayedAt) {
  const SynthScore score{
      .length = 1, .voices = {Tone(Waveform::Sine, 200, 0.25, 0.5)}, .sampleRate = kRate};
  ASSERT_EQ(Synthesizer::FrameCount(score, 2 * kRate), 16000u);
  const std::vector<float> samples = Synthesizer::Render(score, 2 * kRate);
  ASSERT_EQ(samples.size(), 16000u);
  // The range stops 100 frames short of the start at 4000 and allows a trace of sound, leaving
  // room for resampling to spread the onset.
  EXPECT_LT(Rms(samples, 0, 3900), 1e-3) << "still nothing before its start";
  EXPECT_NEAR(ZeroCrossings(samples, 4800, 8800), 100, 2) << "the same pitch, at the same time";
  EXPECT_NEAR(Rms(samples, 4800, 8800), Rms(Synthesizer::Render(score), 2400, 4400), 0.01);
  EXPECT_LT(Rms(samples, 13000, 16000), 1e-3);
  EXPECT_EQ(Synthesizer::Render(score, kRate), Synthesizer::Render(score)) << "at its own rate";
}

TEST(SynthesizerTest, ALoopsTailComesBackAtItsStartAndAClipsTailIsCut) {
  // The voice runs from 0.8 to 1.2 s in a one-second score, so 0.2 s, or 1600 samples, hangs over
  // the end. The range of 1500 checked below lies within that.
  SynthScore score{
      .length = 1, .voices = {Tone(Waveform::Triangle, 100, 0.8, 0.4)}, .sampleRate = kRate};
  const std::vector<float> cut = Synthesizer::Render(score);
  score.loop = true;
  const std::vector<float> looped = Synthesizer::Render(score);
  EXPECT_EQ(Rms(cut, 0, 1500), 0);
  EXPECT_GT(Rms(looped, 0, 1500), 0.3) << "0.8 + 0.4 s rings on at the loop's start";
  // The last sample is followed by the first when looping. A 100 Hz triangle with a peak of 0.9
  // moves about 0.045 a sample, so a larger jump would mean a broken seam.
  EXPECT_LE(std::fabs(looped.front() - looped.back()), 0.1f);
}

TEST(SynthesizerTest, FiltersKeepTheirBandAndAGlideMovesThePitch) {
  // A low tone then a high one through the same filter: the level of the second against the
  // first.
  auto highOverLow = [](FilterKind kind, float cutoff) {
    SynthScore score{.length = 1, .sampleRate = kRate};
    for (const auto& [hz, start] : {std::pair{100.0f, 0.0}, std::pair{2500.0f, 0.5}}) {
      SynthVoice voice = Tone(Waveform::Sine, hz, start, 0.45);
      voice.filter = {kind, Glide::Constant(cutoff), 0.707f};
      score.voices.push_back(voice);
    }
    const std::vector<float> samples = Synthesizer::Render(score);
    // Both ranges lie in the held parts of their tones. They come from one render, so scaling to
    // the peak cancels out in the ratio.
    return Rms(samples, 4400, 7600) / Rms(samples, 400, 3600);
  };
  EXPECT_NEAR(highOverLow(FilterKind::None, 0), 1, 0.05);
  EXPECT_LT(highOverLow(FilterKind::LowPass, 300), 0.1);
  EXPECT_GT(highOverLow(FilterKind::HighPass, 1500), 10);
  EXPECT_LT(highOverLow(FilterKind::BandPass, 100), 0.1);

  SynthVoice sweep = Tone(Waveform::Sine, 100, 0, 1);
  sweep.pitch = {100, 400};
  sweep.envelope.release = 0.001f;
  const std::vector<float> samples =
      Synthesizer::Render({.length = 1, .voices = {sweep}, .sampleRate = kRate});
  // The pitch rises from 100 to 400 Hz, so the last eighth of a second must cross zero more than
  // twice as often as the first.
  EXPECT_LT(ZeroCrossings(samples, 0, 1000) * 2, ZeroCrossings(samples, 7000, 8000));
}

TEST(SynthesizerTest, AnEchoRepeatsTheSoundAfterItsDelay) {
  SynthScore score{
      .length = 1, .voices = {Tone(Waveform::Square, 300, 0, 0.05)}, .sampleRate = kRate};
  const std::vector<float> dry = Synthesizer::Render(score);
  // The dry tone and its release are over by 0.1 s, so anything heard from index 4000, 0.5 s in,
  // is the echo.
  score.echo = {.delay = 0.5, .feedback = 0, .mix = 0.5f};
  const std::vector<float> wet = Synthesizer::Render(score);
  EXPECT_EQ(Rms(dry, 4000, 4400), 0);
  EXPECT_GT(Rms(wet, 4000, 4400), 0.1);
}

}  // namespace
}  // namespace hoopcraft::platform
