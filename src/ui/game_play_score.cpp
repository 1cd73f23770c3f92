/*
 * Start finds the text and registers for score changes; each change writes the number first and
 * then restarts the punch, so the score is right even without a tween service.
 */
#include "ui/game_play_score.h"

#include <stdexcept>
#include <string>

#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {

void GamePlayScore::OnStart() {
  _text = Owner().GetComponent<platform::TextMesh>();
  if (_text == nullptr)
    throw std::logic_error("GamePlayScore on '" + Owner().Path() + "' has no TextMesh");
  _transform = &Owner().GetTransform();
  onCurrentScoredChanged->Register(this, &GamePlayScore::HandleOnCurrentScoreChanged);
  _registered = true;
}

void GamePlayScore::OnDestroy() {
  // An object destroyed before its start, or whose start threw, has registered nothing to take
  // back.
  if (_registered)
    onCurrentScoredChanged->Unregister(this, &GamePlayScore::HandleOnCurrentScoreChanged);
}

void GamePlayScore::HandleOnCurrentScoreChanged(int32_t score) {
  _text->text = std::to_string(score);
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (tweens == nullptr) return;
  platform::GameObject& target = _transform->Owner();
  // The old punch is rewound before the new one starts, so that it begins from the resting scale.
  tweens->PauseTarget(target);
  tweens->RewindTarget(target);
  tweens->PunchScale(target, punchScale, duration, 10, 1.0f);
}

}  // namespace hoopcraft
