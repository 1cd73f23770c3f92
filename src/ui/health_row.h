#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

class ZoneSettings;

// Keeps the health row (HealthUi, on the same object) as long as the level's miss limit: it
// shows that many of the row's items, centred, spaced (and if need be shrunk) to fit `width`,
// hides the rest, and
// writes the limit into `allowedMissingShootCount`, which the row counts its items by. A level
// with no miss limit shows none. The row is built with as many items as the largest limit of
// the content, so that they always match.
class HealthRow : public platform::ComponentOf<HealthRow> {
 public:
  // Between the items' centres at most, and the row's widest span, in the row's units.
  float spacing = 0.26f;
  float width = 1.5f;
  platform::Variable<int32_t>* allowedMissingShootCount = nullptr;
  platform::Variable<int32_t>* currentZone = nullptr;
  platform::Variable<int32_t>* currentZoneLevel = nullptr;
  platform::ValueList<ZoneSettings*>* zoneSettings = nullptr;

  void OnActivate() override;

  void Apply();
};

}  // namespace hoopcraft
