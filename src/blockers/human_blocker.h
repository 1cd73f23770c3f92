#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blockers/i_blocker.h"
#include "platform/scene/component.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"
#include "platform/tween/tween.h"

namespace hoopcraft::platform {
class AnimationClip;
class Animator;
class AudioSource;
class TweenService;
class Transform;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// The jumping defender. An action moves him from where he waits to a point on the line from
// the shooter to the hoop, `offsetFromShooter` from the shooter; there he jumps `blockCount`
// times, one jump every P = (length of his animator's first clip) + `waitBeforeEachBlock`
// seconds, each with its sound `soundDelay` seconds after it starts; one period after the
// last jump began he moves back and reports the action complete. An action of N jumps thus
// ends at N · P. A shooter who moves to another place during the action (`shooterPosition`
// changes) is followed: he moves to the point on the new line.
//
// Each level starts with him where he waits, at rest: on every "Init" an action under way ends
// at once (reported), and he stands at his waiting place in his first pose, with his block count
// and wait as his settings first gave them.
//
// Expects an Animator on its object whose controller has a state "Jump"; the animator runs only
// while he jumps. His jump sound is the AudioSource on his object (none: he jumps silently).
// Switched off during an action, he ends it (and reports it) at once.
//
// Services used: platform::TweenService (required).
class HumanBlocker : public platform::ComponentOf<HumanBlocker>, public Abstracts::IBlocker {
 public:
  static constexpr float kMoveSeconds = 0.5f;

  // Jumps per action.
  int32_t blockCount = 1;
  // Pause after a jump's clip before the next jump.
  float waitBeforeEachBlock = 1;
  // World units from the shooter, toward the hoop, of the blocking point.
  float offsetFromShooter = 2.26f;
  // Seconds from the start of a jump to its sound.
  float soundDelay = 0;
  // Where the shooter stands; its height is overwritten with his own when he moves to block.
  platform::Variable<glm::vec3>* shooterPosition = nullptr;
  platform::Variable<glm::vec3>* hoopPosition = nullptr;
  // Optional: without it, levels do not put him back at rest.
  platform::Variable<std::string>* gameState = nullptr;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  void StartBlocking() override;
  void StopBlocking() override;
  // The length of the animator's first clip.
  float GetActionLength() override;
  void SetActionSettings(int32_t blocks, float waitBeforeEach) override;
  bool IsBlocking() const override { return _blockObserver.IsActive(); }

  // One jump; also the tick of the repeating timer.
  void ExecuteBlockAnimation();
  void MoveToBlockingPosition();
  void MoveToWaitingPosition();
  void HandleShooterMoved(const glm::vec3& shooter);

  // Ends any action at once (reported) and stands him where he waits, in his first pose.
  void Rest();

  const glm::vec3& WaitingPosition() const { return _initialPosition; }
  int32_t PassedBlockCount() const { return _passedBlockCount; }

 private:
  platform::TweenService& Tweens() const;
  void MoveTo(const glm::vec3& position);
  void PlayJumpSound();

  platform::AudioSource* _jumpSoundEffect = nullptr;
  platform::Animator* _blockAnimation = nullptr;
  platform::Subscription _blockObserver;
  // Follows the shooter while he blocks.
  platform::Subscription _shooterObserver;
  // The shooter's place his blocking point was worked out from.
  glm::vec3 _blockingFrom{0};
  // The pending jump sounds: a delay longer than a jump's period leaves the last jump's sound
  // still to come when the next jump starts, and each jump has its sound.
  std::map<uint64_t, platform::Subscription> _soundDelayObservers;
  uint64_t _nextSound = 0;
  platform::Transform* _transform = nullptr;
  glm::vec3 _initialPosition{0};
  int32_t _firstBlockCount = 1;
  float _firstWaitBeforeEachBlock = 1;
  int32_t _passedBlockCount = 0;
  std::vector<std::shared_ptr<const platform::AnimationClip>> _animationClips;
  platform::Tween _move;
};

}  // namespace hoopcraft
