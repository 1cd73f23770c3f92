#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

class ZoneSettings;

namespace platform {
class GameObject;
class Image;
}  // namespace platform

// The row of basket icons: one shown per basket the level requires, each lit as a basket is
// scored, the newest one punched. A miss in a level that must be scored in a row, or a new
// level, puts every icon out again.
//
// Its object has a child "Score" whose first ten children each hold the image of one icon on
// their first child; that child is the icon's slot, shown or hidden. It must become active
// after the level's referee, so that a basket is counted before the row hears of it (the main
// menu becomes active again on each "Init", after the level's objects).
// Service used: platform::TweenService (the punch; skipped when the engine has none).
class LevelProgress : public platform::ComponentOf<LevelProgress> {
 public:
  platform::Sprite successIcon;
  platform::Sprite defaultIcon;
  // Optional: while `isColourSafe` is on, the icons are these, which stand apart by lightness
  // as well as by colour and shape (a white ball scored, a dark empty disc to score).
  platform::Variable<bool>* isColourSafe = nullptr;
  platform::Sprite safeSuccessIcon;
  platform::Sprite safeDefaultIcon;
  glm::vec3 punchScale{0.3f};
  float duration = 0.6f;
  platform::Variable<int32_t>* currentZoneLevel = nullptr;
  platform::Variable<int32_t>* currentZone = nullptr;
  platform::ValueList<ZoneSettings*>* zoneSettings = nullptr;
  platform::Variable<int32_t>* scoredShootCountInCurrentLevel = nullptr;
  platform::EventChannel<platform::GameObject*>* onScoredTheShot = nullptr;

  void OnActivate() override;

  int32_t GetRequiredBasketCount() const;
  void HandleOnCurrentZoneLevelChanged(int32_t level);
  void HandleScoredShootCountInCurrentLevelChanged(int32_t count);

  const std::vector<platform::Image*>& ShootIcons() const { return _shootIcons; }
  // Whether the icon shows a scored basket: what its colour tells, for a cue beside the colour.
  bool IsLit(size_t icon) const { return static_cast<int32_t>(icon) < _litCount; }

 private:
  void PunchNewestIcon();
  // Each shown icon's picture, lit or not.
  void ShowIcons();

  std::vector<platform::Image*> _shootIcons;
  int32_t _maxIconCount = 10;
  int32_t _litCount = 0;
};

}  // namespace hoopcraft
