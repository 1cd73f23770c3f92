/*
 * Draws the current and next zone's pictures and a row of level icons. Each level icon's state
 * follows from its position relative to the current level, and for the current one from the game
 * state as well. Changes of level and of game state therefore run the same handler, which redraws
 * the whole row. The states are remembered in _states, so that a change of the colour setting can
 * swap pictures without working them out again.
 */
#include "ui/zone_progress.h"

#include <stdexcept>

#include "core/constants/game_state.h"
#include "core/zone_settings.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/image.h"

namespace hoopcraft {

using Constants::GameState;

void ZoneProgress::OnActivate() {
  _levelIcons.clear();
  for (int i = 0; i < kLevelIconCount; ++i) {
    // Level slots start at the second child, so icon 0 is found under child 1.
    platform::GameObject& slot = Owner().Child(static_cast<size_t>(i + 1)).Child(0);
    auto* image = slot.GetComponent<platform::Image>();
    if (image == nullptr) throw std::logic_error("level icon '" + slot.Path() + "' has no Image");
    _levelIcons.push_back(image);
  }
  HandleOnCurrentZoneChanged(currentZone->Value());
  HandleOnCurrentZoneLevelChanged(currentZoneLevel->Value());
  UntilDeactivated(
      currentZone->Observe([this](int32_t zone) { HandleOnCurrentZoneChanged(zone); }));
  UntilDeactivated(
      currentZoneLevel->Observe([this](int32_t level) { HandleOnCurrentZoneLevelChanged(level); }));
  UntilDeactivated(gameState->Observe([this](const std::string& /*state*/) {
    HandleOnCurrentZoneLevelChanged(currentZoneLevel->Value());
  }));
  if (isColourSafe != nullptr) {
    // Redraws from the stored states instead of calling the level handler, which would punch the
    // current icon again after a finished level.
    UntilDeactivated(isColourSafe->Observe([this](bool /*safe*/) {
      for (size_t icon = 0; icon < _levelIcons.size(); ++icon) Show(icon, _states[icon]);
    }));
  }
}

void ZoneProgress::HandleOnCurrentZoneChanged(int32_t zone) {
  const int count = zoneSettings->Count();
  currentZoneImage->sprite = zoneSettings->Get(zone - 1)->icon;
  // Zones count from 1, so `zone` is already the index of the next one. With 5 zones, zone 4 shows
  // indexes 3 and 4, and zone 5 shows 4 and wraps round to 0.
  nextZoneImage->sprite = zoneSettings->Get(zone < count ? zone : 0)->icon;
}

void ZoneProgress::HandleOnCurrentZoneLevelChanged(int32_t level) {
  const auto levelCount =
      static_cast<int>(zoneSettings->Get(currentZone->Value() - 1)->levels.size());
  // For level 3 this is 2: icons 0 and 1 are passed, icon 2 depends on the game state, and the
  // later ones are still to come.
  const int current = level - 1;
  const std::string& state = gameState->Value();
  for (int i = 0; i < kLevelIconCount; ++i) {
    const auto icon = static_cast<size_t>(i);
    _levelIcons[icon]->Owner().SetActive(i < levelCount);
    if (i >= levelCount) {
      // Hidden icons get a state too, since the colour setting's redraw goes through all of them.
      _states[icon] = LevelState::Coming;
    } else if (i < current) {
      Show(icon, LevelState::Passed);
    } else if (i > current) {
      Show(icon, LevelState::Coming);
    } else if (state == GameState::GameComplete) {
      Show(icon, LevelState::Passed);
      Punch(*_levelIcons[icon]);
    } else if (state == GameState::GameOver) {
      Show(icon, LevelState::Failed);
      Punch(*_levelIcons[icon]);
    } else {
      Show(icon, LevelState::Current);
    }
  }
}

void ZoneProgress::Show(size_t icon, LevelState state) {
  // Storing the state together with the picture keeps the two in step for later redraws.
  _states[icon] = state;
  _levelIcons[icon]->sprite = PictureOf(state);
}

const platform::Sprite& ZoneProgress::PictureOf(LevelState state) const {
  const bool safe = isColourSafe != nullptr && isColourSafe->Value();
  // Only passed and failed levels have a colour-safe picture; the current and coming ones fall
  // through to the ordinary set.
  if (safe && state == LevelState::Passed) return safePassedLevelIcon;
  if (safe && state == LevelState::Failed) return safeFailedLevelIcon;
  switch (state) {
    case LevelState::Current:
      return currentLevelIcon;
    case LevelState::Passed:
      return passedLevelIcon;
    case LevelState::Failed:
      return failedLevelIcon;
    case LevelState::Coming:
      break;
  }
  return incomingLevelIcon;
}

void ZoneProgress::Punch(platform::Image& icon) const {
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) {
    tweens->PunchScale(icon.Owner(), punchScale, duration, 10, 1.0f);
  }
}

}  // namespace hoopcraft
