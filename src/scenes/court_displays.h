#pragma once

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "scenes/content.h"

namespace hoopcraft {

// What a court shows of the play round its hoop (built after CourtBuilder):
//
//   Turntable/Hoop
//     Score          GamePlayScore: the score in 3D text on the board, above the square; it
//                    turns with the board
//   HoopDisplays     where the hoop stands at rest, which stays when the hoop turns away
//     Health         HealthUi, HealthRow: a row of hearts under the net, one per miss the
//       Item1 … ItemN  level allows (N: the most any level of the content allows)
//     Callout        ShotCallout: "+1", "SWISH" or "MISS" over the ring after each throw
//
// It also gives the court's zone record its picture (DisplayPictures::CourtBadge).
class CourtDisplays {
 public:
  CourtDisplays() = delete;

  static void Build(platform::Engine& engine, platform::GameObject& court,
                    const Content::Court& content, const Content& all);

  // The most misses any level of the content allows.
  static int32_t MostMissesAllowed(const Content& content);
};

}  // namespace hoopcraft
