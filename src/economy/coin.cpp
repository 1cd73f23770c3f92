#include "economy/coin.h"

#include "platform/app/engine.h"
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
  _renderer = Owner().GetComponent<platform::MeshRenderer>();
  _sphereCollider = Owner().GetComponent<platform::SphereCollider>();
}

void Coin::OnTriggerEnter(platform::GameObject& /*other*/) {
  if (_taken) return;
  // A coin made during this frame's contacts can be entered before its first frame.
  CacheParts();
  _taken = true;
  if (_renderer != nullptr) _renderer->enabled = false;
  // Off at once: a second ball in the same frame must not take it again.
  if (_sphereCollider != nullptr) _sphereCollider->SetEnabled(false);
  GetEngine().Destroy(Owner());
}

}  // namespace hoopcraft
