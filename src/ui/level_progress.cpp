/*
 * Draws a row of icons from two shared variables: the level decides how many slots are shown, the
 * scored count how many are lit. Activation collects the images first, because the handlers index
 * them, then draws the current values and subscribes. Both value handlers store their result in
 * _litCount and end in ShowIcons, which picks the pictures.
 */
#include "ui/level_progress.h"

#include <algorithm>
#include <stdexcept>

#include "core/level_settings.h"
#include "core/zone_settings.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/image.h"

namespace hoopcraft {

void LevelProgress::OnActivate() {
  platform::GameObject* score = Owner().FindChild("Score");
  if (score == nullptr) {
    throw std::logic_error("LevelProgress on '" + Owner().Path() + "' has no child 'Score'");
  }
  // Activation can happen again, and the list would otherwise keep growing.
  _shootIcons.clear();
  for (int32_t i = 0; i < _maxIconCount; ++i) {
    platform::GameObject& slot = score->Child(static_cast<size_t>(i)).Child(0);
    auto* image = slot.GetComponent<platform::Image>();
    if (image == nullptr) throw std::logic_error("basket icon '" + slot.Path() + "' has no Image");
    _shootIcons.push_back(image);
  }
  // The level goes first because its handler sets _litCount to zero; the count handler then
  // restores it. With 2 of 3 baskets scored, _litCount goes to 0, then to 2.
  HandleOnCurrentZoneLevelChanged(currentZoneLevel->Value());
  HandleScoredShootCountInCurrentLevelChanged(scoredShootCountInCurrentLevel->Value());
  UntilDeactivated(
      currentZoneLevel->Observe([this](int32_t level) { HandleOnCurrentZoneLevelChanged(level); }));
  UntilDeactivated(scoredShootCountInCurrentLevel->Observe(
      [this](int32_t count) { HandleScoredShootCountInCurrentLevelChanged(count); }));
  UntilDeactivated(
      onScoredTheShot->Observe([this](platform::GameObject* /*ball*/) { PunchNewestIcon(); }));
  if (isColourSafe != nullptr) {
    UntilDeactivated(isColourSafe->Observe([this](bool /*safe*/) { ShowIcons(); }));
  }
}

void LevelProgress::ShowIcons() {
  const bool safe = isColourSafe != nullptr && isColourSafe->Value();
  const platform::Sprite& lit = safe ? safeSuccessIcon : successIcon;
  const platform::Sprite& unlit = safe ? safeDefaultIcon : defaultIcon;
  for (size_t i = 0; i < _shootIcons.size(); ++i) _shootIcons[i]->sprite = IsLit(i) ? lit : unlit;
}

int32_t LevelProgress::GetRequiredBasketCount() const {
  // Zones and levels count from 1, the lists from 0: zone 2, level 3 reads index 1, then
  // levels.at(2), which throws when the zone has no such level.
  const ZoneSettings* zone = zoneSettings->Get(currentZone->Value() - 1);
  return zone->levels.at(static_cast<size_t>(currentZoneLevel->Value() - 1))->requiredBasketCount;
}

void LevelProgress::HandleOnCurrentZoneLevelChanged(int32_t /*level*/) {
  const int32_t required = GetRequiredBasketCount();
  for (int32_t i = 0; i < _maxIconCount; ++i) {
    _shootIcons[static_cast<size_t>(i)]->Owner().SetActive(i < required);
  }
  _litCount = 0;
  ShowIcons();
}

void LevelProgress::HandleScoredShootCountInCurrentLevelChanged(int32_t count) {
  // With 3 required, a count of 5 lights three icons and a negative count lights none.
  _litCount = std::clamp(count, 0, GetRequiredBasketCount());
  ShowIcons();
}

void LevelProgress::PunchNewestIcon() {
  const int32_t count = scoredShootCountInCurrentLevel->Value();
  // A count of 3 punches index 2; zero, or more baskets than there are icons, punches nothing.
  if (count < 1 || count > static_cast<int32_t>(_shootIcons.size())) return;
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) {
    tweens->PunchScale(_shootIcons[static_cast<size_t>(count - 1)]->Owner(), punchScale, duration,
                       10, 1.0f);
  }
}

}  // namespace hoopcraft
