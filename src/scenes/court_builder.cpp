/*
 * Assembles a playable court as a tree of engine objects: camera, ground, hoop, shooting areas and
 * ball template, then one of two shooters depending on the play mode, and finally the dressing.
 * One Assembly runs the steps in a fixed order, because later ones read what earlier ones made:
 * the ball's bounds come from the ground's collider, and the tap shooter aims at the transform
 * stored by the hoop step. Measurements come from the court's content and CourtLayout, while the
 * tuning structs supply the shooters' behaviour.
 */
#include "scenes/court_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "feedback/add_to_cloth_list.h"
#include "feedback/add_to_sphere_collider_list.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth_net.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "scenes/asset_wiring.h"
#include "scenes/court_ball.h"
#include "scenes/court_dressing.h"
#include "scenes/court_layout.h"
#include "scenes/hoop_turntable.h"
#include "scenes/scene_play_mode.h"
#include "scenes/shooting_wiring.h"
#include "shooting/ball.h"
#include "shooting/shooter.h"
#include "shooting/shooter_v3.h"
#include "shooting/spent_ball.h"

namespace hoopcraft {
namespace {

using platform::GameObject;

// Neighbouring spheres are 360 / 32 = 11.25 degrees apart. On a ring of radius 0.23 their centres
// are about 0.045 apart, so a sphere radius under half of that would leave gaps in the rim.
constexpr int kRimSpheres = 32;
constexpr float kBoardThickness = 0.05f;
// The ring hangs this far above the board's lower edge.
constexpr float kRingAboveBoardBottom = 0.15f;
// Measured from the board's back face to the pole's centre line, which is also the arm's length.
constexpr float kPoleBehindBoard = 0.6f;
constexpr float kPoleWidth = 0.14f;
constexpr float kGroundThickness = 1.0f;
constexpr float kGroundMargin = 25.0f;
// A thrown ball this far under the floor has gone through it; this far above it, it is not
// coming down on the hoop.
constexpr float kDepthOutOfCourt = 0.5f;
constexpr float kHeightOutOfCourt = 50.0f;

GameObject& Make(platform::Engine& engine, const char* name, GameObject& parent,
                 const char* tag = nullptr) {
  GameObject& object = engine.CreateObject(name, &parent);
  if (tag != nullptr) object.SetTag(tag);
  return object;
}

platform::BoxCollider& Box(GameObject& object, const glm::vec3& size, float bounciness = 0) {
  auto& box = object.AddComponent<platform::BoxCollider>(size);
  box.SetBounciness(bounciness);
  return box;
}

platform::BoxCollider& Trigger(GameObject& object, const glm::vec3& size) {
  auto& box = object.AddComponent<platform::BoxCollider>(size);
  box.SetTrigger(true);
  return box;
}

// Keeps references to its arguments, so they must outlive it; it lives only for one
// CourtBuilder::Build call. Running Build twice would put a second set of objects under the same
// court.
class Assembly {
 public:
  Assembly(platform::Engine& engine, GameObject& court, const Content::Court& content,
           const Content::Shooter& tuning, const Content::TapShooter& tapTuning)
      : _engine(engine),
        _court(court),
        _content(content),
        _tuning(tuning),
        _tapTuning(tapTuning),
        _wire(engine.Assets()) {}

  void Build() {
    // The object is made first, but its component waits until the end, when the areas and the
    // target it is wired to exist.
    GameObject& shooterObject = Make(_engine, "Shooter", _court);
    BuildCamera();
    BuildGround();
    BuildHoop();
    std::vector<platform::BoxCollider*> areas = BuildShootingAreas();
    GameObject& ball = BuildBall();
    // CourtBall::OnActivate writes through shootingObject, so the court's activation has to come
    // after these fields are filled.
    auto& courtBall = _court.AddComponent<CourtBall>();
    courtBall.shootingObject = _wire.Variable<platform::ObjectRef>("shootingObject");
    courtBall.ball = ball.Ref();
    courtBall.rewardObjects = _wire.List<platform::ObjectRef>("rewardObjects");
    courtBall.currentRewardObjectIndex = _wire.Variable<int32_t>("currentRewardObjectIndex");
    // The areas are built in both modes, but only the swipe shooter receives them; the tap shooter
    // gets its positions from CourtLayout::TapPositions.
    if (ScenePlayMode::IsTap(_engine.Assets())) {
      WireTapShooter(shooterObject.AddComponent<ShooterV3>());
    } else {
      WireShooter(shooterObject.AddComponent<Shooter>(), std::move(areas));
    }
    CourtDressing::Dress(_engine, _court, _content);
  }

