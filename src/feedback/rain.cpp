/*
 * Draws at random whether it rains, once at load and again at each level change, and drives the
 * particles and sound together from that result. Reduced motion is separate: it scales the
 * emission and leaves the draw alone.
 */
#include "feedback/rain.h"

#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"

namespace hoopcraft {

void Rain::OnLoad() {
  _particle = Owner().GetComponent<platform::ParticleSystem>();
  _audioSource = Owner().GetComponent<platform::AudioSource>();
  if (_particle == nullptr) {
    throw std::logic_error("Rain on '" + Owner().Path() +
                           "' finds no particle system on its object");
  }
  // Starts from an empty, stopped system, so a dry first draw shows no drops.
  _particle->Clear();
  _particle->Stop();
  HandleCurrentLevelChanged(currentLevel->Value());
  UntilDestroyed(
      currentLevel->Observe([this](int32_t level) { HandleCurrentLevelChanged(level); }));
  // Leaves early without the optional variable, so steps that must always run belong above this
  // line.
  if (isReducedMotion == nullptr) return;
  HandleReducedMotionChanged(isReducedMotion->Value());
  UntilDestroyed(
      isReducedMotion->Observe([this](bool reduced) { HandleReducedMotionChanged(reduced); }));
}

void Rain::HandleReducedMotionChanged(bool reduced) {
  _particle->SetEmissionScale(reduced ? kReducedShare : 1.0f);
}

void Rain::HandleCurrentLevelChanged(int32_t /*level*/) {
  // Both ends count: 6 stays dry, 7 rains.
  const int draw = GetEngine().Rng().RangeInclusive(kLowestDraw, kHighestDraw);
  if (draw < kLowestRainyDraw) {
    _particle->Stop();
    if (_audioSource != nullptr) _audioSource->Stop();
  } else {
    _particle->Play();
    if (_audioSource != nullptr) _audioSource->Play();
  }
}

}  // namespace hoopcraft
