#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

class ZoneSettings;

// The log's account of play, one line at info level each time a level is ready (loaded,
// restarted, or the next one), when play of it starts, and when it ends, won or lost, with its
// baskets, misses and throws: "level 3 (Schoolyard, level 3) won: 4 baskets, 1 miss, 5 throws".
// A pause or the options coming and going write nothing, and nothing is written per frame.
class LevelLog : public platform::ComponentOf<LevelLog> {
 public:
  platform::Variable<std::string>* gameState = nullptr;
  platform::Variable<int32_t>* currentZone = nullptr;
  platform::Variable<int32_t>* currentZoneLevel = nullptr;
  platform::ValueList<ZoneSettings*>* zonesList = nullptr;
  platform::Variable<int32_t>* scoredShootCountInCurrentLevel = nullptr;
  platform::Variable<int32_t>* missedShootCountInCurrentLevel = nullptr;
  platform::Variable<int32_t>* allShootCountInOneLevel = nullptr;

  void OnActivate() override;
  // The "Init" written as the game closes is no level being ready.
  void OnAppQuit() override { _closing = true; }

  void HandleGameStateChanged(const std::string& state, const std::string& previous);

 private:
  // "level 3 (Schoolyard, level 3)", from the zone and level, which are current before the
  // overall level number is when the next level loads.
  std::string Level() const;
  std::string Counts() const;

  bool _closing = false;
};

}  // namespace hoopcraft
