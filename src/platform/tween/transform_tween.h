#pragma once

#include <memory>

#include "platform/scene/game_object.h"
#include "platform/tween/offset_layer.h"
#include "platform/tween/property_tween.h"

namespace hoopcraft::platform {

// A tween of a transform property. It goes through the property's OffsetLayer, which it shares
// with every other tween on that property, so that moves, turns, punches and shakes add up.
class TransformTween : public PropertyTween {
 public:
  TransformTween(std::shared_ptr<OffsetLayer> layer, double duration)
      : PropertyTween(duration), _layer(std::move(layer)) {
    SetTarget(_layer->Target());
  }

 protected:
  OffsetLayer& Layer() const { return *_layer; }
  // The parent's transform, or nullptr for a root (whose local space is the world).
  const Transform* ParentTransform() const {
    const GameObject* object = _layer->Target().Get();
    const GameObject* parent = object ? object->Parent() : nullptr;
    return parent ? &parent->GetTransform() : nullptr;
  }

 private:
  std::shared_ptr<OffsetLayer> _layer;
};

}  // namespace hoopcraft::platform
