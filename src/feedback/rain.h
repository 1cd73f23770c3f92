#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft::platform {
class AudioSource;
class ParticleSystem;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// Rain on some levels: when first loaded, and each time `currentLevel` changes, a fresh draw
// from 1 to 9 decides; 7, 8 or 9 (one chance in three) start the rain particles and the rain
// sound, anything lower stops both. The draw takes no account of the level. The particles are
// on this object; the sound, an audio source on this object, may be left out. While
// `isReducedMotion` (optional) is on, a third of the drops fall.
class Rain : public platform::ComponentOf<Rain> {
 public:
  static constexpr int kLowestDraw = 1;
  static constexpr int kHighestDraw = 9;
  static constexpr int kLowestRainyDraw = 7;

  static constexpr float kReducedShare = 1.0f / 3;

  platform::Variable<int32_t>* currentLevel = nullptr;
  platform::Variable<bool>* isReducedMotion = nullptr;

  // A missing particle system on the object is a set-up error (std::logic_error).
  void OnLoad() override;

  void HandleCurrentLevelChanged(int32_t level);
  void HandleReducedMotionChanged(bool reduced);

 private:
  platform::ParticleSystem* _particle = nullptr;
  platform::AudioSource* _audioSource = nullptr;
};

}  // namespace hoopcraft
