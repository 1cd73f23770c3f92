#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft::platform {
class AudioSource;
class ParticleSystem;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// Cheers a level won: each time `gameState` becomes "GameComplete" while it is active, it
// restarts its cheer (the audio source on its object) and its confetti (the particle system on
// its object, with those under it). A second win while the first's confetti still flies fires
// again beside it. While `isReducedMotion` (optional) is on, a quarter of the paper flies.
class Confetti : public platform::ComponentOf<Confetti> {
 public:
  static constexpr float kReducedShare = 0.25f;

  platform::Variable<std::string>* gameState = nullptr;
  platform::Variable<bool>* isReducedMotion = nullptr;

  // A missing audio source or particle system on the object is a set-up error
  // (std::logic_error).
  void OnActivate() override;

  void HandleGameStateChanged(const std::string& state);

 private:
  platform::AudioSource* _soundEffect = nullptr;
  platform::ParticleSystem* _particle = nullptr;
};

}  // namespace hoopcraft
