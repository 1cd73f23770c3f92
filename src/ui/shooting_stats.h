#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class TextLabel;
}

namespace DefaultNamespace {

enum class StatsType { ShootingAccuracyInAllTime = 0, ShootingAccuracyInCurrentGame = 1 };

// One of the two accuracy percentages, as a bare number (the percent sign is the layout's), on
// the text label of its object. The game works the percentages out at each level end; until
// the first one in a run the current-level kind shows what the variable already holds.
class ShootingStats : public platform::ComponentOf<ShootingStats> {
 public:
  StatsType statsType = StatsType::ShootingAccuracyInAllTime;
  platform::Variable<int32_t>* allTimeArcadeShootPercentage = nullptr;
  platform::Variable<int32_t>* currentGameShootPercentage = nullptr;

  void OnActivate() override;

  void OnAllTimeArcadeShootPercentageChanged(int32_t percentage);
  void OnCurrentGameShootPercentageChanged(int32_t percentage);

 private:
  platform::TextLabel* _text = nullptr;
};

}  // namespace DefaultNamespace
}  // namespace hoopcraft
