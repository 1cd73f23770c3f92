#pragma once

#include <string>

namespace hoopcraft::Constants {

// The keys of everything the game persists. All live in the persistent store except
// CalculatedDailyCoinCount, which lives in the preference store so that wiping the save does
// not hand out a second gift amount the same day.
class DataKeys {
 public:
  DataKeys() = delete;

  static inline const std::string CurrentZone{"CurrentZone"};
  static inline const std::string CurrentZoneLevel{"CurrentZoneLevel"};
  static inline const std::string CoinCount{"CoinCount"};
  static inline const std::string AppVolumeEnabled{"AppVolumeEnabled"};
  static inline const std::string GameMusicEnabled{"GameMusicEnabled"};
  static inline const std::string VibrationEnabled{"VibrationEnabled"};
  static inline const std::string SelectedCourtName{"SelectedCourtName"};
  static inline const std::string AllTimeArcadeShootCount{"AllTimeArcadeShootCount"};
  static inline const std::string AllTimeArcadeSuccessShootCount{"AllTimeArcadeSuccessShootCount"};
  // 64-bit seconds.
  static inline const std::string LastDailyGiftTime{"LastDailyGiftTime"};
  // Preference store.
  static inline const std::string CalculatedDailyCoinCount{"CalculatedDailyCoinCount"};
  static inline const std::string CurrentRewardObjectIndex{"CurrentRewardObjectIndex"};
  static inline const std::string CurrentRewardProgress{"CurrentRewardProgress"};
  // Preference store: the options screen's volume sliders, in percent (100 when absent).
  static inline const std::string MusicVolume{"MusicVolume"};
  static inline const std::string EffectsVolume{"EffectsVolume"};
};

}  // namespace hoopcraft::Constants
