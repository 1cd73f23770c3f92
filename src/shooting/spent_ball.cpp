/*
 * Takes a judged ball off the court by scaling its alphas to zero, then deactivating it. Loading
 * records the full-strength alphas, a result on either channel starts one timed exit, and
 * deactivation ends it and restores the look for the next throw.
 */
#include "shooting/spent_ball.h"

#include "platform/app/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {

void SpentBall::OnLoad() {
  // A copy made from a template arrives with its original's pointers: find our own.
  _meshes.clear();
  for (platform::MeshRenderer* mesh :
       Owner().GetComponentsInChildren<platform::MeshRenderer>(true)) {
    _meshes.push_back({mesh, mesh->color.a});
  }
  _trail = Owner().GetComponentInChildren<platform::TrailRenderer>(true);
  if (_trail != nullptr) _trailAlphas = {_trail->startColor.a, _trail->endColor.a};
}

void SpentBall::OnActivate() {
  _leaving = false;
  SetOpacity(1);
  UntilDeactivated(
      onScoredTheShot->Observe([this](platform::GameObject* ball) { HandleOnResult(ball); }));
  UntilDeactivated(
      onMissedTheShot->Observe([this](platform::GameObject* ball) { HandleOnResult(ball); }));
}

void SpentBall::OnDeactivate() {
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) tweens->KillTarget(this);
  _leaving = false;
  SetOpacity(1);
}

void SpentBall::HandleOnResult(platform::GameObject* ball) {
  // The channels can carry other balls' results, and `_leaving` keeps a second result from
  // starting a second exit.
  if (ball != &Owner() || _leaving) return;
  _leaving = true;
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (tweens == nullptr) {
    // Bound to this activation, so a ball put away early is not switched off during its next
    // throw. The defaults give 1 + 0.5 = 1.5 seconds.
    UntilDeactivated(GetEngine().Timers().After(waitSeconds + fadeSeconds,
                                                [this] { Owner().SetActive(false); }));
    return;
  }
  tweens
      ->To<float>(
          Owner(), [this] { return _opacity; }, [this](float opacity) { SetOpacity(opacity); },
          0.0f, fadeSeconds)
      .SetDelay(waitSeconds)
      .SetId(this)
      .OnComplete([this] { Owner().SetActive(false); });
}

void SpentBall::SetOpacity(float opacity) {
  _opacity = opacity;
  // Scales the recorded alpha, not the current one, so steps do not compound: 0.8 at opacity 0.5
  // gives 0.4 however often it is set.
  for (const Shown& shown : _meshes) shown.mesh->color.a = shown.alpha * opacity;
  if (_trail != nullptr) {
    _trail->startColor.a = _trailAlphas.x * opacity;
    _trail->endColor.a = _trailAlphas.y * opacity;
  }
}

}  // namespace hoopcraft
