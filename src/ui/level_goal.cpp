/*
 * Activation and every change of court or level run the same Show, which reads both variables
 * afresh. Numbers outside the lists leave the labels and the banner as they were.
 */
#include "ui/level_goal.h"

#include "core/level_settings.h"
#include "core/zone_settings.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

void LevelGoal::OnActivate() {
  Show();
  UntilDeactivated(currentZone->Observe([this](int32_t /*zone*/) { Show(); }));
  UntilDeactivated(currentZoneLevel->Observe([this](int32_t /*level*/) { Show(); }));
}

std::string LevelGoal::Describe(const LevelSettings& level) {
  std::string goal = "Score " + std::to_string(level.requiredBasketCount);
  if (level.shouldScoreInARow) goal += " in a row";
  const int32_t misses = level.maxFailedBasketCount;
  // A limit of 0 or less means none. Three baskets in a row with a limit of 1 reads "Score 3 in a
  // row · 1 miss allowed".
  if (misses <= 0) return goal + " \u00b7 no miss limit";
  return goal + " \u00b7 " + std::to_string(misses) + (misses == 1 ? " miss" : " misses") +
         " allowed";
}

void LevelGoal::Show() {
  // Courts count from 1 and the list from 0. Widening first keeps the subtraction from overflowing
  // at the smallest 32-bit value.
  const int64_t zoneIndex = static_cast<int64_t>(currentZone->Value()) - 1;
  if (zoneIndex < 0 || zoneIndex >= zoneSettings->Count()) return;
  const ZoneSettings* zone = zoneSettings->Get(static_cast<int>(zoneIndex));
  const int32_t level = currentZoneLevel->Value();
  if (level < 1 || level > static_cast<int32_t>(zone->levels.size())) return;
  goalText->text = Describe(*zone->levels[static_cast<size_t>(level - 1)]);
  courtName->text = zone->name;
  courtBanner->SetActive(level == 1);
}

}  // namespace hoopcraft
