#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"

namespace hoopcraft::platform {
class ParticleSystem;
}

namespace hoopcraft {

// Blows the hoop apart for a moment when the bomb on the court explodes: 0.3 s after each
// explosion the visible hoop (the child "Model") goes and the "Explode" effect (the first
// particle system in or under the child "Explode") plays; 1.5 s later the hoop is back. A
// second explosion in that time runs its own chain beside the first. The chains end when the
// component becomes inactive, and the hoop is then made whole, so that it is never found
// missing when its court comes back.
class Hoop : public platform::ComponentOf<Hoop> {
 public:
  static constexpr double kExplodeAfter = 0.3;
  static constexpr double kHiddenFor = 1.5;

  platform::EventChannel<platform::GameObject*>* onBombExploded = nullptr;

  // A missing child is a set-up error (std::logic_error).
  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;

  void HandleOnBombExploded(platform::GameObject* bomb);

 private:
  void Explode();

  platform::ParticleSystem* _explodeEffect = nullptr;
  platform::GameObject* _model = nullptr;
};

}  // namespace hoopcraft
