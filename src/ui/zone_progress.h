#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

class ZoneSettings;

namespace platform {
class Image;
}

// Where the player stands in the court: the court's picture, the next court's (after the last
// court, the first), and a row of up to seven level icons: the levels passed, the one being
// played, those to come; when a level ends, its icon turns passed or failed with a punch.
// A court of more than seven levels shows its first seven.
//
// Its object has at least eight children; children 1 to 7 each hold the image of one level
// icon on their first child, that child being the icon's slot (child 0 is not used).
// Service used: platform::TweenService (the punch; skipped when the engine has none).
class ZoneProgress : public platform::ComponentOf<ZoneProgress> {
 public:
  static constexpr int kLevelIconCount = 7;

  // What a level icon tells; its picture's colour and shape say it on screen.
  enum class LevelState { Coming, Current, Passed, Failed };

  platform::Image* currentZoneImage = nullptr;
  platform::Image* nextZoneImage = nullptr;
  platform::Sprite passedLevelIcon;
  platform::Sprite failedLevelIcon;
  platform::Sprite currentLevelIcon;
  platform::Sprite incomingLevelIcon;
  // Optional: while `isColourSafe` is on, the passed and failed levels show these instead, whose
  // discs stand apart by lightness as well as hue (a pale disc passed, a dark one failed).
  platform::Variable<bool>* isColourSafe = nullptr;
  platform::Sprite safePassedLevelIcon;
  platform::Sprite safeFailedLevelIcon;
  glm::vec3 punchScale{0.3f};
  float duration = 0.6f;
  platform::Variable<std::string>* gameState = nullptr;
  platform::Variable<int32_t>* currentZoneLevel = nullptr;
  platform::Variable<int32_t>* currentZone = nullptr;
  platform::ValueList<ZoneSettings*>* zoneSettings = nullptr;

  void OnActivate() override;

  void HandleOnCurrentZoneChanged(int32_t zone);
  void HandleOnCurrentZoneLevelChanged(int32_t level);

  const std::vector<platform::Image*>& LevelIcons() const { return _levelIcons; }
  // The state of the level icon shown at `icon` (0 to 6), for a cue beside its picture; icons
  // past the court's levels are hidden and read Coming.
  LevelState StateOf(size_t icon) const { return _states.at(icon); }

 private:
  void Show(size_t icon, LevelState state);
  const platform::Sprite& PictureOf(LevelState state) const;
  void Punch(platform::Image& icon) const;

  std::vector<platform::Image*> _levelIcons;
  std::array<LevelState, kLevelIconCount> _states{};
};

}  // namespace hoopcraft
