#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/content.h"

namespace hoopcraft {

// Reads and checks the game's content. Every fault is reported, not just the first, as
// "path: problem", for example
//   courts[1].levels[3].requiredBasketCount: 12 is more than the 10 basket icons
// with 0-based list indices. Content with any fault must not be played.
//
// Format:
//   { "courts": [ { "name": "…",
//                   "look": { "sky" | "ground" | "lines" | "paint" | "backboard" | "rim" |
//                             "net" | "pole" | "ball": "#rrggbb", … },
//                   "hoop": { "position": [x, y, z], "rimRadius", "rimThickness",
//                             "rimBounciness", "backboardSize": [w, h], "backboardGap",
//                             "backboardBounciness", "netDepth", "aimPastCentre" },
//                   "shootingAreas": [ { "center": [x, y, z], "size": [x, y, z] }, … ],
//                   "ball": { "radius", "mass", "bounciness" },
//                   "levels": [ { "requiredBasketCount": 3, "shouldScoreInARow": false,
//                                 "maxFailedBasketCount": 3 }, … ],
//                   "coinPosition": [x, y, z],
//                   "bombs": [ { "position": [x, y, z], "levels": [2, 5] }, … ] }, … ],
//     "shooter": { "waitBeforeNextShoot", "waitCameraShake", "shootingHeightOffset": [x, y],
//                  "shootersMaxDistanceFromTargetPosition", "ballCountToInteractWithNet",
//                  "shootingRange", "stayInRangePercentage", "targetPositionOffset",
//                  "shootFromRandomPositions" },
//     "throwables": [ { "name": "Basketball", "model": "basketball", "radius", "mass",
//                       "bounciness" }, … ],
//     "coins": { "requiredBasketCountForCoinCreation": 10 },
//     "assets": { "<shared variable or constant>": <starting value>, … } }
// "courts" is required (at least one court, each with a unique name and at least one level);
// every other key is optional and defaults to the standard court and tuning (Content); the
// three level rules default to 3, false and 3. A court's shape is checked as a whole: the ball
// must fit through the ring, and every shooting area must stand on the ground, keep 1 m from
// the ring and lie within the power bar's reach (a required strength of at most 100). The coin
// and the bombs must lie wholly within the court's playing space (over the floor the shooting
// areas and the board span, 2 m beyond them, up to 2.5 m over the ring), a bomb clear of every
// shooting area and the space above it where the ball waits; every throwable must fit through
// every court's ring. "throwables" (in unlock order; the first is the starting ball) may not be
// empty. Unknown keys are faults, so that a misspelt rule is not silently ignored.
class ContentLoader {
 public:
  struct Result {
    Content content;
    std::vector<std::string> faults;
    bool Ok() const { return faults.empty(); }
  };

  ContentLoader() = delete;

  static Result Parse(std::string_view json);
  // A file that cannot be read is one fault naming the file.
  static Result FromFile(const std::filesystem::path& file);
  // The content built into the game.
  static Result BuiltIn();
};

}  // namespace hoopcraft
