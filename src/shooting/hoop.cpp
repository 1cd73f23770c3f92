/*
 * Makes the hoop vanish for a while after a bomb explodes. The event starts a delay, Explode then
 * hides the model and plays the effect, and a second timer shows the model again.
 */
#include "shooting/hoop.h"

#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/particles/particle_system.h"

namespace hoopcraft {

void Hoop::OnLoad() {
  platform::GameObject* explode = Owner().FindChild("Explode");
  _explodeEffect = explode != nullptr
                       ? explode->GetComponentInChildren<platform::ParticleSystem>(true)
                       : nullptr;
  _model = Owner().FindChild("Model");
  // Failing at load lets the later methods use both pointers without checking them.
  if (_explodeEffect == nullptr || _model == nullptr) {
    throw std::logic_error(
        "Hoop on '" + Owner().Path() +
        "' needs a child \"Model\" and a child \"Explode\" with a particle system");
  }
}

void Hoop::OnActivate() {
  UntilDeactivated(
      onBombExploded->Observe([this](platform::GameObject* bomb) { HandleOnBombExploded(bomb); }));
}

void Hoop::OnDeactivate() {
  // Deactivation also cancels the timer that would show the model again, so a hoop switched off
  // while hidden would otherwise come back invisible.
  _model->SetActive(true);
}

void Hoop::HandleOnBombExploded(platform::GameObject* /*bomb*/) {
  UntilDeactivated(GetEngine().Timers().After(kExplodeAfter, [this] { Explode(); }));
}

void Hoop::Explode() {
  _model->SetActive(false);
  _explodeEffect->Play();
  UntilDeactivated(GetEngine().Timers().After(kHiddenFor, [this] { _model->SetActive(true); }));
}

}  // namespace hoopcraft
