/*
 * Mirrors shared game variables onto a panel: each handler redraws one part, and activation runs
 * all three before subscribing to later changes. The remaining misses are the only count kept
 * here; they are loaded from the zone's level settings and lowered by miss events. Those events
 * have a subscription of their own, which lasts for one level rather than for the whole
 * activation.
 */
#include "ui/main_menu.h"

#include <algorithm>

#include "core/constants/game_state.h"
#include "core/level_settings.h"
#include "core/zone_settings.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

void MainMenu::OnActivate() {
  _tapToPlayCg = tapToPlay->GetComponentInChildren<platform::CanvasGroup>(true);
  HandleGameStateChanged(gameState->Value());
  HandleOnCurrentLevelChanged(currentLevel->Value());
  HandleOnCurrentZoneLevelChanged(currentZoneLevel->Value());
  UntilDeactivated(
      gameState->Observe([this](const std::string& state) { HandleGameStateChanged(state); }));
  UntilDeactivated(
      currentLevel->Observe([this](int32_t level) { HandleOnCurrentLevelChanged(level); }));
  UntilDeactivated(
      currentZoneLevel->Observe([this](int32_t level) { HandleOnCurrentZoneLevelChanged(level); }));
}

void MainMenu::OnDeactivate() {
  // The miss subscription is not registered with UntilDeactivated, since each level replaces it,
  // so it has to be ended by hand here.
  _missedShotSubscriber.Dispose();
}

void MainMenu::HandleGameStateChanged(const std::string& state) {
  const bool waiting = state == Constants::GameState::Init;
  tapToPlay->SetActive(waiting);
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (tweens == nullptr || _tapToPlayCg == nullptr) return;
  // Back to the alpha the last pulse started from, so that a new pulse never starts half faded
  // nor runs beside an old one.
  tweens->RewindTarget(_tapToPlayCg);
  // Placed after the rewind, so leaving "Init" also ends up with the prompt's alpha restored and
  // no new pulse.
  if (!waiting) return;
  platform::CanvasGroup* group = _tapToPlayCg;
  tweens
      ->To<float>(
          group->Owner(), [group] { return group->alpha; },
          [group](float alpha) { group->alpha = alpha; }, 0.0f, animationDuration)
      .SetId(group)
      .SetLoops(-1, platform::LoopType::Yoyo);
}

void MainMenu::HandleOnCurrentLevelChanged(int32_t level) {
  levelNumber->text = "Level " + std::to_string(level);
}

void MainMenu::HandleOnCurrentZoneLevelChanged(int32_t level) {
  // The zone is read here but not observed, so when both change, the zone must be written before
  // the level. Zone 2, level 1 reads index 1, then levels.at(0).
  const ZoneSettings* zone = zoneSettings->Get(currentZone->Value() - 1);
  _remainingShootCount = zone->levels.at(static_cast<size_t>(level - 1))->maxFailedBasketCount;
  ballCountText->text = std::to_string(_remainingShootCount);
  ballCountGroupTransform->Owner().SetActive(_remainingShootCount > 0);
  // Ending the previous level's subscription first keeps one miss from being counted twice. A
  // level with no limit on misses (zero or less) hides the group and listens to nothing.
  _missedShotSubscriber.Dispose();
  if (_remainingShootCount <= 0) return;
  _missedShotSubscriber =
      missedTheShot->Observe([this](platform::GameObject* /*ball*/) { HandleOnMissedTheShot(); });
}

void MainMenu::HandleOnMissedTheShot() {
  _remainingShootCount = std::max(0, _remainingShootCount - 1);
  Punch(*ballCountGroupTransform);
  ballCountText->text = std::to_string(_remainingShootCount);
}

void MainMenu::Punch(platform::Transform& transform) const {
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) {
    tweens->PunchScale(transform.Owner(), glm::vec3(0.1f), 1.0f, 10, 1.0f);
  }
}

}  // namespace hoopcraft
