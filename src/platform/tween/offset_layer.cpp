/*
 * Keeps a base value apart from the offsets laid over it and writes their combination to one
 * transform channel. Reads of the base and changes to offsets first sync, which adopts a foreign
 * write as the new base, and every change ends in a write that remembers the result for the next
 * sync. When the target object can't be reached, syncing and writing do nothing.
 */
#include "platform/tween/offset_layer.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

OffsetLayer::OffsetLayer(ObjectRef target, TransformChannel channel)
    : _target(std::move(target)), _channel(channel) {}

Transform* OffsetLayer::TargetTransform() const {
  GameObject* object = _target.Get();
  return object ? &object->GetTransform() : nullptr;
}

// With base 2 and offset 0.5 the layer wrote 2.5; if the property now reads 7, the base becomes 7
// and the next write shows 7.5.
void OffsetLayer::Sync() {
  Transform* transform = TargetTransform();
  if (!transform) return;
  switch (_channel) {
    case TransformChannel::LocalPosition:
      if (!_hasWritten || transform->LocalPosition() != _writtenVector) {
        _baseVector = transform->LocalPosition();
      }
      break;
    case TransformChannel::LocalScale:
      if (!_hasWritten || transform->LocalScale() != _writtenVector) {
        _baseVector = transform->LocalScale();
      }
      break;
    case TransformChannel::LocalRotation:
      if (!_hasWritten || transform->LocalRotation() != _writtenRotation) {
        _baseRotation = transform->LocalRotation();
      }
      break;
  }
}

glm::vec3 OffsetLayer::OffsetSum() const {
  glm::vec3 sum(0);
  for (const auto& [id, offset] : _offsets) sum += offset;
  return sum;
}

void OffsetLayer::Write() {
  Transform* transform = TargetTransform();
  if (!transform) return;
  // Without offsets the base is written as it is, so a finished punch lands exactly on rest.
  const bool plain = std::all_of(_offsets.begin(), _offsets.end(),
                                 [](const auto& entry) { return entry.second == glm::vec3(0); });
  switch (_channel) {
    case TransformChannel::LocalPosition:
      transform->SetLocalPosition(plain ? _baseVector : _baseVector + OffsetSum());
      // Read back rather than kept from the sum, so that Sync compares like with like and doesn't
      // take a value the transform adjusted for a foreign write.
      _writtenVector = transform->LocalPosition();
      break;
    case TransformChannel::LocalScale:
      transform->SetLocalScale(plain ? _baseVector : _baseVector + OffsetSum());
      _writtenVector = transform->LocalScale();
      break;
    case TransformChannel::LocalRotation:
      // Multiplying the offset on the right turns it about the object's own axes.
      transform->SetLocalRotation(plain ? _baseRotation
                                        : _baseRotation * QuatFromEulerDegrees(OffsetSum()));
      _writtenRotation = transform->LocalRotation();
      break;
  }
  _hasWritten = true;
}

glm::vec3 OffsetLayer::BaseVector() {
  Sync();
  return _baseVector;
}

glm::quat OffsetLayer::BaseRotation() {
  Sync();
  return _baseRotation;
}

// No sync is needed, as the old base is replaced whole; running offsets stay on top.
void OffsetLayer::SetBase(const glm::vec3& value) {
  _baseVector = value;
  Write();
}

void OffsetLayer::SetBase(const glm::quat& value) {
  _baseRotation = glm::normalize(value);
  Write();
}

uint64_t OffsetLayer::Join() {
  // Ids start at 1, which leaves 0 free for OffsetTween to mean "not joined".
  _offsets.emplace_back(++_lastId, glm::vec3(0));
  return _lastId;
}

void OffsetLayer::SetOffset(uint64_t id, const glm::vec3& offset) {
  Sync();
  for (auto& [each, value] : _offsets) {
    if (each == id) value = offset;
  }
  Write();
}

void OffsetLayer::Leave(uint64_t id, bool keepPose) {
  auto found = std::find_if(_offsets.begin(), _offsets.end(),
                            [id](const auto& entry) { return entry.first == id; });
  if (found == _offsets.end()) return;
  // Must come before the fold and the write, or a foreign write would be overwritten.
  Sync();
  const glm::vec3 offset = found->second;
  _offsets.erase(found);
  if (keepPose && offset != glm::vec3(0)) {
    if (_channel == TransformChannel::LocalRotation) {
      _baseRotation = glm::normalize(_baseRotation * QuatFromEulerDegrees(offset));
    } else {
      _baseVector += offset;
    }
  }
  Write();
}

}  // namespace hoopcraft::platform
