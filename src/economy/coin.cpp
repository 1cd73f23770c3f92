#include "economy/coin.h"

#include "economy/effect_length.h"
#include "platform/app/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"

namespace hoopcraft {

void Coin::OnStart() {
  CacheParts();
}

void Coin::CacheParts() {
  if (_cached) return;
  _cached = true;
  _transform = &Owner().GetTransform();
  _particleSystem = Owner().ChildCount() > 0
                        ? Owner().Child(0).GetComponent<platform::ParticleSystem>()
                        : nullptr;
  _renderer = Owner().GetComponent<platform::MeshRenderer>();
  _sphereCollider = Owner().GetComponent<platform::SphereCollider>();
}

void Coin::OnTriggerEnter(platform::GameObject& /*other*/) {
  if (_taken) return;
  // A coin made during this frame's contacts can be entered before its first frame.
  CacheParts();
  _taken = true;
  // Off at once: a second ball in the same frame must not take it again.
  if (_sphereCollider != nullptr) _sphereCollider->SetEnabled(false);
  if (_particleSystem == nullptr) {
    GetEngine().Destroy(Owner());
    return;
  }
  _particleSystem->Play();
  if (_renderer != nullptr) _renderer->enabled = false;
  _removalSubscriber = GetEngine().Timers().After(EffectLength(*_particleSystem),
                                                  [this] { GetEngine().Destroy(Owner()); });
}

}  // namespace hoopcraft
