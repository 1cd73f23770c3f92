#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

class LevelSettings;
class ZoneSettings;

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

// Tells the player what the level asks, under the level number ("Score 3 in a row · 5 misses
// allowed"), and names the court at its first level, where a new court begins.
class LevelGoal : public platform::ComponentOf<LevelGoal> {
 public:
  platform::TextLabel* goalText = nullptr;
  platform::TextLabel* courtName = nullptr;
  // What holds the court's name, shown only at a court's first level.
  platform::GameObject* courtBanner = nullptr;
  platform::Variable<int32_t>* currentZone = nullptr;
  platform::Variable<int32_t>* currentZoneLevel = nullptr;
  platform::ValueList<ZoneSettings*>* zoneSettings = nullptr;

  void OnActivate() override;

  // "Score 3", "Score 3 in a row", then "5 misses allowed", "1 miss allowed" or "no miss
  // limit".
  static std::string Describe(const LevelSettings& level);

 private:
  void Show();
};

}  // namespace hoopcraft
