#pragma once

#include <memory>

#include "platform/physics/collider.h"

namespace hoopcraft::platform {

// A sphere; its world radius is the radius times the largest axis of the world scale.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius) : _radius(radius) {}

  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<SphereCollider>(*this);
  }

  float Radius() const { return _radius; }
  void SetRadius(float radius);

  glm::vec3 WorldCenter() const;
  float WorldRadius() const;
  Bounds WorldBounds() const override;

 private:
  float _radius = 0.5f;
};

}  // namespace hoopcraft::platform
