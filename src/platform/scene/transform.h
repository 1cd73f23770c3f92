#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hoopcraft::platform {

class GameObject;

// Position, rotation and scale of a scene object, relative to its parent ("local") and to the
// world. World values are derived from the parent chain on every read.
class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(&owner) {}

  // The object this transform places (what tweens of it target).
  GameObject& Owner() const { return *_owner; }

  const glm::vec3& LocalPosition() const { return _localPosition; }
  const glm::quat& LocalRotation() const { return _localRotation; }
  const glm::vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    Changed();
  }
  void SetLocalRotation(const glm::quat& rotation) {
    _localRotation = glm::normalize(rotation);
    Changed();
  }
  void SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    Changed();
  }
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 LocalEulerAngles() const;

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& position);
  void SetRotation(const glm::quat& rotation);
  void SetEulerAngles(const glm::vec3& degrees);
  // Euler angles in degrees (x, then y, then z), each in [0, 360).
  glm::vec3 EulerAngles() const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  // Unit axes in world space: +z is forward, +y up, +x right.
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  // Turns +z towards `target`, keeping +y as close to `up` as possible.
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  // Copies the local pose of another transform (used when objects are copied).
  void CopyLocalPose(const Transform& other);

  // When the world pose last may have changed: the latest stamp of a change to this transform,
  // to any parent's or to the chain itself (a new parent). Equal stamps mean an equal world
  // pose, which a reader that keeps poses (the physics world) need not work out again.
  uint64_t WorldStamp() const;
  // The object moved to another parent.
  void ParentChanged() { Changed(); }

 private:
  const Transform* ParentTransform() const;
  void Changed();

  GameObject* _owner;
  glm::vec3 _localPosition{0};
  glm::quat _localRotation{1, 0, 0, 0};
  glm::vec3 _localScale{1};
  uint64_t _stamp = 0;
};

// Degrees (x, y, z) applied in the order z, x, y about the world axes, as most editors show them.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation);

}  // namespace hoopcraft::platform
