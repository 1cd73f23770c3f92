#pragma once

#include <memory>

#include "platform/physics/collider.h"

namespace hoopcraft::platform {

// A box of `Size()` along the object's own axes, scaled by the world scale.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& size) : _size(size) {}

  std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

  const glm::vec3& Size() const { return _size; }
  void SetSize(const glm::vec3& size);

  // Full edge lengths in world units.
  glm::vec3 WorldSize() const;
  Bounds WorldBounds() const override;

 private:
  glm::vec3 _size{1};
};

}  // namespace hoopcraft::platform
