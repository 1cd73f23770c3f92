#include "blockers/human_blocker.h"

#include <glm/geometric.hpp>
#include <stdexcept>

#include "core/constants/game_state.h"
#include "platform/animation/animator.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {

namespace {
constexpr const char* kJumpState = "Jump";
}

void HumanBlocker::OnLoad() {
  _jumpSoundEffect = Owner().GetComponent<platform::AudioSource>();
  _blockAnimation = Owner().GetComponent<platform::Animator>();
  if (_blockAnimation == nullptr) {
    throw std::logic_error("HumanBlocker on '" + Owner().Path() + "' needs an Animator");
  }
  _transform = &GetTransform();
  _initialPosition = _transform->Position();
  _firstBlockCount = blockCount;
  _firstWaitBeforeEachBlock = waitBeforeEachBlock;
  _blockAnimation->SetEnabled(false);
}

void HumanBlocker::OnActivate() {
  _passedBlockCount = 0;
  _blockAnimation->SetEnabled(false);
  if (gameState != nullptr) {
    UntilDeactivated(gameState->Observe([this](const std::string& state) {
      if (state == Constants::GameState::Init) Rest();
    }));
  }
}

void HumanBlocker::Rest() {
  const bool acting = IsBlocking();
  _move.Kill();
  _blockObserver.Dispose();
  _soundDelayObservers.clear();
  _passedBlockCount = 0;
  blockCount = _firstBlockCount;
  waitBeforeEachBlock = _firstWaitBeforeEachBlock;
  _transform->SetPosition(_initialPosition);
  // The jump's first frame is his standing pose.
  if (_blockAnimation->controller != nullptr) _blockAnimation->Play(kJumpState, 0, 0);
  _blockAnimation->SetEnabled(false);
  if (acting) RaiseActionComplete();
}

void HumanBlocker::OnDeactivate() {
  // An action cut short still ends, so that whoever waits for it can go on.
  if (IsBlocking()) StopBlocking();
  _blockObserver.Dispose();
  _shooterObserver.Dispose();
  _soundDelayObservers.clear();
}

void HumanBlocker::OnDestroy() {
  _blockObserver.Dispose();
  _shooterObserver.Dispose();
  _soundDelayObservers.clear();
}

void HumanBlocker::StartBlocking() {
  MoveToBlockingPosition();
  // A shooter who moves on while he blocks (the tap mode's walks to its next place only after
  // the basket that set him off) is followed to the new line.
  _shooterObserver =
      shooterPosition->Observe([this](const glm::vec3& shooter) { HandleShooterMoved(shooter); });
  ExecuteBlockAnimation();
  const double period = GetActionLength() + waitBeforeEachBlock;
  _blockObserver = GetEngine().Timers().Every(period, [this] { ExecuteBlockAnimation(); });
}

void HumanBlocker::ExecuteBlockAnimation() {
  if (_passedBlockCount >= blockCount) {
    StopBlocking();
    return;
  }
  ++_passedBlockCount;
  const uint64_t sound = ++_nextSound;
  _soundDelayObservers[sound] = GetEngine().Timers().After(soundDelay, [this, sound] {
    PlayJumpSound();
    _soundDelayObservers.erase(sound);
  });
  _blockAnimation->SetEnabled(true);
  _blockAnimation->Play(kJumpState, 0, 0);
}

void HumanBlocker::StopBlocking() {
  MoveToWaitingPosition();
  _passedBlockCount = 0;
  _blockAnimation->SetEnabled(false);
  _blockObserver.Dispose();
  _shooterObserver.Dispose();
  _soundDelayObservers.clear();
  RaiseActionComplete();
}

void HumanBlocker::HandleShooterMoved(const glm::vec3& shooter) {
  // His own write of the shooter's height is no move.
  if (shooter.x == _blockingFrom.x && shooter.z == _blockingFrom.z) return;
  MoveToBlockingPosition();
}

void HumanBlocker::MoveToBlockingPosition() {
  const glm::vec3 shooter = shooterPosition->Value();
  shooterPosition->SetValue({shooter.x, _initialPosition.y, shooter.z});
  const glm::vec3 from = shooterPosition->Value();
  _blockingFrom = from;
  const glm::vec3 towardHoop = hoopPosition->Value() - from;
  const float length = glm::length(towardHoop);
  // The height is dropped after scaling to length 1: with the hoop above him, he stops short
  // of `offsetFromShooter`, measured along the ground.
  const glm::vec3 unit = length > 0 ? towardHoop / length : glm::vec3(0);
  MoveTo(from + glm::vec3(unit.x, 0, unit.z) * offsetFromShooter);
}

void HumanBlocker::MoveToWaitingPosition() {
  MoveTo(_initialPosition);
}

void HumanBlocker::MoveTo(const glm::vec3& position) {
  // The move just begun wins over one still under way.
  _move.Kill();
  _move = Tweens().Move(Owner(), position, kMoveSeconds);
}

float HumanBlocker::GetActionLength() {
  if (_animationClips.empty() && _blockAnimation->controller != nullptr) {
    _animationClips = _blockAnimation->controller->AnimationClips();
  }
  if (_animationClips.empty()) {
    throw std::logic_error("HumanBlocker on '" + Owner().Path() + "': its animator has no clips");
  }
  return _animationClips.front()->Length();
}

void HumanBlocker::SetActionSettings(int32_t blocks, float waitBeforeEach) {
  blockCount = blocks;
  waitBeforeEachBlock = waitBeforeEach;
}

void HumanBlocker::PlayJumpSound() {
  if (_jumpSoundEffect != nullptr) _jumpSoundEffect->Play();
}

platform::TweenService& HumanBlocker::Tweens() const {
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (tweens == nullptr) throw std::logic_error("HumanBlocker needs the tween service");
  return *tweens;
}

}  // namespace hoopcraft
