#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace hoopcraft {

class LevelSettings;

// One court: its levels in play order, each on a child object of this zone's object, so that a
// level runs only while its zone is switched on. Level n of the zone is levels[n - 1].
class ZoneSettings : public platform::ComponentOf<ZoneSettings> {
 public:
  // The court's name from content; the zone picture joins it with the sprite work.
  std::string name;
  std::vector<LevelSettings*> levels;
};

}  // namespace hoopcraft
