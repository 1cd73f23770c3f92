/*
 * Writes one of two percentages to a label. The component listens to both variables whatever its
 * type, and each handler checks statsType before writing, so exactly one of them reaches the text.
 */
#include "ui/shooting_stats.h"

#include <stdexcept>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/ui/text_label.h"

namespace hoopcraft::DefaultNamespace {

void ShootingStats::OnActivate() {
  _text = Owner().GetComponent<platform::TextLabel>();
  if (_text == nullptr) {
    throw std::logic_error("ShootingStats on '" + Owner().Path() + "' has no TextLabel");
  }
  UntilDeactivated(allTimeArcadeShootPercentage->Observe(
      [this](int32_t percentage) { OnAllTimeArcadeShootPercentageChanged(percentage); }));
  UntilDeactivated(currentGameShootPercentage->Observe(
      [this](int32_t percentage) { OnCurrentGameShootPercentageChanged(percentage); }));
  // Observing brings only later changes, so the present values are drawn by hand. Both calls are
  // needed because the handlers, not this method, know which percentage is wanted.
  OnAllTimeArcadeShootPercentageChanged(allTimeArcadeShootPercentage->Value());
  OnCurrentGameShootPercentageChanged(currentGameShootPercentage->Value());
}

void ShootingStats::OnAllTimeArcadeShootPercentageChanged(int32_t percentage) {
  // Without this test a change of the other percentage would overwrite the label.
  if (statsType == StatsType::ShootingAccuracyInAllTime) _text->text = std::to_string(percentage);
}

void ShootingStats::OnCurrentGameShootPercentageChanged(int32_t percentage) {
  if (statsType == StatsType::ShootingAccuracyInCurrentGame) {
    _text->text = std::to_string(percentage);
  }
}

}  // namespace hoopcraft::DefaultNamespace
