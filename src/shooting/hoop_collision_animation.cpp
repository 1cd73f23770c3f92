#include "shooting/hoop_collision_animation.h"

#include <memory>

#include "platform/app/engine.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {
namespace {

// The last object that started a wobble, one for all instances for as long as the engine runs.
class LastWobble : public platform::EngineService {
 public:
  static LastWobble& Of(platform::Engine& engine) {
    if (auto* memory = engine.Service<LastWobble>()) return *memory;
    return engine.SetService(std::make_unique<LastWobble>());
  }
  // Remembers `object`; false when it was the one remembered already.
  bool Remember(const platform::GameObject& object) {
    const platform::ObjectRef ref = object.Ref();
    if (ref == _last) return false;
    _last = ref;
    return true;
  }

 private:
  platform::ObjectRef _last;
};

}  // namespace

void HoopCollisionAnimation::OnActivate() {
  _transform = Owner().Parent();
}

void HoopCollisionAnimation::OnCollisionEnter(platform::GameObject& other) {
  if (!LastWobble::Of(GetEngine()).Remember(other) || _transform == nullptr) return;
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (tweens == nullptr) return;
  tweens->PauseTarget(*_transform);
  tweens->RewindTarget(*_transform);
  tweens->PunchRotation(*_transform, punch, kDuration, kVibrato, kElasticity);
}

}  // namespace hoopcraft
