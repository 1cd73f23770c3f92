#include "ui/health_row.h"

#include <algorithm>

#include "core/level_settings.h"
#include "core/zone_settings.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

void HealthRow::OnActivate() {
  Apply();
  UntilDeactivated(currentZone->Observe([this](int32_t /*zone*/) { Apply(); }));
  UntilDeactivated(currentZoneLevel->Observe([this](int32_t /*level*/) { Apply(); }));
}

void HealthRow::Apply() {
  // The court's own row comes alive with the court, before the game manager may have settled
  // which court and level are in play.
  const int64_t zoneIndex = static_cast<int64_t>(currentZone->Value()) - 1;
  if (zoneIndex < 0 || zoneIndex >= zoneSettings->Count()) return;
  const ZoneSettings* zone = zoneSettings->Get(static_cast<int>(zoneIndex));
  const int64_t level = static_cast<int64_t>(currentZoneLevel->Value()) - 1;
  if (level < 0 || level >= static_cast<int64_t>(zone->levels.size())) return;
  const int32_t limit = std::max(0, zone->levels[static_cast<size_t>(level)]->maxFailedBasketCount);
  const auto& items = Owner().Children();
  const auto shown = std::min(static_cast<size_t>(limit), items.size());
  const float step = shown > 1 ? std::min(spacing, width / static_cast<float>(shown - 1)) : 0;
  // Items closer together than `spacing` shrink with it, so that they never overlap.
  const float scale = shown > 1 ? step / spacing : 1;
  for (size_t i = 0; i < items.size(); ++i) {
    items[i]->SetActive(i < shown);
    const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * step;
    items[i]->GetTransform().SetLocalPosition({x, 0, 0});
    items[i]->GetTransform().SetLocalScale(glm::vec3(scale));
  }
  allowedMissingShootCount->SetValue(static_cast<int32_t>(shown));
}

}  // namespace hoopcraft
