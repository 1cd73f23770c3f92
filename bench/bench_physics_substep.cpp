// Backs the choice of the physics substep (PhysicsWorld::Settings::substep) with two figures per
// candidate substep:
//  1. How close a ball launched with CalculateLaunchData (no reclamation) passes its aim point,
//     for throws of 6 to 8 m with arc heights of 0.5 to 1.5 m: the smallest distance from the
//     aim point to the path swept between substeps. With the adapter's launch raise, and without
//     it (what plain Bullet does).
//  2. How often a throw at the court's hoop ends the same way (scored or not, rim touched or not)
//     as with a 1/960 s substep, over the same 200 throws aimed within 0.3 m of the hoop.
// Prints its figures; asserts nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "court_fixture.h"

namespace hoopcraft::bench {
namespace {

float DistanceToSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 along = b - a;
  const float length2 = glm::dot(along, along);
  const float t = length2 > 0 ? std::clamp(glm::dot(point - a, along) / length2, 0.0f, 1.0f) : 0;
  return glm::length(a + along * t - point);
}

float AimMiss(float substep, float distance, float height, bool raise) {
  platform::Engine engine;
  platform::PhysicsWorld::Settings settings;
  settings.substep = substep;
  platform::PhysicsWorld& world = platform::PhysicsWorld::Install(engine, settings);
  platform::GameObject& ball = engine.CreateObject("ball");
  const glm::vec3 start(0, 1.8f, 0);
  const glm::vec3 aim(0.2f, 3.05f, distance);
  ball.GetTransform().SetPosition(start);
  auto& body = ball.AddComponent<platform::RigidBody>(kBallMass);
  ball.AddComponent<platform::SphereCollider>(kBallRadius);
  engine.AwakenNewObjects();
  const auto launch =
      Helpers::MovementHelpers::CalculateLaunchData(start, aim, height, false, world);
  // Without the raise: undo the ½·g·dt the adapter adds, as plain Bullet would fly it.
  const glm::vec3 undo = raise ? glm::vec3(0) : 0.5f * world.Gravity() * substep;
  body.SetVelocity(launch.initialVelocity + undo);
  float nearest = glm::length(aim - start);
  glm::vec3 previous = start;
  const auto steps = static_cast<int64_t>((launch.timeToTarget + 0.1f) / substep);
  while (world.SubstepCount() < steps) {
    world.Advance(substep);
    const glm::vec3 now = ball.GetTransform().Position();
    nearest = std::min(nearest, DistanceToSegment(aim, previous, now));
    previous = now;
  }
  return nearest;
}

void PrintAimErrors(const std::vector<float>& substeps) {
  std::printf("Aim-point error, throws of 6-8 m, arcs 0.5-1.5 m (25 throws), in mm:\n");
  std::printf("  %-9s %14s %14s %14s %14s\n", "substep", "max (raise)", "mean (raise)",
              "max (plain)", "mean (plain)");
  for (const float substep : substeps) {
    float max[2] = {0, 0};
    float sum[2] = {0, 0};
    int count = 0;
    for (float distance = 6; distance <= 8.001f; distance += 0.5f) {
      for (float height = 0.5f; height <= 1.501f; height += 0.25f) {
        for (int raise = 0; raise < 2; ++raise) {
          const float miss = AimMiss(substep, distance, height, raise == 1) * 1000;
          max[raise] = std::max(max[raise], miss);
          sum[raise] += miss;
        }
        ++count;
      }
    }
    std::printf("  1/%-7.0f %14.3f %14.3f %14.1f %14.1f\n", 1 / substep, max[1], sum[1] / count,
                max[0], sum[0] / count);
  }
}

struct Outcome {
  bool scored;
  bool rim;
};

std::vector<Outcome> PlayThrows(float substep, const std::vector<Throw>& throws) {
  Court court(substep, 1, true);
  std::vector<Outcome> outcomes;
  for (const Throw& shot : throws) {
    const ShotWatch::Tally before = court.tally;
    court.Launch(0, shot);
    for (int frame = 0; frame < 150; ++frame) court.engine.StepFrame(1.0f / 60);
    outcomes.push_back({court.tally.scored > before.scored, court.tally.rimHits > before.rimHits});
  }
  return outcomes;
}

void PrintOutcomeAgreement(const std::vector<float>& substeps) {
  const std::vector<Throw> throws = RandomThrows(200, 0.3f, 7);
  const std::vector<Outcome> reference = PlayThrows(1.0f / 960, throws);
  const auto scored =
      std::count_if(reference.begin(), reference.end(), [](const Outcome& o) { return o.scored; });
  const auto rim =
      std::count_if(reference.begin(), reference.end(), [](const Outcome& o) { return o.rim; });
  std::printf(
      "\nOutcomes of 200 throws at the hoop against a 1/960 s substep (%ld scored, %ld "
      "touched the rim there):\n",
      static_cast<long>(scored), static_cast<long>(rim));
  std::printf("  %-9s %16s %16s %10s %10s\n", "substep", "same score", "same rim touch", "scored",
              "rim");
  for (const float substep : substeps) {
    const std::vector<Outcome> outcomes = PlayThrows(substep, throws);
    int sameScore = 0, sameRim = 0, scoredHere = 0, rimHere = 0;
    for (size_t i = 0; i < throws.size(); ++i) {
      sameScore += outcomes[i].scored == reference[i].scored;
      sameRim += outcomes[i].rim == reference[i].rim;
      scoredHere += outcomes[i].scored;
      rimHere += outcomes[i].rim;
    }
    std::printf("  1/%-7.0f %15.1f%% %15.1f%% %10d %10d\n", 1 / substep,
                100.0 * sameScore / static_cast<double>(throws.size()),
                100.0 * sameRim / static_cast<double>(throws.size()), scoredHere, rimHere);
  }
}

}  // namespace
}  // namespace hoopcraft::bench

int main() {
  const std::vector<float> substeps = {1.0f / 60, 1.0f / 120, 1.0f / 240, 1.0f / 480};
  hoopcraft::bench::PrintAimErrors(substeps);
  hoopcraft::bench::PrintOutcomeAgreement(substeps);
  return 0;
}
