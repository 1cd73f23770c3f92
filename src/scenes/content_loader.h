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
//                   "defender": { "position": [x, y, z], "offsetFromShooter", "soundDelay",
//                                 "jersey", "skin": "#rrggbb" },
//                   "turningHoop": { "blockCount", "duration", "waitAfterFirstAnimation",
//                                    "singleAnimation" },
//                   "levels": [ { "requiredBasketCount": 3, "shouldScoreInARow": false,
//                                 "maxFailedBasketCount": 3,
//                                 "blockRuleSets": [ "<rule set name>", … ] }, … ] }, … ],
//     "shooter": { "waitBeforeNextShoot", "waitCameraShake", "shootingHeightOffset": [x, y],
//                  "shootersMaxDistanceFromTargetPosition", "ballCountToInteractWithNet",
//                  "shootingRange", "stayInRangePercentage", "targetPositionOffset",
//                  "shootFromRandomPositions" },
//     "assets": { "<shared variable or constant>": <starting value>, … },
//     "blockRuleSets": { "<name>": { "loopAll": false,
//                                    "settings": [ { "shootType": "Success" | "Fail" | "Any",
//                                                    "requiredShootCount": <count>,
//                                                    "blocker": "Human" | "Hoop",
//                                                    "blockCount": <count>,
//                                                    "waitForNextBlock", "loop" }, … ] }, … } }
// A <count> is a whole number, or a range {"min": a, "max": b} drawn from with both ends
// included. The obstacles' numbers must lie in: defender position y 0…3 (his feet above the
// ground), offsetFromShooter 0.3…6, soundDelay 0…2; turningHoop blockCount 1…100 (the blocks
// it makes by itself as its court opens), duration 0.05…5, waitAfterFirstAnimation 0…10; a
// rule's requiredShootCount 1…1000, blockCount 1…100 (a defender jumps at least once, a hoop
// given 0 would turn without end), waitForNextBlock 0…60. A rule set needs at least one rule;
// a level may name only rule sets that exist, each once, whose rules need only the blockers its
// court has.
// "courts" is required (at least one court, each with a unique name and at least one level);
// every other key is optional and defaults to the standard court and tuning (Content); the
// three level rules default to 3, false and 3. A court's shape is checked as a whole: the ball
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
