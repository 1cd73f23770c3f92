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
//                                 "maxFailedBasketCount": 3 }, … ] }, … ],
//     "shooter": { "waitBeforeNextShoot", "waitCameraShake", "shootingHeightOffset": [x, y],
//                  "shootersMaxDistanceFromTargetPosition", "ballCountToInteractWithNet",
//                  "shootingRange", "stayInRangePercentage", "targetPositionOffset",
//                  "shootFromRandomPositions" },
//     "effects": { "fingerLinePoints": 120 },
//     "assets": { "<shared variable or constant>": <starting value>, … } }
// "courts" is required (at least one court, each with a unique name and at least one level);
// every other key is optional and defaults to the standard court and tuning (Content); the
// three level rules default to 3, false and 3. "fingerLinePoints" (2 to 10000) is how many of
// its newest points the finger line keeps. A court's shape is checked as a whole: the ball
// must fit through the ring, and every shooting area must stand on the ground, keep 1 m from
// the ring and lie within the power bar's reach (a required strength of at most 100). Unknown
// keys are faults, so that a misspelt rule is not silently ignored.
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
