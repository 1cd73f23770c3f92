/*
 * Builds a court's defender as a small tree of objects under the court: the outer object stands at
 * the content position, the figure inside it carries the collider and leaps, and the body inside
 * that squashes and holds the visible parts. The jump clip addresses this tree by name, so the
 * object names and the clip's paths must change together. The proportions at the top are shared by
 * the arm meshes, the collider and the arm keys, which keeps the waiting pose, the hitbox and the
 * ends of the jump in step. HumanBlocker, added last, gets its settings from the content and its
 * positions and game state from the shared variables.
 */
#include "scenes/defender_builder.h"

#include <glm/geometric.hpp>
#include <string>

#include "blockers/human_blocker.h"
#include "feedback/game_sounds.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/transform.h"
#include "scenes/asset_wiring.h"
#include "scenes/court_layout.h"

namespace hoopcraft {

using platform::AnimatedProperty;
using platform::Ease;
using platform::GameObject;
using platform::Keyframe;
using platform::ProceduralMesh;

namespace {

// A tall centre: his raised hands reach this high when he stands.
constexpr float kShoulderHeight = 1.8f;
// Measured from the shoulder. The hand's centre sits 0.02 beyond it, so with the arm straight up
// the hand's top is at 1.8 + 0.77 + 0.085 = 2.655.
constexpr float kArmLength = 0.75f;
constexpr float kShoulderHalfWidth = 0.3f;
// Arms held up and a little apart while he waits; straight up at the top of a jump.
constexpr float kArmsWaiting = 16.0f;
// Degrees from straight up, as are the other two arm angles; the crouch spreads the arms widest.
constexpr float kArmsCrouched = 42.0f;
constexpr float kArmsLeaping = 5.0f;
// His reach with the arms up and apart: wider than his shoulders.
constexpr float kHitboxWidth = 1.1f;
// The box is centred on the figure, so it reaches 0.55 to each side. A waiting hand's centre lies
// at 0.3 + 0.77 · sin 16° ≈ 0.51, just inside it.
constexpr float kHitboxDepth = 0.4f;

glm::vec4 Opaque(const glm::vec3& rgb) {
  return {rgb, 1};
}

// `at` is relative to the parent, so a part follows whatever the clip does to the objects above
// it.
GameObject& Part(platform::Engine& engine, const char* name, GameObject& parent,
                 const glm::vec3& at) {
  GameObject& part = engine.CreateObject(name, &parent);
  part.GetTransform().SetLocalPosition(at);
  return part;
}

void Paint(GameObject& object, std::shared_ptr<platform::Mesh> mesh, const glm::vec3& rgb) {
  object.AddComponent<platform::MeshRenderer>(std::move(mesh), Opaque(rgb));
}

// An arm that turns at its shoulder: the sleeve, the bare arm and the hand go up from there.
void BuildArm(platform::Engine& engine, GameObject& body, const char* name, float side,
              const Content::Defender& look) {
  // The arm object itself has no mesh and sits exactly at the shoulder. Turning it swings the
  // parts above it about that point, which is what the clip's arm keys rely on.
  GameObject& arm = Part(engine, name, body, {side * kShoulderHalfWidth, kShoulderHeight, 0});
  // The sign mirrors the lean: with side = 1 the angle is -16° about z, which tips the arm towards
  // +x, and with side = -1 it tips towards -x, so both arms lean outwards.
  arm.GetTransform().SetLocalEulerAngles({0, 0, -side * kArmsWaiting});
  Paint(Part(engine, "Sleeve", arm, {0, 0.08f, 0}), ProceduralMesh::Capsule(0.085f, 0.24f, 12, 6),
        look.jersey);
  Paint(Part(engine, "Forearm", arm, {0, kArmLength / 2, 0}),
        ProceduralMesh::Capsule(0.07f, kArmLength, 12, 6), look.skin);
  Paint(Part(engine, "Hand", arm, {0, kArmLength + 0.02f, 0}),
        ProceduralMesh::Sphere(0.085f, 12, 8), look.skin);
}

// Expects court.defender to be set, as Build checks before calling. Heights are measured from the
// body's origin at the floor, so scaling the body squashes it towards the feet and not about the
// waist.
void BuildBody(platform::Engine& engine, GameObject& figure, const Content::Court& court) {
  const Content::Defender& look = *court.defender;
  const glm::vec3 shorts = look.jersey * 0.55f;
  GameObject& body = Part(engine, "Body", figure, {0, 0, 0});
  for (const float side : {-1.0f, 1.0f}) {
    const char* leg = side < 0 ? "LegLeft" : "LegRight";
    const char* shoe = side < 0 ? "ShoeLeft" : "ShoeRight";
    Paint(Part(engine, leg, body, {side * 0.13f, 0.52f, 0}),
          ProceduralMesh::Capsule(0.09f, 0.96f, 12, 6), look.skin);
    Paint(Part(engine, shoe, body, {side * 0.13f, 0.05f, 0.05f}),
          ProceduralMesh::Box({0.15f, 0.1f, 0.3f}), court.look.lines);
  }
  Paint(Part(engine, "Shorts", body, {0, 0.98f, 0}), ProceduralMesh::Box({0.5f, 0.34f, 0.3f}),
        shorts);
  Paint(Part(engine, "Torso", body, {0, 1.46f, 0}), ProceduralMesh::Box({0.52f, 0.72f, 0.28f}),
        look.jersey);
  // The torso's front face is at z = 0.28 / 2 = 0.14; the number floats 0.005 in front of it so
  // that the two surfaces do not fight for the same depth.
  GameObject& number = Part(engine, "Number", body, {0, 1.5f, 0.145f});
  // Text reads along the object's +z; he faces his own +z.
  number.GetTransform().SetLocalEulerAngles({0, 180, 0});
  auto& digits = number.AddComponent<platform::TextMesh>();
  digits.text = "00";
  digits.size = 0.28f;
  digits.color = Opaque(court.look.lines);
  Paint(Part(engine, "Neck", body, {0, 1.88f, 0}), ProceduralMesh::Cylinder(0.06f, 0.12f, 12),
        look.skin);
  Paint(Part(engine, "Head", body, {0, 2.04f, 0}), ProceduralMesh::Sphere(0.14f, 16, 10),
        look.skin);
  BuildArm(engine, body, "ArmLeft", -1, look);
  BuildArm(engine, body, "ArmRight", 1, look);
}

// Starts and ends on the angle BuildArm sets, so the arms do not jump when the clip begins or
// ends. The equal angles at 0.45 and 0.85 hold the arms up through the top of the leap and the
// whole fall.
std::vector<Keyframe> ArmKeys(float side) {
  const auto at = [side](float degrees) { return glm::vec3(0, 0, -side * degrees); };
  return {{0.0f, at(kArmsWaiting)},
          {0.22f, at(kArmsCrouched), Ease::OutQuad},
          {0.45f, at(kArmsLeaping), Ease::OutQuad},
          {0.85f, at(kArmsLeaping)},
          {1.0f, at(kArmsWaiting), Ease::InOutQuad}};
}

}  // namespace

// Makes a new controller on each call. Clip paths start below the object that holds the Animator,
// here the defender, so "Figure/Body" names the body that Build and BuildBody create.
std::shared_ptr<const platform::AnimatorController> DefenderBuilder::JumpController() {
  auto jump = std::make_shared<platform::AnimationClip>("Jump", kJumpSeconds);
  // The feet stay down until 0.25 while the body crouches, peak at 0.55 and are back at 0.85.
  // OutQuad on the rise and InQuad on the fall slow him towards the top and speed him up on the
  // way down, like a thrown body.
  jump->Add("Figure", AnimatedProperty::LocalPosition,
            {{0.0f, glm::vec3(0)},
             {0.25f, glm::vec3(0)},
             {0.55f, glm::vec3(0, kLeapHeight, 0), Ease::OutQuad},
             {0.85f, glm::vec3(0), Ease::InQuad},
             {1.0f, glm::vec3(0)}});
  // The squash is put on the body and not on the figure, so the collider keeps its size. When the
  // body is lowered to 0.86 it widens to 1.06, and the stretch before the top does the reverse.
  jump->Add("Figure/Body", AnimatedProperty::LocalScale,
            {{0.0f, glm::vec3(1)},
             {0.22f, glm::vec3(1.06f, 0.86f, 1.06f), Ease::OutQuad},
             {0.32f, glm::vec3(0.96f, 1.06f, 0.96f), Ease::OutQuad},
             {0.55f, glm::vec3(1), Ease::InOutQuad},
             {0.85f, glm::vec3(1)},
             {0.9f, glm::vec3(1.05f, 0.9f, 1.05f), Ease::OutQuad},
             {1.0f, glm::vec3(1), Ease::InOutQuad}});
  jump->Add("Figure/Body/ArmLeft", AnimatedProperty::LocalEulerAngles, ArmKeys(-1));
  jump->Add("Figure/Body/ArmRight", AnimatedProperty::LocalEulerAngles, ArmKeys(1));
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->AddState("Jump", std::move(jump));
  return controller;
}

void DefenderBuilder::Build(platform::Engine& engine, GameObject& court,
                            const Content::Court& content) {
  if (!content.defender) return;
  const Content::Defender& settings = *content.defender;
  GameObject& defender = engine.CreateObject(kName, &court);
  defender.GetTransform().SetPosition(settings.position);
  const glm::vec3 shooters = CourtLayout::ShootersCentre(content);
  // The target takes the defender's own height, so he only turns about the vertical and stays
  // upright even when the shooting areas are higher or lower than he is.
  defender.GetTransform().LookAt({shooters.x, settings.position.y, shooters.z});

  GameObject& figure = Part(engine, "Figure", defender, {0, 0, 0});
  figure.SetTag("XBlock");
  // 1.8 + 0.75 + 0.1 = 2.65, about the top of the raised hands. The centre at half of this puts
  // the box's bottom at his feet; at the top of a jump the box spans 0.95 to 3.6, as it moves with
  // the figure.
  const float reach = kShoulderHeight + kArmLength + 0.1f;
  figure.AddComponent<platform::BoxCollider>(glm::vec3(kHitboxWidth, reach, kHitboxDepth))
      .SetCenter({0, reach / 2, 0});
  BuildBody(engine, figure, content);

  defender.AddComponent<platform::Animator>(JumpController());
  auto& sound = defender.AddComponent<platform::AudioSource>(
      &engine.Assets().Get<platform::AudioClip>(GameSounds::DefenderJump));
  // Keeps the jump's sound from playing as soon as the court starts.
  sound.playOnAwake = false;
  auto& blocker = defender.AddComponent<HumanBlocker>();
  blocker.offsetFromShooter = settings.offsetFromShooter;
  blocker.soundDelay = settings.soundDelay;
  const AssetWiring wire(engine.Assets());
  blocker.shooterPosition = wire.Variable<glm::vec3>("shooterPosition");
  blocker.hoopPosition = wire.Variable<glm::vec3>("hoopPosition");
  blocker.gameState = wire.Variable<std::string>("gameState");
}

}  // namespace hoopcraft
