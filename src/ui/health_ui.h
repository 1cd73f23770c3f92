#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class SpriteRenderer;
class Transform;
}  // namespace platform

// A row of sprite items in the scene, one per miss the player may make in the level: each miss
// darkens one item, from the end of the row, and the level's counters going back to 0 (a new
// level, a restart) restore them all. A miss whose item lies outside the row changes nothing.
//
// The items are the object's direct children, in child order, each with a SpriteRenderer. It
// listens from before its first frame until it is destroyed.
// Service used: platform::TweenService (punches and tints; skipped when the engine has none).
class HealthUi : public platform::ComponentOf<HealthUi> {
 public:
  // The number of misses the row stands for.
  platform::Variable<int32_t>* allowedMissingShootCount = nullptr;
  // The level's miss count.
  platform::Variable<int32_t>* missedShootCountInOneLevel = nullptr;
  glm::vec4 healthDefaultColor{1, 1, 1, 1};
  glm::vec4 healthMissedColor{0.09f, 0.09f, 0.09f, 0.58f};
  // Optional: while `isColourSafe` is on, an item for a miss made shows `missedSprite` (a heart
  // struck through), not only a darker tint.
  platform::Variable<bool>* isColourSafe = nullptr;
  platform::Sprite missedSprite;

  // The tint follows this long after the punch starts, and takes this long.
  static constexpr float kTintDelay = 0.3f;
  static constexpr float kTintDuration = 0.5f;

  void OnStart() override;

  void HandleOnMissedShootCountChanged(int32_t missed);

  size_t ItemCount() const { return _missed.size(); }
  // Whether the item stands for a miss already made: what its darkening tells, at once (the
  // tint itself follows a moment later), for a cue beside the colour.
  bool IsMissed(size_t item) const { return item < _missed.size() && _missed[item]; }

 private:
  void Change(size_t item, bool missed);
  void ShowShapes();

  std::vector<platform::Transform*> _healthItemTransforms;
  std::vector<platform::SpriteRenderer*> _healthItemSpriteRenderers;
  std::vector<bool> _missed;
  std::vector<platform::Sprite> _itemSprites;
};

}  // namespace hoopcraft
