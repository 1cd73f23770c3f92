#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Keeps `selectedCourtName` on the ambience of the court in play ("default" or "beach") and
// saves it as "SelectedCourtName", when it becomes active and whenever the court changes: the
// sound manager's ambience follows the court, and the next run starts with the right one.
//
// Services used: platform::PersistentStore (required).
class CourtAmbience : public platform::ComponentOf<CourtAmbience> {
 public:
  // The ambience of court n at [n − 1]; a court past the end has the default one.
  std::vector<std::string> zoneAmbiences;
  platform::Variable<int32_t>* currentZone = nullptr;
  platform::Variable<std::string>* selectedCourtName = nullptr;

  void OnActivate() override;

  void HandleCurrentZoneChanged(int32_t zone);
};

}  // namespace hoopcraft
