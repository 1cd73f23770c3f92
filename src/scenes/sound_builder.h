#pragma once

#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

class GameScene;

// The game's sound and haptics, three roots of the game scene built after the courts:
//
//   Ambience    CourtAmbience: the ambience of the court in play, from each court's content
//   Sound       SoundManager, with the game's clips, volumes and loops (kept across loads;
//               its audio players are added to it as sounds are first played)
//   Haptics     HapticManager
//
// The ambience comes first, so that the sound manager starts with the court in play.
class SoundBuilder {
 public:
  SoundBuilder() = delete;

  static void AddTo(GameScene& scene);
  static void Build(platform::Engine& engine, const Content& content);
};

}  // namespace hoopcraft
