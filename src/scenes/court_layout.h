#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "scenes/content.h"

namespace hoopcraft {

// Where a court's parts go, worked out from its content: pure geometry, shared by the court's
// assembly, the content checks and the tests.
class CourtLayout {
 public:
  // The launch moves every aim point this far beyond itself (away from the shooter,
  // horizontally) and this far up.
  static constexpr float kAimCorrection = 0.07f;

  struct CameraPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
  };

  CourtLayout() = delete;

  static glm::vec3 TopCentre(const Content::ShootingArea& area);
  // The tap mode's shooting positions: the court's own, or else its shooting areas' top
  // centres.
  static std::vector<glm::vec3> TapPositions(const Content::Court& court);
  // The middle of the shooting areas' top faces.
  static glm::vec3 ShootersCentre(const Content::Court& court);
  // Horizontal unit vector from the shooters to the ring: the way the hoop faces away.
  static glm::vec3 AwayFromShooters(const Content::Court& court);
  // The hoop's rotation: its local +z points away from the shooters, +y up.
  static glm::quat HoopRotation(const Content::Court& court);

  // The hoop's target point. The launch lifts and lengthens every aim by kAimCorrection; the
  // target lies that much lower than the ring and that much short of it, seen from the middle
  // of the shooting areas, so that an exact throw crosses the ring's plane at its centre, moved
  // on by the hoop's `aimPastCentre`.
  static glm::vec3 TargetPoint(const Content::Court& court);

  // Points the camera must show: the shooting areas (their top faces and their feet), the ring
  // and the backboard.
  static std::vector<glm::vec3> PointsToFrame(const Content::Court& court);
  // A camera behind the shooting areas, looking past them at the hoop and tilted down by
  // `pitchDegrees`, drawn back just far enough that every point of PointsToFrame lies inside
  // `margin` (0…1) of a view of `fieldOfViewDegrees` (vertical) and `aspect` (width/height).
  static CameraPose Camera(const Content::Court& court, float fieldOfViewDegrees, float aspect,
                           float pitchDegrees = 18.0f, float margin = 0.9f);
};

}  // namespace hoopcraft