 private:
  void BuildCamera() {
    GameObject& camera = Make(_engine, "Camera", _court, "MainCamera");
    const CourtLayout::CameraPose pose =
        CourtLayout::Camera(_content, CourtDressing::kFieldOfView, CourtDressing::kAspect);
    camera.GetTransform().SetPosition(pose.position);
    camera.GetTransform().SetRotation(pose.rotation);
  }

  void BuildGround() {
    GameObject& ground = Make(_engine, "Ground", _court, "Ground");
    // The floor is centred halfway between shooters and hoop, and reach is half their horizontal
    // distance. With shooters at z = 0 and a hoop at z = 8, the middle is 4, reach is 4 and side
    // is 58, so the floor runs from z = -25 to 33, a full margin past both.
    const glm::vec3 middle =
        (CourtLayout::ShootersCentre(_content) + _content.hoop.position) / 2.0f;
    const float reach = glm::length(
        glm::vec2(_content.hoop.position.x - middle.x, _content.hoop.position.z - middle.z));
    const float side = 2 * (reach + kGroundMargin);
    // Sinking the box by half its thickness puts its top face at y = 0, the level the pole's foot
    // is computed for.
    ground.GetTransform().SetPosition({middle.x, -kGroundThickness / 2, middle.z});
    Box(ground, {side, kGroundThickness, side}, 0.6f);
  }

  void BuildHoop() {
    const Content::Hoop& hoop = _content.hoop;
    GameObject& turntable = HoopTurntable::Make(_engine, _court, hoop.position);
    GameObject& hoopObject = Make(_engine, "Hoop", turntable);
    hoopObject.GetTransform().SetPosition(hoop.position);
    hoopObject.GetTransform().SetRotation(CourtLayout::HoopRotation(_content));
    // What the player sees of the hoop, and what the ball hits, in one piece: the explosion
    // hides it and a hit wobbles it about the ring's centre.
    GameObject& model = Make(_engine, "Model", hoopObject);
    BuildRim(model);
    // In the hoop's local space the ring's centre is the origin and the board lies towards +z. A
    // radius of 0.23 and a gap of 0.15 put the board's face at 0.38 and its box centre at 0.405.
    const float boardFace = hoop.rimRadius + hoop.backboardGap;
    GameObject& board = Make(_engine, "Backboard", model, "Backboard");
    board.GetTransform().SetLocalPosition(
        {0, hoop.backboardSize.y / 2 - kRingAboveBoardBottom, boardFace + kBoardThickness / 2});
    Box(board, {hoop.backboardSize.x, hoop.backboardSize.y, kBoardThickness},
        hoop.backboardBounciness);
    BuildPole(model, boardFace + kBoardThickness);
    // The score checks and the target hang from the hoop object, not from Model, so hiding or
    // wobbling Model leaves them in place.
    BuildScoreChecks(hoopObject);
    GameObject& target = Make(_engine, "Target", hoopObject);
    target.GetTransform().SetPosition(CourtLayout::TargetPoint(_content));
    _target = &target;
  }

