#pragma once

#include <cstdint>
#include <string>

#include "blockers/i_blocker.h"
#include "platform/scene/component.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"
#include "platform/tween/sequence.h"

namespace hoopcraft::platform {
class AudioSource;
class TweenService;
class Transform;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// The turning hoop: turns its object (the stand that carries the hoop assembly) about its
// vertical axis to block throws. A block is either two half turns with a pause between them,
// the backboard facing the shooter meanwhile, or one whole turn (`singleAnimation`); the turns
// alternate direction. It plays its sound, and with vibration on the failure haptic, whenever
// something hits the first box collider on its object or below it (the backboard); the sound
// is the AudioSource on its object (none: a silent hit).
//
// Its resting orientation is (0°, 180°, 0°), locally and in the world: the half turns go to
// the local angles (0°, 180° × d + 180°, 0°) and back to (0°, 180° × d, 0°), and a whole turn
// starts from the world angles (0°, 180°, 0°).
//
// It starts blocking by itself whenever it becomes active, and again at every level's start
// ("Init"): back at rest first, turning the first way again, with the block count and wait its
// settings first gave it, so that every level of its court starts with the same turn, whatever
// was played before.
//
// Services used: platform::TweenService (required), platform::Haptics (skipped when absent).
class HoopBlocker : public platform::ComponentOf<HoopBlocker>, public Abstracts::IBlocker {
 public:
  // Blocks per action; 0 or less: the action never ends by itself.
  int32_t blockCount = 0;
  // Pause after each two-step block before the next one.
  float waitBeforeEachBlock = 1;
  // Seconds of one turning movement.
  float duration = 0.3f;
  bool singleAnimation = false;
  // Pause between the two half turns of a two-step block.
  float waitAfterFirstAnimation = 0.5f;
  platform::Variable<bool>* isVibrationEnabled = nullptr;
  // Optional: without it, only becoming active starts it afresh.
  platform::Variable<std::string>* gameState = nullptr;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  // Runs a block step at once; a chain of steps still pending is cancelled first, so that
  // only one chain ever runs (the count of blocks begun is kept).
  void StartBlocking() override;
  // Ends the action where it stands (a two-step turn stops part way; a whole turn runs to its
  // end) and reports its completion.
  void StopBlocking() override;
  float GetActionLength() override;
  void SetActionSettings(int32_t blocks, float waitBeforeEach) override;
  bool IsBlocking() const override { return _blockObserver.IsActive(); }

  // One block step; also the expiry of the block timer.
  void ExecuteBlockAnimation();
  void HandleHit();

  int32_t PassedBlockCount() const { return _passedBlockCount; }
  int32_t Direction() const { return _direction; }

 private:
  platform::TweenService& Tweens() const;
  void CancelPendingChain();
  // Back at rest as its settings first gave it, and blocking from there.
  void StartAfresh();

  platform::Subscription _blockObserver;
  platform::Transform* _transform = nullptr;
  platform::AudioSource* _audioSource = nullptr;
  int32_t _passedBlockCount = 0;
  int32_t _direction = 1;
  int32_t _firstBlockCount = 0;
  float _firstWaitBeforeEachBlock = 1;
  platform::Sequence _animationSequence;
};

}  // namespace hoopcraft
