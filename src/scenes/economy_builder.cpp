/*
 * Turns content into the scene's throwables, coin economy and bombs, in one step before the courts
 * and one after. The first step makes switched-off templates and the CoinManager, which need no
 * court. The second looks up the finished courts by path, gives each a coin place, puts bombs
 * under their levels and hands the merged court bounds back to the throwables. The steps share no
 * pointers: they meet through object names and through the named variables, lists and channels
 * that AssetWiring fetches, so a renamed object or asset must be changed on both sides.
 */
#include "scenes/economy_builder.h"

#include <glm/gtc/constants.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/bomb.h"
#include "economy/coin.h"
#include "economy/coin_manager.h"
#include "feedback/add_to_sphere_collider_list.h"
#include "feedback/effect_library.h"
#include "feedback/pulse.h"
#include "feedback/spinner.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/color.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/scene/transform.h"
#include "scenes/asset_wiring.h"
#include "scenes/court_coin_place.h"
#include "scenes/shooting_wiring.h"
#include "scenes/throwable_looks.h"
#include "shooting/ball.h"
#include "shooting/spent_ball.h"

namespace hoopcraft {
namespace {

using platform::GameObject;
using platform::ProceduralMesh;

constexpr float kPi = glm::pi<float>();
constexpr float kCoinRadius = 0.2f;
constexpr float kCoinThickness = 0.03f;

GameObject& Part(platform::Engine& engine, const std::string& name, GameObject& parent,
                 const glm::vec3& localPosition = glm::vec3(0)) {
  GameObject& part = engine.CreateObject(name, &parent);
  part.GetTransform().SetLocalPosition(localPosition);
  return part;
}

void Paint(GameObject& object, std::shared_ptr<const platform::Mesh> mesh, uint32_t rgb) {
  object.AddComponent<platform::MeshRenderer>(std::move(mesh), platform::ColorFromHex(rgb));
}

// Adds one template as the holder's last child, which BuildThrowables relies on when it lists it.
// The object is switched off before its components are added. Its courtBounds are not set here,
// since no court exists yet; PlaceOnCourts fills them in.
void BuildThrowable(platform::Engine& engine, GameObject& holder, const Content::Throwable& item,
                    const AssetWiring& wire) {
  GameObject& object = engine.CreateObject(item.name, &holder);
  object.SetActive(false);
  object.AddComponent<platform::RigidBody>(item.mass);
  object.AddComponent<platform::SphereCollider>(item.radius).SetBounciness(item.bounciness);
  auto& judge = object.AddComponent<Ball>();
  ShootingWiring::Wire(judge, wire);
  auto& spent = object.AddComponent<SpentBall>();
  // SpentBall takes its two channels from the Ball, so the Ball must have been wired before this
  // point; copied earlier, they would not be the ones that Wire sets.
  spent.onScoredTheShot = judge.onScoredTheShot;
  spent.onMissedTheShot = judge.onMissedTheShot;
  object.AddComponent<AssetConnectors::AddToSphereColliderList>().list =
      wire.List<platform::SphereCollider*>("ballColliderList");
  ThrowableLooks::Dress(engine, Part(engine, "Model", object), item.model, item.radius);
}

// A gold coin standing on its edge, facing the shooters: a disc with a raised rim and a raised
// middle, in one mesh so that it hides all at once.
std::shared_ptr<platform::Mesh> CoinMesh() {
  // A quarter turn about x carries the y axis onto z, so a disc that would lie flat stands on its
  // edge. The three pieces share this turn and so stay concentric.
  const glm::mat4 upright = glm::mat4_cast(glm::angleAxis(kPi / 2, glm::vec3(1, 0, 0)));
  // The middle is 1.35 times as thick as the disc, 0.0405 against 0.03, so it stands out from both
  // faces. Its radius is 0.62 of the coin's, 0.124 against 0.2, which leaves a lower ring between
  // it and the rim.
  return ProceduralMesh::Combine({
      {ProceduralMesh::Cylinder(kCoinRadius, kCoinThickness, 32), upright},
      {ProceduralMesh::Torus(kCoinRadius * 0.97f, kCoinThickness * 0.55f, 40, 8), upright},
      {ProceduralMesh::Cylinder(kCoinRadius * 0.62f, kCoinThickness * 1.35f, 28), upright},
  });
}

// Makes the object that the CoinManager refers to as its coinObject. Other children may follow the
// burst, but none may be added before it.
GameObject& BuildCoinTemplate(platform::Engine& engine, GameObject& economy) {
  GameObject& coin = engine.CreateObject("Coin", &economy);
  coin.SetActive(false);
  coin.SetTag("Coin");
  // The burst is the coin's first child.
  EffectLibrary::Build(engine, &coin, EffectLibrary::Named(EffectLibrary::kCoinBurst), "Burst");
  coin.AddComponent<platform::SphereCollider>(Content::Coins::kTriggerRadius).SetTrigger(true);
  Paint(coin, CoinMesh(), 0xffc233);
  coin.AddComponent<Coin>();
  // At 150 degrees per second about the upright axis, a full turn takes 360 / 150 = 2.4 seconds.
  coin.AddComponent<Spinner>().degreesPerSecond = {0, 150, 0};
  return coin;
}

// A round black bomb with a brass cap, a fuse and its spark.
void BuildBombModel(platform::Engine& engine, GameObject& bomb) {
  constexpr float r = Content::Bomb::kRadius;
  GameObject& model = Part(engine, "Model", bomb);
  Paint(model, ProceduralMesh::Sphere(r, 28, 14), 0x1d1f24);
  Paint(Part(engine, "Cap", model, {0, r * 0.95f, 0}), ProceduralMesh::Cylinder(r * 0.3f, r * 0.3f),
        0x8a6d3b);
  std::vector<glm::vec3> fuse;
  // Nine points, t from 0 to 1 in steps of an eighth. Height grows evenly from 1.05r to 1.6r while
  // x grows with the square of t, so the fuse leaves the cap nearly straight and bends over
  // towards its tip. Halfway, at t = 0.5, x is 0.0875r, a quarter of its final 0.35r.
  for (int i = 0; i <= 8; ++i) {
    const float t = static_cast<float>(i) / 8;
    fuse.emplace_back(0.35f * r * t * t, r * (1.05f + 0.55f * t), 0.1f * r * t);
  }
  Paint(Part(engine, "Fuse", model), ProceduralMesh::Tube(fuse, r * 0.06f, 6), 0xd9c08c);
  // The last point of the curve is the fuse's tip. It can serve as the spark's position because
  // the spark and the unshifted fuse have the same parent, and so the same coordinates.
  GameObject& spark = Part(engine, "Spark", model, fuse.back());
  Paint(spark, ProceduralMesh::Sphere(r * 0.13f, 10, 6), 0xffe066);
  spark.AddComponent<Pulse>();
  // A see-through shell at the spark's centre with twice its radius, 0.26r against 0.13r. As the
  // spark's child it moves with it.
  GameObject& glow = Part(engine, "Glow", spark);
  glow.AddComponent<platform::MeshRenderer>(ProceduralMesh::Sphere(r * 0.26f, 10, 6),
                                            platform::ColorFromHex(0xff8c1a, 0.45f));
}

// Builds one bomb under one level object. A bomb that content lists for several levels goes
// through here once per level, so each level owns its own copy.
void BuildBomb(platform::Engine& engine, GameObject& level, const std::string& name,
               const glm::vec3& position, const AssetWiring& wire) {
  GameObject& bomb = engine.CreateObject(name, &level);
  bomb.SetTag("Bomb");
  // Content gives the bomb's place in the scene, so the position is set directly and not as an
  // offset from the level, unlike in Part.
  bomb.GetTransform().SetPosition(position);
  bomb.AddComponent<platform::SphereCollider>(Content::Bomb::kTriggerRadius).SetTrigger(true);
  auto& component = bomb.AddComponent<Bomb>();
  component.gameState = wire.Variable<std::string>("gameState");
  component.onBombExploded = wire.Channel<GameObject*>("onBombExploded");
  component.onShoot = wire.Channel<GameObject*>("onShoot");
  BuildBombModel(engine, bomb);
  EffectLibrary::Build(engine, &bomb, EffectLibrary::Named(EffectLibrary::kBombExplosion),
                       "Explode");
}

// Both, or either one when the other is missing (empty: anywhere).
std::optional<platform::Bounds> Union(const std::optional<platform::Bounds>& a,
                                      const std::optional<platform::Bounds>& b) {
  // With one side empty the other is returned as it is; with both empty the result is empty too.
  // PlaceOnCourts can therefore start from nothing and fold the courts in one by one.
  if (!a || !b) return a ? a : b;
  // The smallest box around both, including any gap between them: spans of -3 to 3 and 5 to 8
  // along one axis give -3 to 8.
  return platform::Bounds{glm::min(a->min, b->min), glm::max(a->max, b->max)};
}

// Looks up an object that an earlier step must have built. A missing one stops the build with its
// path in the message, so callers can use the reference without a check.
GameObject& Find(platform::Engine& engine, const std::string& path) {
  GameObject* found = engine.Find(path);
  if (found == nullptr) throw std::logic_error("the game scene has no " + path);
  return *found;
}

}  // namespace

void EconomyBuilder::AddTo(GameScene& scene) {
  // The steps run later than this call, so they hold a copy of the content between them and do not
  // depend on the scene object staying alive.
  auto content = std::make_shared<const Content>(scene.GetContent());
  scene.AddStage(GameScene::Stage::BeforeCourts, [content](platform::Engine& engine) {
    BuildThrowables(engine, *content);
    BuildEconomy(engine, *content);
  });
  scene.AddStage(GameScene::Stage::AfterCourts,
                 [content](platform::Engine& engine) { PlaceOnCourts(engine, *content); });
}

GameObject& EconomyBuilder::BuildThrowables(platform::Engine& engine, const Content& content) {
  const AssetWiring wire(engine.Assets());
  GameObject& holder = engine.CreateObject(kThrowablesName);
  auto* list = wire.List<platform::ObjectRef>("rewardObjects");
  // The list outlives the scene: a reloaded scene's templates replace the last one's.
  list->Clear();
  for (const Content::Throwable& item : content.throwables) {
    BuildThrowable(engine, holder, item, wire);
    // The template just built is the holder's last child; its model hangs below the template
    // itself and does not disturb the count. The list thus keeps the order of content.throwables,
    // and an index into one fits the other.
    list->Add(holder.Child(holder.ChildCount() - 1).Ref());
  }
  return holder;
}

GameObject& EconomyBuilder::BuildEconomy(platform::Engine& engine, const Content& content) {
  const AssetWiring wire(engine.Assets());
  GameObject& economy = engine.CreateObject(kEconomyName);
  auto& manager = economy.AddComponent<CoinManager>();
  manager.coinObject = BuildCoinTemplate(engine, economy).Ref();
  manager.requiredBasketCountForCoinCreation = content.coins.requiredBasketCountForCoinCreation;
  // The first court's place serves as the starting value. Without courts the manager keeps its own
  // default.
  if (!content.courts.empty()) manager.coinPosition = content.courts.front().coinPosition;
  manager.coinCount = wire.Variable<int32_t>("coinCount");
  manager.firstPlayCoinCount = wire.Constant<int32_t>("firstPlayCoinCount");
  manager.onBallHitToTheCoin = wire.Channel<GameObject*>("onBallHitToTheCoin");
  manager.onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
  return economy;
}

// Needs the objects of both other builds as well as the courts, and is meant to run once per built
// scene: a second run would add another CourtCoinPlace and another set of bombs.
void EconomyBuilder::PlaceOnCourts(platform::Engine& engine, const Content& content) {
  const AssetWiring wire(engine.Assets());
  auto* manager = Find(engine, kEconomyName).GetComponent<CoinManager>();
  std::optional<platform::Bounds> everyCourt;
  for (size_t i = 0; i < content.courts.size(); ++i) {
    const Content::Court& court = content.courts[i];
    // Names count from 1 while the index counts from 0, so courts[0] is Court1. The path must
    // match the names that GameScene::BuildCourts gives.
    const std::string courtPath = "Game/Courts/Court" + std::to_string(i + 1);
    everyCourt =
        Union(everyCourt, Find(engine, courtPath + "/Ball").GetComponent<Ball>()->courtBounds);
    auto& place = Find(engine, courtPath).AddComponent<CourtCoinPlace>();
    place.coinManager = manager;
    place.position = court.coinPosition;
    // Bombs are numbered within their level, not within the court. If the first bomb lists levels
    // 1 and 2 and the second only level 2, level 1 gets Bomb1 and level 2 gets Bomb1 and Bomb2.
    std::vector<int> bombsOnLevel(court.levels.size(), 0);
    for (const Content::Bomb& bomb : court.bombs) {
      for (const int32_t level : bomb.levels) {
        // Content from a file names only levels its court has (the loader sees to it); content
        // cut down by code (fewer levels for a test or a benchmark) may name others, where the
        // bomb lies nowhere.
        if (level < 1 || level > static_cast<int32_t>(court.levels.size())) continue;
        // Levels count from 1, hence the shift by one. The range check above must come first, or
        // level 0 would index outside the vector.
        const int number = ++bombsOnLevel[static_cast<size_t>(level - 1)];
        GameObject& levelObject = Find(engine, courtPath + "/Level" + std::to_string(level));
        BuildBomb(engine, levelObject, "Bomb" + std::to_string(number), bomb.position, wire);
      }
    }
  }
  // A throwable is thrown on every court: it leaves play where any court's own ball would.
  GameObject& throwables = Find(engine, kThrowablesName);
  // Runs after the court loop because only then does everyCourt cover the last court. The
  // templates get the same bounds, whichever court they are later thrown on.
  for (size_t i = 0; i < throwables.ChildCount(); ++i) {
    throwables.Child(i).GetComponent<Ball>()->courtBounds = everyCourt;
  }
}

}  // namespace hoopcraft