  void BuildRim(GameObject& model) {
    const Content::Hoop& hoop = _content.hoop;
    GameObject& rim = Make(_engine, "Rim", model, "Rim");
    for (int i = 0; i < kRimSpheres; ++i) {
      // The centres lie on a circle of rimRadius in the ring's plane, so the clear opening is
      // narrower by rimThickness on every side. The angle stops one step short of a full turn, so
      // no sphere is doubled.
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / kRimSpheres;
      auto& sphere = rim.AddComponent<platform::SphereCollider>(hoop.rimThickness);
      sphere.SetCenter({hoop.rimRadius * std::cos(angle), 0, hoop.rimRadius * std::sin(angle)});
      sphere.SetBounciness(hoop.rimBounciness);
    }
    GameObject& netObject = Make(_engine, "Net", rim);
    auto& net = netObject.AddComponent<platform::ClothNet>();
    net.radius = hoop.rimRadius;
    net.bottomRadius = hoop.rimRadius * 0.62f;
    net.depth = hoop.netDepth;
    netObject.AddComponent<AssetConnectors::AddToClothList>().list =
        _wire.List<platform::ClothNet*>("netsList");
  }

  // Two triggers with the ring's plane between them: Top spans 0.275r to 0.625r above it, Bottom
  // 0.75r to 1.05r below. A ball dropping through meets Top first, one rising from below meets
  // Bottom first. Top's corners reach about 0.92r from the axis, so the volume stays within the
  // rim's circle; keep that in mind when widening it.
  void BuildScoreChecks(GameObject& hoopObject) {
    const float r = _content.hoop.rimRadius;
    GameObject& top = Make(_engine, "ScoreCheckTop", hoopObject, "ScoreCheck/Top");
    top.GetTransform().SetLocalPosition({0, 0.45f * r, 0});
    Trigger(top, {1.3f * r, 0.35f * r, 1.3f * r});
    GameObject& bottom = Make(_engine, "ScoreCheckBottom", hoopObject, "ScoreCheck/Bottom");
    bottom.GetTransform().SetLocalPosition({0, -0.9f * r, 0});
    Trigger(bottom, {1.05f * r, 0.3f * r, 1.05f * r});
  }

  void BuildPole(GameObject& model, float boardBack) {
    const float ringHeight = _content.hoop.position.y;
    const float poleZ = boardBack + kPoleBehindBoard;
    const float poleHeight = ringHeight + 0.4f;
    GameObject& pole = Make(_engine, "Pole", model);
    // Local heights count from the ring, so the pole's foot must land at -ringHeight. For a ring
    // at 3.05 the pole is 3.45 tall and centred at -1.325, running from -3.05 to 0.4.
    pole.GetTransform().SetLocalPosition({0, poleHeight / 2 - ringHeight, poleZ});
    Box(pole, {kPoleWidth, poleHeight, kPoleWidth});
    GameObject& arm = Make(_engine, "Arm", model);
    arm.GetTransform().SetLocalPosition({0, 0.3f, (boardBack + poleZ) / 2});
    Box(arm, {0.08f, 0.08f, kPoleBehindBoard});
  }

  // Returns the boxes in content order, while the object names count from 1: entry 0 is "Area1".
  std::vector<platform::BoxCollider*> BuildShootingAreas() {
    GameObject& holder = Make(_engine, "ShootingAreas", _court);
    std::vector<platform::BoxCollider*> areas;
    for (size_t i = 0; i < _content.shootingAreas.size(); ++i) {
      const Content::ShootingArea& areaContent = _content.shootingAreas[i];
      GameObject& area = _engine.CreateObject("Area" + std::to_string(i + 1), &holder);
      area.GetTransform().SetPosition(areaContent.center);
      // Only its bounds are used: a volume that balls pass through.
      auto& box = area.AddComponent<platform::BoxCollider>(areaContent.size);
      box.SetEnabled(false);
      areas.push_back(&box);
    }
    return areas;
  }

