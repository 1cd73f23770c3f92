/*
 * Converts a scene object's local position, rotation and scale to world values and back. Only the
 * local pose is stored: world reads recurse through the parents, and world setters undo the
 * parent's part before storing. Each setter ends in Changed(), which takes a new stamp from the
 * engine, so that WorldStamp() shows when a pose may have moved.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign, so -30 becomes 330. A tiny negative rounds to 360 itself, which the next
  // line folds to 0 to keep the result below 360.
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 359.9995f) wrapped = 0;
  return wrapped;
}

}  // namespace

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& q) {
  // Inverse of qy * qx * qz: rotation matrix R = Ry Rx Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0;
  float z = 0;
  // Near x = 90 or 270 the y and z turns share an axis and the terms below vanish, so z stays 0
  // and y takes both: (90, 30, 10) reads back as (90, 20, 0).
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  _localRotation = QuatFromEulerDegrees(degrees);
  Changed();
}

void Transform::Changed() {
  _stamp = _owner->GetEngine().NextTransformStamp();
}

uint64_t Transform::WorldStamp() const {
  uint64_t stamp = _stamp;
  for (const Transform* parent = ParentTransform(); parent != nullptr;
       parent = parent->ParentTransform()) {
    // The newest stamp wins: 5 here under a parent at 9 gives 9, so moving a parent marks its
    // children without visiting them.
    stamp = std::max(stamp, parent->_stamp);
  }
  return stamp;
}

glm::vec3 Transform::LocalEulerAngles() const {
  return EulerDegreesFromQuat(_localRotation);
}

const Transform* Transform::ParentTransform() const {
  const GameObject* parent = _owner->Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
  // A point is scaled, then rotated, then moved: with scale 2, no rotation and position (5, 0, 0),
  // (1, 0, 0) lands at (7, 0, 0).
  glm::mat4 m = glm::translate(glm::mat4(1), _localPosition);
  m *= glm::mat4_cast(_localRotation);
  return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorld() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

glm::quat Transform::Rotation() const {
  const Transform* parent = ParentTransform();
  return parent ? glm::normalize(parent->Rotation() * _localRotation) : _localRotation;
}

glm::vec3 Transform::LossyScale() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& position) {
  const Transform* parent = ParentTransform();
  // Needs a parent chain without a zero scale, since the parent's matrix is inverted.
  _localPosition = parent ? parent->InverseTransformPoint(position) : position;
  Changed();
}

void Transform::SetRotation(const glm::quat& rotation) {
  const Transform* parent = ParentTransform();
  // World is parent * local, so the parent's inverse goes on the left.
  _localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
  Changed();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(QuatFromEulerDegrees(degrees));
}

glm::vec3 Transform::EulerAngles() const {
  return EulerDegreesFromQuat(Rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 direction = target - Position();
  // A target at the object's own position gives no direction: rotation and stamp stay as they are.
  if (glm::length(direction) < 1e-6f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

void Transform::CopyLocalPose(const Transform& other) {
  _localPosition = other._localPosition;
  _localRotation = other._localRotation;
  _localScale = other._localScale;
  Changed();
}

}  // namespace hoopcraft::platform
