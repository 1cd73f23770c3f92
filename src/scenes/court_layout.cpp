/*
 * Works out, from a court's content alone, where things stand and face: the shooting places, the
 * hoop's yaw, its aim point and a camera pose that takes in the play. ShootersCentre is the base:
 * the direction away from the shooters comes from it, and the rotation, target and camera build on
 * that, so moving one shooting area can shift them all. The functions keep no state and may be
 * called in any order.
 */
#include "scenes/court_layout.h"

#include <algorithm>
#include <cmath>

namespace hoopcraft {
namespace {

// A vector with almost no horizontal part has no usable direction, and dividing by its length
// could give NaN, so the fallback is returned instead.
glm::vec3 HorizontalUnit(const glm::vec3& v, const glm::vec3& fallback) {
  const glm::vec3 flat(v.x, 0, v.z);
  const float length = glm::length(flat);
  return length > 1e-6f ? flat / length : fallback;
}

// True when every point lies in front of a camera at `position` with these axes, inside the
// given half-extents of its view (tangents of the half angles).
bool AllInView(const std::vector<glm::vec3>& points, const glm::vec3& position,
               const glm::quat& rotation, float tanHalfX, float tanHalfY) {
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  for (const glm::vec3& point : points) {
    const glm::vec3 offset = point - position;
    const float depth = glm::dot(offset, forward);
    // Rejects points behind the camera as well as those closer than 0.5. The side limits below
    // widen with depth.
    if (depth < 0.5f) return false;
    if (std::fabs(glm::dot(offset, right)) > depth * tanHalfX) return false;
    if (std::fabs(glm::dot(offset, up)) > depth * tanHalfY) return false;
  }
  return true;
}

}  // namespace

glm::vec3 CourtLayout::TopCentre(const Content::ShootingArea& area) {
  return area.center + glm::vec3(0, area.size.y / 2, 0);
}

// Positions listed in the content replace the areas altogether; otherwise there is one per area,
// in the areas' order. With neither, the result is empty.
std::vector<glm::vec3> CourtLayout::TapPositions(const Content::Court& court) {
  if (!court.shootFromPositions.empty()) return court.shootFromPositions;
  std::vector<glm::vec3> tops;
  for (const Content::ShootingArea& area : court.shootingAreas) tops.push_back(TopCentre(area));
  return tops;
}

glm::vec3 CourtLayout::ShootersCentre(const Content::Court& court) {
  // Without areas the shooters are taken to stand 5 before the hoop on -z and 1 below it, which
  // also avoids dividing by zero below.
  if (court.shootingAreas.empty()) return court.hoop.position - glm::vec3(0, 1, 5);
  glm::vec3 sum(0);
  for (const Content::ShootingArea& area : court.shootingAreas) sum += TopCentre(area);
  return sum / static_cast<float>(court.shootingAreas.size());
}

glm::vec3 CourtLayout::AwayFromShooters(const Content::Court& court) {
  return HorizontalUnit(court.hoop.position - ShootersCentre(court), {0, 0, 1});
}

// The yaw turns local +z away from the shooters: for a direction of (1, 0, 0) it is atan2(1, 0) =
// 90 degrees. Height is ignored, so the ring stays level.
glm::quat CourtLayout::HoopRotation(const Content::Court& court) {
  const glm::vec3 away = AwayFromShooters(court);
  return glm::angleAxis(std::atan2(away.x, away.z), glm::vec3(0, 1, 0));
}

glm::vec3 CourtLayout::TargetPoint(const Content::Court& court) {
  const glm::vec3 lowered = court.hoop.position - glm::vec3(0, kAimCorrection, 0);
  // The launch shifts by the horizontal part of the 3D unit vector, so the shift shrinks with
  // the height between shooter and target.
  const glm::vec3 fromShooters = lowered - ShootersCentre(court);
  const float length = glm::length(fromShooters);
  const glm::vec3 unit = length > 1e-6f ? fromShooters / length : glm::vec3(0, 0, 1);
  const glm::vec3 past = AwayFromShooters(court) * court.hoop.aimPastCentre;
  // Takes back beforehand what the launch adds. If the way to the target is (0, 3, 4), the unit's
  // z is 0.8, so the point moves 0.8 * kAimCorrection towards the shooters, then aimPastCentre
  // towards the board.
  return lowered - glm::vec3(unit.x, 0, unit.z) * kAimCorrection + past;
}

// Gives eight points per area (the top corners and the floor below them), the board's four corners
// and the net's lower end, so three areas make 29. It is not empty even without areas, which
// Camera relies on.
std::vector<glm::vec3> CourtLayout::PointsToFrame(const Content::Court& court) {
  std::vector<glm::vec3> points;
  for (const Content::ShootingArea& area : court.shootingAreas) {
    const glm::vec3 half = area.size / 2.0f;
    for (const float x : {-half.x, half.x}) {
      for (const float z : {-half.z, half.z}) {
        points.push_back(area.center + glm::vec3(x, half.y, z));
        points.emplace_back(area.center.x + x, 0, area.center.z + z);
      }
    }
  }
  const glm::quat rotation = HoopRotation(court);
  const Content::Hoop& hoop = court.hoop;
  const float boardZ = hoop.rimRadius + hoop.backboardGap;
  const float boardBottom = -0.15f;
  for (const float x : {-hoop.backboardSize.x / 2, hoop.backboardSize.x / 2}) {
    for (const float y : {boardBottom, boardBottom + hoop.backboardSize.y}) {
      points.push_back(hoop.position + rotation * glm::vec3(x, y, boardZ));
    }
  }
  points.push_back(hoop.position - glm::vec3(0, hoop.netDepth, 0));
  return points;
}

CourtLayout::CameraPose CourtLayout::Camera(const Content::Court& court, float fieldOfViewDegrees,
                                            float aspect, float pitchDegrees, float margin) {
  const std::vector<glm::vec3> points = PointsToFrame(court);
  const glm::vec3 away = AwayFromShooters(court);
  const float yaw = std::atan2(away.x, away.z);
  CameraPose pose;
  // Pitch acts first and yaw second, so the view tilts without rolling; a positive pitch looks
  // down.
  pose.rotation = glm::angleAxis(yaw, glm::vec3(0, 1, 0)) *
                  glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
  // A margin below 1 leaves a border: 70 degrees and 0.9 give 0.70 * 0.9 = 0.63 up and down, and
  // at 9:16 about 0.35 sideways.
  const float tanHalfY = std::tan(glm::radians(fieldOfViewDegrees) / 2) * margin;
  const float tanHalfX = std::tan(glm::radians(fieldOfViewDegrees) / 2) * aspect * margin;

  // Aim at the middle of what must be seen, then back off along the view until it all fits.
  glm::vec3 low = points.front();
  glm::vec3 high = points.front();
  for (const glm::vec3& point : points) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  const glm::vec3 middle = (low + high) / 2.0f;
  const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
  float near = 0;
  float far = 200;
  // Halves the range between a distance taken as too close and one taken as far enough. Backing
  // off adds depth without changing sideways offsets, so once all points fit they go on fitting.
  // The far end is used because it passed the test, unless nothing fits and it stays at 200.
  for (int i = 0; i < 60; ++i) {
    const float distance = (near + far) / 2;
    if (AllInView(points, middle - forward * distance, pose.rotation, tanHalfX, tanHalfY)) {
      far = distance;
    } else {
      near = distance;
    }
  }
  pose.position = middle - forward * far;
  return pose;
}

}  // namespace hoopcraft
