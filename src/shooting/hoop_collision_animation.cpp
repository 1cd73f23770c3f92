#include "shooting/hoop_collision_animation.h"

#include <memory>

#include "core/constants/game_state.h"
#include "platform/app/engine.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {
namespace {

// The last object that started a wobble, one for all instances for as long as the engine runs;
// forgotten as each level is made ready, so that a level's first hit wobbles the hoop whatever
// the last level threw (a pooled ball comes back as the same object).
class LastWobble : public platform::EngineService {
 public:
  static LastWobble& Of(platform::Engine& engine) {
    if (auto* memory = engine.Service<LastWobble>()) return *memory;
    return engine.SetService(std::make_unique<LastWobble>(engine));
  }
  explicit LastWobble(platform::Engine& engine) {
    if (auto* state = engine.Assets().Find<platform::Variable<std::string>>("gameState")) {
      _levelReady = state->Observe([this](const std::string& value) {
        if (value == Constants::GameState::Init) _last = {};
      });
    }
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
  platform::Subscription _levelReady;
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
