#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

#include "platform/scene/object_ref.h"

namespace hoopcraft::platform {

class Transform;

// The local transform properties that tweens animate.
enum class TransformChannel { LocalPosition, LocalRotation, LocalScale };

// How the tweens on one transform property of one object add up.
//
// The property shows a base value plus the offsets of the punches and shakes running on it.
// Moves and turns set the base; punches and shakes set only their own offset, which starts and
// ends at zero. So a shake on a moving camera shakes about the moving point, two overlapping
// punches settle exactly at rest, and a punch restarted half way does not leave the object
// bigger than before. Any other write to the property (game code placing the object) becomes
// the new base.
//
// Rotation offsets are Euler degrees, summed and applied in the object's own frame.
class OffsetLayer {
 public:
  OffsetLayer(ObjectRef target, TransformChannel channel);
  OffsetLayer(const OffsetLayer&) = delete;
  OffsetLayer& operator=(const OffsetLayer&) = delete;

  const ObjectRef& Target() const { return _target; }
  TransformChannel Channel() const { return _channel; }

  // The property without the offsets, in local space.
  glm::vec3 BaseVector();
  glm::quat BaseRotation();
  void SetBase(const glm::vec3& value);
  void SetBase(const glm::quat& value);

  // A new offset, zero until set.
  uint64_t Join();
  void SetOffset(uint64_t id, const glm::vec3& offset);
  // Ends an offset. With keepPose it is folded into the base, so the object stays where it is;
  // otherwise the property goes back to its base.
  void Leave(uint64_t id, bool keepPose);

 private:
  Transform* TargetTransform() const;
  // Takes over a write made by anyone else since this layer last wrote.
  void Sync();
  void Write();
  glm::vec3 OffsetSum() const;

  ObjectRef _target;
  TransformChannel _channel;
  glm::vec3 _baseVector{0};
  glm::quat _baseRotation{1, 0, 0, 0};
  glm::vec3 _writtenVector{0};
  glm::quat _writtenRotation{1, 0, 0, 0};
  bool _hasWritten = false;
  std::vector<std::pair<uint64_t, glm::vec3>> _offsets;
  uint64_t _lastId = 0;
};

}  // namespace hoopcraft::platform