  GameObject& BuildBall() {
    const Content::Ball& ballContent = _content.ball;
    GameObject& ball = Make(_engine, "Ball", _court);
    ball.SetActive(false);
    // Calling front() requires at least one shooting area; on an empty list it is undefined
    // behaviour. WireShooter relies on the same rule.
    ball.GetTransform().SetPosition(CourtLayout::TopCentre(_content.shootingAreas.front()));
    ball.AddComponent<platform::RigidBody>(ballContent.mass);
    ball.AddComponent<platform::SphereCollider>(ballContent.radius)
        .SetBounciness(ballContent.bounciness);
    auto& judge = ball.AddComponent<Ball>();
    // Wiring has to come before SpentBall is set up, since that component takes its two events
    // from the judge's fields.
    ShootingWiring::Wire(judge, _wire);
    judge.courtBounds = CourtBounds();
    auto& spent = ball.AddComponent<SpentBall>();
    spent.onScoredTheShot = judge.onScoredTheShot;
    spent.onMissedTheShot = judge.onMissedTheShot;
    ball.AddComponent<AssetConnectors::AddToSphereColliderList>().list =
        _wire.List<platform::SphereCollider*>("ballColliderList");
    Make(_engine, "Model", ball);
    return ball;
  }

  // Over the ground's top face: where a thrown ball can still come down through the ring.
  platform::Bounds CourtBounds() const {
    // Needs BuildGround to have run and the child to keep the name "Ground", as the lookup result
    // is used directly. Width and depth stay those of the floor; with its top at 0, the height
    // range becomes -0.5 to 50.
    platform::Bounds bounds =
        _court.FindChild("Ground")->GetComponent<platform::BoxCollider>()->WorldBounds();
    const float floor = bounds.max.y;
    bounds.min.y = floor - kDepthOutOfCourt;
    bounds.max.y = floor + kHeightOutOfCourt;
    return bounds;
  }

  void WireShooter(Shooter& shooter, std::vector<platform::BoxCollider*> areas) const {
    shooter.shootersMaxDistanceFromTargetPosition = _tuning.shootersMaxDistanceFromTargetPosition;
    shooter.ballCountToInteractWithNet = _tuning.ballCountToInteractWithNet;
    shooter.waitBeforeNextShoot = _tuning.waitBeforeNextShoot;
    shooter.waitCameraShake = _tuning.waitCameraShake;
    shooter.shootingRange = _tuning.shootingRange;
    shooter.stayInRangePercentage = _tuning.stayInRangePercentage;
    shooter.shootingPosition = CourtLayout::TopCentre(_content.shootingAreas.front());
    shooter.targetPosition = CourtLayout::TargetPoint(_content);
    shooter.shootFromRandomPositions = _tuning.shootFromRandomPositions;
    shooter.shootingHeightOffset = _tuning.shootingHeightOffset;
    shooter.shootingAreas = std::move(areas);
    shooter.targetPositionOffset = _tuning.targetPositionOffset;
    ShootingWiring::Wire(shooter, _wire);
  }

  void WireTapShooter(ShooterV3& shooter) const {
    shooter.shootFromRandomPosition = _tapTuning.shootFromRandomPosition;
    shooter.startFromRandomPosition = _tapTuning.startFromRandomPosition;
    shooter.doNotSwitchPositionUntilBasketHappened =
        _tapTuning.doNotSwitchPositionUntilBasketHappened;
    shooter.animateCameraOnPositionChange = _tapTuning.animateCameraOnPositionChange;
    shooter.lookAtTarget = _tapTuning.lookAtTarget;
    // Passed as a pointer to the live transform, so it reflects later movement of the hoop's
    // parents; WireShooter instead hands over the point computed from the content.
    shooter.shootTargetTransform = &_target->GetTransform();
    shooter.shootFromPositions = CourtLayout::TapPositions(_content);
    ShootingWiring::Wire(shooter, _wire);
  }

  platform::Engine& _engine;
  GameObject& _court;
  const Content::Court& _content;
  const Content::Shooter& _tuning;
  const Content::TapShooter& _tapTuning;
  AssetWiring _wire;
  // Null until BuildHoop sets it, and dereferenced unchecked in WireTapShooter, so the hoop must
  // be built before the tap shooter is wired.
  GameObject* _target = nullptr;
};

}  // namespace

void CourtBuilder::Build(platform::Engine& engine, platform::GameObject& court,
                         const Content::Court& content, const Content::Shooter& tuning,
                         const Content::TapShooter& tapTuning) {
  Assembly(engine, court, content, tuning, tapTuning).Build();
}

}  // namespace hoopcraft
