/*
 * Finds the particle system once at the start, then replays it from the channel's handler until
 * the component is destroyed.
 */
#include "feedback/circle_effect.h"

#include <stdexcept>

#include "platform/particles/particle_system.h"

namespace hoopcraft {

void CircleEffect::OnStart() {
  platform::GameObject* circle = Owner().FindChild("Default");
  _particleSystemDefault =
      circle != nullptr ? circle->GetComponent<platform::ParticleSystem>() : nullptr;
  if (_particleSystemDefault == nullptr) {
    throw std::logic_error("CircleEffect on '" + Owner().Path() +
                           "' needs a child \"Default\" with a particle system");
  }
  // Registered only after the check, so the handler never runs without a particle system.
  onLateScoredTheShoot->Register(this, &CircleEffect::HandleOnLateScoredTheShoot);
}

void CircleEffect::OnDestroy() {
  // Must name the same object and method as the registration.
  onLateScoredTheShoot->Unregister(this, &CircleEffect::HandleOnLateScoredTheShoot);
}

void CircleEffect::HandleOnLateScoredTheShoot(platform::GameObject* /*ball*/) {
  _particleSystemDefault->Play();
}

}  // namespace hoopcraft
