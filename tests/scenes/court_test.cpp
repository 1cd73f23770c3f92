/*
 * Checks the built-in courts as scenes and then plays whole levels on them without a display. The
 * first tests look at the object tree, the aiming geometry, and what each court's camera frames.
 * The later ones share a fixture whose PlayLevel answers every waiting ball with a swipe event and
 * notes each result as a letter, so a level won without a miss reads as BBB. Levels and courts are
 * changed by raising the button events, and the scene must be loaded before a level is played.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/constants/game_state.h"
#include "platform/app/graphics.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth_net.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_frame.h"
#include "platform/tween/tween_service.h"
#include "scenes/content_loader.h"
#include "scenes/court_dressing.h"
#include "scenes/court_layout.h"
#include "shooting/ball.h"
#include "shooting/movement_helpers.h"
#include "shooting/shooter.h"
#include "support/game_world.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::GameObject;
using ::testing::ElementsAre;
using testing::GameWorld;

Content BuiltIn() {
  const ContentLoader::Result loaded = ContentLoader::BuiltIn();
  // An ASSERT can't be used in a function that returns a value, so a fault here is reported and
  // the calling test still goes on.
  EXPECT_TRUE(loaded.Ok());
  return loaded.content;
}

TEST(CourtTest, EveryCourtHasTheSameTaggedPartsWithTheShooterBeforeTheLevels) {
  const Content content = BuiltIn();
  GameWorld world(content);
  world.LoadAndStart();
  const struct {
    const char* path;
    const char* tag;
  } parts[] = {{"Ground", "Ground"},
               {"Turntable/Hoop/Model/Backboard", "Backboard"},
               {"Turntable/Hoop/Model/Rim", "Rim"},
               {"Turntable/Hoop/ScoreCheckTop", "ScoreCheck/Top"},
               {"Turntable/Hoop/ScoreCheckBottom", "ScoreCheck/Bottom"},
               {"Camera", "MainCamera"}};
  for (size_t z = 1; z <= content.courts.size(); ++z) {
    GameObject* court = world.Zone(static_cast<int>(z));
    ASSERT_NE(court, nullptr);
    EXPECT_EQ(court->Child(0).Name(), "Shooter");
    EXPECT_NE(court->Child(0).GetComponent<Shooter>(), nullptr);
    for (const auto& part : parts) {
      GameObject* found = court->FindChild(part.path);
      ASSERT_NE(found, nullptr) << z << ": " << part.path;
      EXPECT_EQ(found->Tag(), part.tag) << z << ": " << part.path;
    }
    EXPECT_NE(court->FindChild("Turntable/Hoop/Model/Rim/Net")->GetComponent<platform::ClothNet>(),
              nullptr);
    EXPECT_TRUE(court->FindChild("Turntable/Hoop/ScoreCheckTop")
                    ->GetComponent<platform::Collider>()
                    ->IsTrigger());
    GameObject* ball = court->FindChild("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->ActiveSelf()) << "the template stays out of play";
    EXPECT_NE(ball->GetComponent<Ball>(), nullptr);
    EXPECT_NE(ball->FindChild("Model"), nullptr);
    EXPECT_EQ(court->FindChild("ShootingAreas")->ChildCount(),
              content.courts[z - 1].shootingAreas.size());
  }
  // Only the court in play is in the scene: its net in the list, its ball to be thrown.
  auto& nets = world.engine.Assets().Get<platform::ValueList<platform::ClothNet*>>("netsList");
  EXPECT_THAT(nets.Items(), ElementsAre(world.Zone(1)
                                            ->FindChild("Turntable/Hoop/Model/Rim/Net")
                                            ->GetComponent<platform::ClothNet>()));
  EXPECT_EQ(world.Var<platform::ObjectRef>("shootingObject").Value().Get(),
            world.Zone(1)->FindChild("Ball"));
  EXPECT_EQ(Shooter::Active(world.engine), world.Zone(1)->Child(0).GetComponent<Shooter>());
}

TEST(CourtTest, AnExactThrowFromTheMiddleOfTheAreasCrossesTheRingPlaneJustPastItsCentre) {
  for (const Content::Court& court : BuiltIn().courts) {
    const glm::vec3 start = CourtLayout::ShootersCentre(court);
    const glm::vec3 aim =
        Helpers::MovementHelpers::ReclaimedTarget(start, CourtLayout::TargetPoint(court));
    const glm::vec3 ring = court.hoop.position;
    EXPECT_NEAR(aim.y, ring.y, 1e-5f) << court.name;
    // The ring and the aim are at the same height, so this offset lies flat in the ring's plane
    // and its length is the distance from the centre.
    const glm::vec3 past = aim - ring;
    EXPECT_NEAR(glm::length(past), court.hoop.aimPastCentre, 1e-4f) << court.name;
    // The length alone would also fit a point short of the centre. The positive dot product rules
    // that out, leaving the side away from the shooters.
    EXPECT_GT(glm::dot(past, CourtLayout::AwayFromShooters(court)), 0) << court.name;
  }
}

TEST(CourtTest, TheCameraShowsEveryShootingPlaceAndTheWholeHoopOnThePortraitScreen) {
  const Content content = BuiltIn();
  GameWorld world(content);
  world.LoadAndStart();
  for (size_t z = 1; z <= content.courts.size(); ++z) {
    const Content::Court& court = content.courts[z - 1];
    world.Int("currentZone").SetValue(static_cast<int32_t>(z));
    world.Raise("onRestartLevelButtonClicked");
    const platform::Camera* camera = platform::Camera::Main(world.engine);
    ASSERT_NE(camera, nullptr);
    // The main camera has to change with the court, or the points of one court would be checked
    // through the camera of another.
    EXPECT_EQ(&camera->Owner(), world.Zone(static_cast<int>(z))->FindChild("Camera"));
    EXPECT_NEAR(camera->Aspect(), CourtDressing::kAspect, 1e-3f) << "the headless screen";
    for (const glm::vec3& point : CourtLayout::PointsToFrame(court)) {
      const glm::vec3 viewport = camera->WorldToViewportPoint(point);
      // The view runs from 0 to 1 each way, so the limits keep a margin of 2 % at every edge,
      // about 11 pixels of a width of 540. The depth is checked as well because a point behind the
      // camera can still project to x and y within the range.
      EXPECT_TRUE(viewport.z > 0 && viewport.x > 0.02f && viewport.x < 0.98f &&
                  viewport.y > 0.02f && viewport.y < 0.98f)
          << court.name << ": " << point.x << ", " << point.y << ", " << point.z << " at "
          << viewport.x << ", " << viewport.y;
    }
    EXPECT_LT(camera->GetTransform().Position().y, 8.0f) << "a view from the court";
  }
}

// However wide the window, the court's floor goes on until the fog has swallowed it: no edge
// of the ground against the sky, seen from any court's camera.
TEST(CourtTest, TheFloorReachesIntoTheFogAcrossAWindowAsWideAs21By9) {
  const Content content = BuiltIn();
  GameWorld world(content);
  platform::GraphicsOptions wide;
  wide.headless = true;
  wide.headlessScreen = {1680, 720};
  // 1680 / 720 is 21 / 9, about 2.33. The screen is put in before the scene loads, and the aspect
  // check below confirms that each court's camera follows it.
  platform::InstallGraphics(world.engine, wide);
  world.LoadAndStart();
  // This is the fog distance of a default Lighting; a court given a different one would have to be
  // measured against its own.
  const float fogEnd = platform::Lighting{}.fogEnd;
  for (size_t z = 1; z <= content.courts.size(); ++z) {
    SCOPED_TRACE(content.courts[z - 1].name);
    world.Int("currentZone").SetValue(static_cast<int32_t>(z));
    world.Raise("onRestartLevelButtonClicked");
    const platform::Camera* camera = platform::Camera::Main(world.engine);
    ASSERT_NEAR(camera->Aspect(), 21.0f / 9, 1e-3f);
    GameObject* surface = world.Zone(static_cast<int>(z))->FindChild("Ground/Surface");
    ASSERT_NE(surface, nullptr);
    const auto* floor = surface->GetComponent<platform::MeshRenderer>();
    const glm::vec3 centre = surface->GetTransform().Position();
    // The mesh bounds are only moved to the surface's position, which gives world bounds as long
    // as the surface is neither turned nor scaled.
    const glm::vec3 low = centre + floor->mesh->BoundsMin();
    const glm::vec3 high = centre + floor->mesh->BoundsMax();
    int seen = 0;
    // Steps of 24 and 56 pixels give 31 rows of 31 points, 961 rays in all, with the edges of the
    // screen included. The count of rays that reach the floor guards against a pass in which
    // nothing was checked.
    for (int y = 0; y <= 720; y += 24) {
      for (int x = 0; x <= 1680; x += 56) {
        const platform::Ray ray = camera->ScreenPointToRay(glm::vec2(x, y));
        // A ray that is level or rises never comes down to the floor, and leaving it out also
        // keeps a zero out of the division below.
        if (ray.direction.y >= 0) continue;  // the sky
        // The floor is the plane y = 0. From a height of 3 with a direction of -0.5 in y, the ray
        // meets it 6 along its way.
        const glm::vec3 hit = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
        // Beyond the end of the fog an edge of the floor can't be seen, so it may lie there.
        if (glm::length(hit - ray.origin) > fogEnd) continue;
        ++seen;
        EXPECT_TRUE(hit.x > low.x && hit.x < high.x && hit.z > low.z && hit.z < high.z)
            << "the floor ends at " << hit.x << ", " << hit.z << " (screen " << x << ", " << y
            << ")";
      }
    }
    EXPECT_GT(seen, 300) << "most of the view is floor";
  }
}

// ---- A level played headless ----------------------------------------------------------------

class PlayedCourtTest : public ::testing::Test {
 protected:
  // Hands over to the constructor below, through which a derived fixture can play on other
  // content.
  PlayedCourtTest() : PlayedCourtTest(BuiltIn()) {}
  explicit PlayedCourtTest(Content content) : world(std::move(content)) {
    // The scene isn't loaded here. Each test calls LoadAndStart itself, which leaves it room to
    // add a service first.
    platform::PhysicsWorld::Install(world.engine);
  }

  // Throws each ball placed with `error` points off the mark, after a short wait, until the
  // level ends; returns the results in order ("B" basket, "M" miss).
  std::string PlayLevel(float error, double maxSeconds = 120) {
    std::string results;
    auto& assets = world.engine.Assets();
    using Channel = platform::EventChannel<GameObject*>;
    // The handles are held until PlayLevel returns. The callbacks write to its local string, so
    // they must not outlive the call, and a test may play several levels one after another.
    auto scored =
        assets.Get<Channel>("onScoredTheShot").Observe([&](GameObject*) { results += "B"; });
    auto missed =
        assets.Get<Channel>("onMissedTheShot").Observe([&](GameObject*) { results += "M"; });
    auto& swipe = assets.Get<platform::EventChannel<glm::vec2>>("onGestureEnd");
    // The observers are in place before play starts, so no result can slip by them.
    world.State().SetValue(GameState::GameStarted);
    const bool ended = world.runner.RunUntil(
        [&] {
          Shooter* shooter = Shooter::Active(world.engine);
          // The condition is also the player: whenever a ball waits, it throws it through the same
          // event a swipe ends with. The error is added to the second component only, so 0 is an
          // exact throw and -20 a much weaker one that falls short.
          if (shooter->IsBallWaiting()) swipe.Raise(shooter->ExactStrength() + glm::vec2(0, error));
          const std::string& state = world.State().Value();
          return state == GameState::GameComplete || state == GameState::GameOver;
        },
        maxSeconds);
    // After a time-out the results so far are still returned, so the caller's own comparison shows
    // how far the level got.
    EXPECT_TRUE(ended) << "the level did not end; results so far: " << results;
    return results;
  }

  GameWorld world;
};

TEST_F(PlayedCourtTest, ExactThrowsWinTheFirstLevelBasketByBasket) {
  world.LoadAndStart();
  EXPECT_EQ(PlayLevel(0), "BBB");
  EXPECT_EQ(world.State().Value(), GameState::GameComplete);
  // Three baskets from three throws: the two counts agree because no throw missed.
  EXPECT_EQ(world.Int("scoredShootCountInCurrentLevel").Value(), 3);
  EXPECT_EQ(world.Int("allShootCountInOneLevel").Value(), 3);
  world.runner.RunSeconds(3);
  EXPECT_TRUE(Shooter::Active(world.engine)->IsBallWaiting() == false)
      << "no ball is placed after the level ends";
}

TEST_F(PlayedCourtTest, ABallLeavesTheCourtShortlyAfterItsResultRatherThanRollAbout) {
  // Of the tests on this fixture only this one sets a tween service, and it does so before
  // loading. The counts below depend on spent balls fading out of play.
  world.engine.SetService(std::make_unique<platform::TweenService>(world.engine));
  world.LoadAndStart();
  auto activeBalls = [this] {
    int count = 0;
    for (const auto& root : world.engine.Roots()) {
      count += root->GetComponent<Ball>() != nullptr && root->ActiveInHierarchy() ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(PlayLevel(-20), "MMMMM") << "each on the floor, well short of the hoop";
  EXPECT_LE(activeBalls(), 2) << "the last one, and the one before while it fades";
  // The level ends with the result of its last ball, so that ball may still be about when
  // PlayLevel returns and needs this time to go.
  world.runner.RunSeconds(1.6);
  EXPECT_EQ(activeBalls(), 0);
}

TEST_F(PlayedCourtTest, ThrowsFarOffTheMarkMissOnTheGroundAndLoseTheLevel) {
  world.LoadAndStart();
  EXPECT_EQ(PlayLevel(-20), "MMMMM");  // the first level allows four misses
  EXPECT_EQ(world.State().Value(), GameState::GameOver);
}

TEST_F(PlayedCourtTest, TheNextLevelAndARestartPlayOnWithFreshBalls) {
  world.LoadAndStart();
  EXPECT_EQ(PlayLevel(0), "BBB");
  world.Raise("onNextLevelButtonClicked");
  EXPECT_EQ(world.State().Value(), GameState::Init);
  // PlayLevel sets the state from Init to GameStarted itself. The second level asks for four
  // baskets, one more than the first.
  EXPECT_EQ(PlayLevel(0), "BBBB");
  world.Raise("onNextLevelButtonClicked");
  // This level is lost at the fourth miss. The restart below plays the same level again and not
  // the first one, which would end after three baskets.
  EXPECT_EQ(PlayLevel(-20), "MMMM");
  world.Raise("onRestartLevelButtonClicked");
  EXPECT_EQ(PlayLevel(0), "BBBB");
}

Content TwoShortCourts() {
  Content content = BuiltIn();
  content.courts.resize(2);
  // Each court keeps a single level that two baskets win, so one press of the next level button
  // leads to the other court.
  for (Content::Court& court : content.courts) court.levels.assign(1, {2, false, 3});
  // Only the second court's ball gets this radius, which lets the test tell from a placed ball
  // which court's template it came from.
  content.courts[1].ball.radius = 0.115f;
  return content;
}

class TwoCourtsTest : public PlayedCourtTest {
 protected:
  TwoCourtsTest() : PlayedCourtTest(TwoShortCourts()) {}
};

TEST_F(TwoCourtsTest, TheNextCourtThrowsItsOwnBallAtItsOwnHoop) {
  world.LoadAndStart();
  EXPECT_EQ(PlayLevel(0), "BB");
  world.Raise("onNextLevelButtonClicked");
  // The second court's hoop makes its opening turn first (blocks at 0 s, done at 2.1 s).
  world.runner.RunSeconds(2.2);
  Shooter* second = Shooter::Active(world.engine);
  ASSERT_EQ(second, world.Zone(2)->Child(0).GetComponent<Shooter>());
  EXPECT_EQ(world.Var<platform::ObjectRef>("shootingObject").Value().Get(),
            world.Zone(2)->FindChild("Ball"));
  EXPECT_EQ(PlayLevel(0), "BB");
  // The ball is still known to its shooter after the level has ended. The same literal was put
  // into the content, so the radius can be compared exactly.
  EXPECT_EQ(second->LastPlacedBall()->GetComponent<platform::SphereCollider>()->Radius(), 0.115f);
  world.Raise("onNextLevelButtonClicked");
  EXPECT_EQ(Shooter::Active(world.engine), world.Zone(1)->Child(0).GetComponent<Shooter>())
      << "after the last court, the first again";
  EXPECT_EQ(PlayLevel(0), "BB");
}

}  // namespace
}  // namespace hoopcraft
