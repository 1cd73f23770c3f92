#include "platform/audio/synthesizer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/biquad_filter.h"
#include "platform/audio/envelope_generator.h"
#include "platform/audio/modulator.h"
#include "platform/audio/oscillator.h"

namespace hoopcraft::platform {
namespace {

// Pitch, cutoff and level move at this many samples a step: smooth to the ear, and the
// filter is not retuned every sample.
constexpr long kControlBlock = 16;

float GlideAt(const Glide& glide, float t) {
  if (glide.from > 0 && glide.to > 0) return glide.from * std::pow(glide.to / glide.from, t);
  return glide.from + (glide.to - glide.from) * t;
}

// Where a voice's samples land in the clip, one after the other from its first: wrapped round
// the clip for a loop, dropped outside it otherwise.
class Placement {
 public:
  Placement(std::vector<float>& out, bool loop, long first)
      : _out(out), _size(static_cast<long>(out.size())), _loop(loop), _index(first) {
    if (_loop) {
      _index %= _size;
      if (_index < 0) _index += _size;
    }
  }

  void Add(float value) {
    if (_index >= 0 && _index < _size) _out[static_cast<size_t>(_index)] += value;
    if (++_index == _size && _loop) _index = 0;
  }

 private:
  std::vector<float>& _out;
  long _size;
  bool _loop;
  long _index;
};

void RenderVoice(const SynthVoice& voice, int sampleRate, bool loop, std::vector<float>& mix) {
  EnvelopeGenerator envelope(voice.envelope, voice.length, sampleRate);
  Oscillator source(voice.wave, voice.seed);
  BiquadFilter filter(voice.filter.kind);
  Modulator tremolo(voice.tremolo, voice.seed + 1);
  Modulator vibrato(voice.vibrato, voice.seed + 2);
  Modulator wobble(voice.wobble, voice.seed + 3);
  const float rate = static_cast<float>(sampleRate);
  const long sounding = envelope.SoundingSamples();
  long total = sounding;
  const long first = std::lround(voice.start * sampleRate);
  // What would fall past the end of a clip that does not loop is not worth making.
  if (!loop) total = std::min(total, static_cast<long>(mix.size()) - first);
  Placement placement(mix, loop, first);
  const double blockSeconds = static_cast<double>(kControlBlock) / sampleRate;
  float tunedCutoff = -1;
  float level = 0;
  bool firstBlock = true;
  for (long block = 0; block < total; block += kControlBlock) {
    const float t = static_cast<float>(block) / static_cast<float>(sounding);
    float pitch = GlideAt(voice.pitch, t);
    if (vibrato.IsOn()) pitch *= std::exp2(vibrato.Advance(blockSeconds) * vibrato.Depth() / 12);
    if (voice.filter.kind != FilterKind::None) {
      float cutoff = GlideAt(voice.filter.cutoff, t);
      if (wobble.IsOn()) cutoff *= std::exp2(wobble.Advance(blockSeconds) * wobble.Depth());
      if (cutoff != tunedCutoff) {
        filter.Tune(cutoff / rate, voice.filter.resonance);
        tunedCutoff = cutoff;
      }
    }
    // The tremolo dips the level by up to its depth; the level slides across the block.
    float target = voice.gain;
    if (tremolo.IsOn()) {
      target *= 1 - tremolo.Depth() * (0.5f + 0.5f * tremolo.Advance(blockSeconds));
    }
    if (firstBlock) level = target;
    firstBlock = false;
    const long end = std::min(total, block + kControlBlock);
    const float slope = (target - level) / static_cast<float>(end - block);
    const long count = end - block;
    float samples[kControlBlock];
    source.Fill(samples, count, pitch / rate);
    filter.Process(samples, count);
    for (long i = 0; i < count; ++i) {
      level += slope;
      placement.Add(samples[i] * envelope.Next() * level);
    }
  }
}

// A feedback delay over the mix. A loop's delay line is first run over the loop's end, so
// that the echoes of the end sound again at the start.
void ApplyEcho(const Echo& echo, bool loop, int sampleRate, std::vector<float>& mix) {
  const auto delay = static_cast<size_t>(std::lround(echo.delay * sampleRate));
  if (echo.mix <= 0 || delay == 0 || mix.empty()) return;
  std::vector<float> line(delay, 0.0f);
  size_t head = 0;
  auto step = [&](float input) {
    const float wet = line[head];
    line[head] = input + echo.feedback * wet;
    head = (head + 1) % delay;
    return wet;
  };
  if (loop) {
    const size_t warm = std::min(mix.size(), delay * 40);
    for (size_t i = mix.size() - warm; i < mix.size(); ++i) step(mix[i]);
  }
  for (float& sample : mix) sample += echo.mix * step(sample);
}

void ScaleToPeak(float peak, std::vector<float>& mix) {
  float loudest = 0;
  for (float sample : mix) loudest = std::max(loudest, std::fabs(sample));
  if (loudest <= 0) return;
  const float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
  for (float& sample : mix) sample = std::clamp(sample * scale, -1.0f, 1.0f);
}

}  // namespace

size_t Synthesizer::FrameCount(const SynthScore& score) {
  return static_cast<size_t>(std::max(0L, std::lround(score.length * score.sampleRate)));
}

std::vector<float> Synthesizer::Render(const SynthScore& score) {
  const int sampleRate = score.sampleRate;
  std::vector<float> mix(FrameCount(score), 0.0f);
  if (mix.empty()) return mix;
  for (const SynthVoice& voice : score.voices) RenderVoice(voice, sampleRate, score.loop, mix);
  ApplyEcho(score.echo, score.loop, sampleRate, mix);
  ScaleToPeak(score.peak, mix);
  return mix;
}

size_t Synthesizer::FrameCount(const SynthScore& score, int rate) {
  return static_cast<size_t>(std::max(0L, std::lround(score.length * rate)));
}

std::vector<float> Synthesizer::Render(const SynthScore& score, int rate) {
  std::vector<float> made = Render(score);
  if (rate == score.sampleRate) return made;
  std::vector<float> resampled(FrameCount(score, rate), 0.0f);
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_F32SYS, 1, score.sampleRate, AUDIO_F32SYS, 1, rate);
  if (stream == nullptr) return resampled;
  SDL_AudioStreamPut(stream, made.data(), static_cast<int>(made.size() * sizeof(float)));
  SDL_AudioStreamFlush(stream);
  // The resampler's count may come out a sample either side of the length's: the length holds.
  SDL_AudioStreamGet(stream, resampled.data(), static_cast<int>(resampled.size() * sizeof(float)));
  SDL_FreeAudioStream(stream);
  return resampled;
}

}  // namespace hoopcraft::platform
