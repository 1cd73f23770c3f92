/*
 * Runs the turning as a chain: ExecuteBlockAnimation starts one block and sets a timer that calls
 * it again, until the count of blocks begun reaches `blockCount` and StopBlocking reports the end.
 * The timer handle `_blockObserver` doubles as the mark of a running action, so whatever ends or
 * restarts the chain disposes it. Becoming active, the "Init" state and StartBlocking all enter
 * this one chain after cancelling what was pending.
 */
#include "blockers/hoop_blocker.h"

#include <stdexcept>

#include "core/constants/game_state.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/box_collider.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {

using platform::TweenSpace;

void HoopBlocker::OnLoad() {
  _transform = &GetTransform();
  // Kept because SetActionSettings overwrites both fields; StartAfresh restores them from here.
  _firstBlockCount = blockCount;
  _firstWaitBeforeEachBlock = waitBeforeEachBlock;
  _audioSource = Owner().GetComponent<platform::AudioSource>();
  if (auto* box = Owner().GetComponentInChildren<platform::BoxCollider>(true)) {
    UntilDestroyed(box->ObserveCollisionEnter([this](platform::GameObject&) { HandleHit(); }));
  }
}

void HoopBlocker::OnActivate() {
  if (gameState != nullptr) {
    UntilDeactivated(gameState->Observe([this](const std::string& state) {
      if (state == Constants::GameState::Init) StartAfresh();
    }));
  }
  StartAfresh();
}

void HoopBlocker::StartAfresh() {
  CancelPendingChain();
  _passedBlockCount = 0;
  _direction = 1;
  blockCount = _firstBlockCount;
  waitBeforeEachBlock = _firstWaitBeforeEachBlock;
  _transform->SetLocalEulerAngles({0, 180, 0});
  ExecuteBlockAnimation();
}

void HoopBlocker::OnDeactivate() {
  StopBlocking();
  _blockObserver.Dispose();
}

void HoopBlocker::OnDestroy() {
  _blockObserver.Dispose();
}

void HoopBlocker::StartBlocking() {
  CancelPendingChain();
  ExecuteBlockAnimation();
}

void HoopBlocker::CancelPendingChain() {
  _animationSequence.Kill();
  _blockObserver.Dispose();
}

void HoopBlocker::ExecuteBlockAnimation() {
  // Checked at the start of a step, so the last block gets its full time before the action ends:
  // with `blockCount` 2 the first two calls turn the hoop and the third only stops.
  if (blockCount >= 1 && _passedBlockCount >= blockCount) {
    StopBlocking();
    return;
  }
  platform::TweenService& tweens = Tweens();
  // Direction 1 goes to 360° and back to 180°, direction -1 to 0° and back to -180°, so both end
  // facing the resting way.
  const float turn = 180.0f * static_cast<float>(_direction);
  double due = 0;
  if (singleAnimation) {
    _transform->SetEulerAngles({0, 180, 0});
    tweens.RotateBy(Owner(), {0, 2 * turn, 0}, duration);
    due = duration;
  } else {
    _animationSequence = tweens.NewSequence();
    _animationSequence
        .Append(tweens.RotateTo(Owner(), {0, turn + 180, 0}, duration, TweenSpace::Local))
        .AppendInterval(waitAfterFirstAnimation)
        .Append(tweens.RotateTo(Owner(), {0, turn, 0}, duration, TweenSpace::Local));
    _animationSequence.SetTarget(Owner());
    due = 2.0 * duration + waitAfterFirstAnimation + waitBeforeEachBlock;
  }
  _blockObserver = GetEngine().Timers().After(due, [this] { ExecuteBlockAnimation(); });
  ++_passedBlockCount;
  _direction = -_direction;
}

void HoopBlocker::StopBlocking() {
  // Count and timer are cleared before the report, so a handler finds the hoop free and can start
  // a new action at once.
  _passedBlockCount = 0;
  _animationSequence.Kill();
  _blockObserver.Dispose();
  RaiseActionComplete();
}

float HoopBlocker::GetActionLength() {
  return singleAnimation ? duration : 2 * duration + waitAfterFirstAnimation;
}

void HoopBlocker::SetActionSettings(int32_t blocks, float waitBeforeEach) {
  blockCount = blocks;
  waitBeforeEachBlock = waitBeforeEach;
}

void HoopBlocker::HandleHit() {
  if (_audioSource != nullptr) _audioSource->Play();
  if (isVibrationEnabled->Value()) {
    if (auto* haptics = GetEngine().Service<platform::Haptics>()) {
      haptics->Play(platform::HapticPattern::Failure);
    }
  }
}

platform::TweenService& HoopBlocker::Tweens() const {
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (tweens == nullptr) throw std::logic_error("HoopBlocker needs the tween service");
  return *tweens;
}

}  // namespace hoopcraft
