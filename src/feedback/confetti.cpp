/*
 * Watches the game state while active and fires sound and paper together on a win, ignoring the
 * other states.
 */
#include "feedback/confetti.h"

#include <stdexcept>

#include "core/constants/game_state.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

void Confetti::OnActivate() {
  _soundEffect = Owner().GetComponent<platform::AudioSource>();
  _particle = Owner().GetComponent<platform::ParticleSystem>();
  if (_soundEffect == nullptr || _particle == nullptr) {
    throw std::logic_error("Confetti on '" + Owner().Path() +
                           "' needs an audio source and a particle system on its object");
  }
  // The subscription ends with the activation, so activating again does not leave two handlers
  // firing.
  UntilDeactivated(
      gameState->Observe([this](const std::string& state) { HandleGameStateChanged(state); }));
}

void Confetti::HandleGameStateChanged(const std::string& state) {
  if (state != Constants::GameState::GameComplete) return;
  _soundEffect->Stop();
  _soundEffect->Play();
  _particle->Stop();
  // Read at each win, so a changed setting counts from the next burst. The scale is set back to 1
  // as well, since an earlier win may have left it at 0.25.
  const bool reduced = isReducedMotion != nullptr && isReducedMotion->Value();
  _particle->SetEmissionScale(reduced ? kReducedShare : 1.0f);
  _particle->Play();
}

}  // namespace hoopcraft
