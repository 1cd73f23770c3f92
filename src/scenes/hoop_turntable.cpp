/*
 * Creates the pivot a hoop stand hangs under and, where the court's content has a turning hoop,
 * adds the blocker, its sound and a floor disc. Make runs first, the hoop is then built under the
 * object it returns, and AddTurning comes last: it finds that object again by name and sizes the
 * disc from the finished pole.
 */
#include "scenes/hoop_turntable.h"

#include <glm/geometric.hpp>
#include <stdexcept>

#include "blockers/hoop_blocker.h"
#include "feedback/game_sounds.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/scene/transform.h"
#include "scenes/asset_wiring.h"

namespace hoopcraft {

using platform::GameObject;

namespace {

constexpr float kDiscThickness = 0.06f;
// The disc reaches this far beyond the pole's foot.
constexpr float kDiscMargin = 0.3f;
constexpr float kEdgeTube = 0.03f;

void DressDisc(platform::Engine& engine, GameObject& turntable, const Content::Court& content) {
  // The path must match the names the hoop was built with; without a match the disc keeps the
  // radius of 1.
  const GameObject* pole = turntable.FindChild("Hoop/Model/Pole");
  const glm::vec3 centre = turntable.GetTransform().Position();
  float radius = 1.0f;
  if (pole != nullptr) {
    const glm::vec3 foot = pole->GetTransform().Position();
    // Height is left out: a foot 0.9 away in x and 1.2 in z gives 1.5 + 0.3 = 1.8.
    radius = glm::length(glm::vec2(foot.x - centre.x, foot.z - centre.z)) + kDiscMargin;
  }
  GameObject& disc = engine.CreateObject("Disc", &turntable);
  // Only x and z come from the turntable, which hangs at ring height; the disc belongs on the
  // floor.
  disc.GetTransform().SetPosition({centre.x, kDiscThickness / 2, centre.z});
  disc.AddComponent<platform::MeshRenderer>(
      platform::ProceduralMesh::Cylinder(radius, kDiscThickness, 48),
      glm::vec4(content.look.pole, 1));
  GameObject& edge = engine.CreateObject("Edge", &disc);
  edge.GetTransform().SetLocalPosition({0, kDiscThickness / 2, 0});
  edge.AddComponent<platform::MeshRenderer>(
      platform::ProceduralMesh::Torus(radius - kEdgeTube, kEdgeTube, 64, 8),
      glm::vec4(content.look.rim, 1));
}

}  // namespace

GameObject& HoopTurntable::Make(platform::Engine& engine, GameObject& court,
                                const glm::vec3& ringCentre) {
  GameObject& turntable = engine.CreateObject(kName, &court);
  // With the pivot at the ring's centre, a turn leaves the ring in place and swings the pole round
  // it.
  turntable.GetTransform().SetPosition(ringCentre);
  turntable.GetTransform().SetLocalEulerAngles(kRestAngles);
  return turntable;
}

void HoopTurntable::AddTurning(platform::Engine& engine, GameObject& court,
                               const Content::Court& content) {
  // Leaving before the lookup means a still court never throws for want of a turntable.
  if (!content.turningHoop) return;
  GameObject* turntable = court.FindChild(kName);
  if (turntable == nullptr) {
    throw std::logic_error("court '" + court.Path() + "' has no " + kName);
  }
  const Content::TurningHoop& turning = *content.turningHoop;
  auto& blocker = turntable->AddComponent<HoopBlocker>();
  blocker.blockCount = turning.blockCount;
  blocker.duration = turning.duration;
  blocker.waitAfterFirstAnimation = turning.waitAfterFirstAnimation;
  blocker.singleAnimation = turning.singleAnimation;
  const AssetWiring wire(engine.Assets());
  blocker.isVibrationEnabled = wire.Variable<bool>("isVibrationEnabled");
  blocker.gameState = wire.Variable<std::string>("gameState");
  auto& sound = turntable->AddComponent<platform::AudioSource>(
      &engine.Assets().Get<platform::AudioClip>(GameSounds::HoopHit));
  sound.playOnAwake = false;
  DressDisc(engine, *turntable, content);
}

}  // namespace hoopcraft
