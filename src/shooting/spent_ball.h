#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"

namespace hoopcraft::platform {
class MeshRenderer;
class TrailRenderer;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// A thrown object leaves the court once its throw is judged, so that old balls do not roll
// about behind the next one: `waitSeconds` after its result it fades out over `fadeSeconds`
// (every mesh on its object and under it, and its trail) and switches itself off, which hands
// it back to the shooter's pool. Handed out again, it is whole.
//
// Service used: platform::TweenService (without it, the object switches off when the fade
// would end, without one).
class SpentBall : public platform::ComponentOf<SpentBall> {
 public:
  using ObjectChannel = platform::EventChannel<platform::GameObject*>;

  ObjectChannel* onScoredTheShot = nullptr;
  ObjectChannel* onMissedTheShot = nullptr;
  float waitSeconds = 1;
  float fadeSeconds = 0.5f;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;

  void HandleOnResult(platform::GameObject* ball);
  // How much of the object shows: 1 whole, 0 gone.
  float Opacity() const { return _opacity; }

 private:
  void SetOpacity(float opacity);

  struct Shown {
    platform::MeshRenderer* mesh;
    float alpha;
  };
  std::vector<Shown> _meshes;
  platform::TrailRenderer* _trail = nullptr;
  glm::vec2 _trailAlphas{0};
  float _opacity = 1;
  bool _leaving = false;
};

}  // namespace hoopcraft
