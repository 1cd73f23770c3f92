#pragma once

#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"

namespace hoopcraft {

class LevelSettings;

// One court: its levels in play order, each on a child object of this zone's object, so that a
// level runs only while its zone is switched on. Level n of the zone is levels[n - 1].
class ZoneSettings : public platform::ComponentOf<ZoneSettings> {
 public:
  // The court's name from content.
  std::string name;
  // The court's picture, drawn by the game from the court's content when the court is built.
  platform::Sprite icon;
  std::vector<LevelSettings*> levels;
};

}  // namespace hoopcraft
