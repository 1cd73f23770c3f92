/*
 * Checks the obstacles of the built-in courts without drawing them: first the rules in the content
 * itself, then the defender, the turning hoop and the blocker managers built from it. The content
 * test only walks the data. The others share a fixture that loads the game on the second court,
 * look objects up by path beneath that court, start blockers by hand and step the runner to the
 * moment they want to measure. Zones and levels are numbered from 1 in the world but from 0 in the
 * content, so zone 2 is compared with courts[1].
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "blockers/blocker_manager.h"
#include "blockers/hoop_blocker.h"
#include "blockers/human_blocker.h"
#include "core/constants/game_state.h"
#include "feedback/game_sounds.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "scenes/content_loader.h"
#include "scenes/court_layout.h"
#include "scenes/obstacle_builder.h"
#include "support/game_world.h"

namespace hoopcraft::testing {
namespace {

using BlockRules::BlockerType;
using BlockRules::CountType;
using Constants::GameState;
using platform::GameObject;

// Uses EXPECT because a gtest ASSERT can't stand in a function that returns a value; a failed load
// is recorded and the caller carries on with whatever content came back.
Content BuiltIn() {
  const ContentLoader::Result loaded = ContentLoader::BuiltIn();
  EXPECT_TRUE(loaded.Ok());
  return loaded.content;
}

// Walks the content alone, with no world. The count of three is an ASSERT because the indexing
// below, and the three-slot tally, rely on it.
TEST(BuiltInObstaclesTest, TheCourtsMeetObstaclesFromTheSecondCourtOnAndTheThirdHasTheMost) {
  const Content content = BuiltIn();
  ASSERT_EQ(content.courts.size(), 3u);
  const Content::Court& first = content.courts[0];
  EXPECT_FALSE(first.defender.has_value());
  EXPECT_FALSE(first.turningHoop.has_value());
  for (const Content::Level& level : first.levels) EXPECT_TRUE(level.blockRuleSets.empty());

  // Each flag latches once a single rule or set on the later courts shows the feature, so the
  // built-in content must exercise random counts, looping sets and looping rules somewhere, not on
  // each court.
  bool randomCount = false;
  bool loopAll = false;
  bool loopRule = false;
  int rulesOnCourt[3] = {0, 0, 0};
  for (size_t c = 1; c < content.courts.size(); ++c) {
    const Content::Court& court = content.courts[c];
    EXPECT_TRUE(court.defender.has_value()) << court.name;
    EXPECT_TRUE(court.turningHoop.has_value()) << court.name;
    for (const Content::Level& level : court.levels) {
      EXPECT_FALSE(level.blockRuleSets.empty()) << court.name;
      for (const std::string& name : level.blockRuleSets) {
        const Content::BlockRuleSet& set = content.blockRuleSets.at(name);
        loopAll = loopAll || set.loopAll;
        for (const BlockRules::BlockSettings& rule : set.settings) {
          loopRule = loopRule || rule.loop;
          // Either count being random is enough: the number of shots a rule waits for or the
          // number of blocks it asks for.
          randomCount = randomCount || rule.requiredShootCount.type == CountType::Random ||
                        rule.blockCount.type == CountType::Random;
          // Counted per level that names the set, so a set of two rules named by three levels adds
          // 6. The comparison below is of rules met in play, not of distinct rules.
          rulesOnCourt[c] += 1;
        }
      }
    }
  }
  EXPECT_TRUE(randomCount && loopAll && loopRule);
  EXPECT_GT(rulesOnCourt[2], rulesOnCourt[1]) << "the third court has more rules to meet";
}

// Starts with the second court in play, the first that has obstacles. No tween service or pointer
// is installed, since the tests start blockers directly or raise events.
class CourtObstaclesTest : public ::testing::Test {
 protected:
  // The order matters: physics is installed and the saved zone is written before the scene loads,
  // so that the load finds both.
  CourtObstaclesTest() : world(BuiltIn()) {
    platform::PhysicsWorld::Install(world.engine);
    world.Store().SaveInt("CurrentZone", 2);
    world.LoadAndStart();
  }

  GameObject& Court() { return *world.Zone(2); }
  // Paths are relative to the second court, with a slash between parent and child, as in
  // "Defender/Figure".
  GameObject& Find(const std::string& path) {
    GameObject* found = Court().FindChild(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  GameWorld world;
};

// Clips are compared by address, so each source must hold the very asset registered under its
// name, not an equal copy.
TEST_F(CourtObstaclesTest, TheJumpAndTheHitSoundThroughTheBlockersOwnAudioSources) {
  const auto* jumpSound = Find("Defender").GetComponent<platform::AudioSource>();
  const auto* hitSound = Find("Turntable").GetComponent<platform::AudioSource>();
  ASSERT_NE(jumpSound, nullptr);
  ASSERT_NE(hitSound, nullptr);
  auto& assets = world.engine.Assets();
  EXPECT_EQ(jumpSound->Clip(), &assets.Get<platform::AudioClip>(GameSounds::DefenderJump));
  EXPECT_EQ(hitSound->Clip(), &assets.Get<platform::AudioClip>(GameSounds::HoopHit));
  EXPECT_FALSE(jumpSound->playOnAwake || hitSound->playOnAwake) << "silent until they act";
  // Looks at the sounds recorded since the world was loaded; a source path containing "Court2/"
  // would mean something on this court played before a test asked it to act.
  for (const std::string& source : world.Recorded("sound", "source")) {
    EXPECT_EQ(source.find("Court2/"), std::string::npos) << source << " sounded by itself";
  }
}

// Compares the built defender with the content it came from and checks his state at rest: animator
// off, tagged solid collider, body parts in place.
TEST_F(CourtObstaclesTest, TheDefenderIsAFigureWithAJumpAndATaggedColliderBesideTheLane) {
  GameObject& defender = Find("Defender");
  const Content::Court& content = world.scene.GetContent().courts[1];
  auto* blocker = defender.GetComponent<HumanBlocker>();
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->WaitingPosition(), content.defender->position);
  EXPECT_FLOAT_EQ(blocker->offsetFromShooter, content.defender->offsetFromShooter);
  const platform::Animator* animator = defender.GetComponent<platform::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FALSE(animator->Enabled());
  EXPECT_NEAR(blocker->GetActionLength(), 1.0f, 0.05f) << "a jump of about a second";
  GameObject& figure = Find("Defender/Figure");
  EXPECT_EQ(figure.Tag(), "XBlock");
  const auto* box = figure.GetComponent<platform::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsTrigger());
  // World bounds are used so that the height is measured from the court's origin and not from the
  // figure's own.
  EXPECT_GT(box->WorldBounds().max.y, 2.5f) << "up to his raised hands";
  for (const char* part : {"Body/LegLeft", "Body/LegRight", "Body/Torso", "Body/Head",
                           "Body/ArmLeft/Hand", "Body/ArmRight/Hand"}) {
    EXPECT_NE(figure.FindChild(part), nullptr) << part;
  }
  // He faces the shooters and stands off the lane's middle.
  glm::vec3 toShooters = CourtLayout::ShootersCentre(content) - content.defender->position;
  // Flattened so that only the heading counts. With unit vectors, a dot product above 0.99 allows
  // about 8 degrees of error.
  toShooters.y = 0;
  EXPECT_GT(glm::dot(defender.GetTransform().Forward(), glm::normalize(toShooters)), 0.99f);
  EXPECT_GT(std::fabs(content.defender->position.x - content.hoop.position.x), 1.5f);
}

// Watches the figure's local height, which is the leap alone, whatever the defender's own position
// in the world.
TEST_F(CourtObstaclesTest, TheJumpLiftsTheColliderAndPutsHimBackOnHisFeet) {
  GameObject& defender = Find("Defender");
  auto* blocker = defender.GetComponent<HumanBlocker>();
  const GameObject& figure = Find("Defender/Figure");
  blocker->SetActionSettings(1, 0);
  blocker->StartBlocking();
  float highest = 0;
  // The peak has to be gathered frame by frame, because by the last of the 60 steps he is expected
  // to be down again and a single reading at the end would show 0.
  for (int frame = 0; frame < 60; ++frame) {
    world.runner.Step();
    highest = std::max(highest, figure.GetTransform().LocalPosition().y);
  }
  EXPECT_GT(highest, 0.8f);
  EXPECT_NEAR(figure.GetTransform().LocalPosition().y, 0, 1e-4f);
  // Landing and finishing are checked apart: the blocker gets another second after the jump before
  // it must report that it is done.
  world.runner.RunSeconds(1);
  EXPECT_FALSE(blocker->IsBlocking());
}

// Follows the hoop from its resting pose through one block and back. The turntable stands at the
// ring's own position, so the turn swings the board from one side to the other while the ring
// keeps its place.
TEST_F(CourtObstaclesTest, TheHoopStandTurnsAsOneOnItsTurntableAndItsBoardIsItsHitCollider) {
  GameObject& turntable = Find("Turntable");
  auto* hoop = turntable.GetComponent<HoopBlocker>();
  ASSERT_NE(hoop, nullptr);
  const Content::Court& content = world.scene.GetContent().courts[1];
  EXPECT_EQ(hoop->duration, content.turningHoop->duration);
  EXPECT_EQ(turntable.GetTransform().Position(), content.hoop.position);
  // The opening turn has to be over before StartBlocking below; otherwise the angles and positions
  // would be read in the middle of a different turn.
  world.runner.RunSeconds(2.2);  // the turn it makes as the court opens
  EXPECT_FALSE(hoop->IsBlocking());
  EXPECT_NEAR(turntable.GetTransform().EulerAngles().y, 180, 0.01f) << "its resting angle";
  const glm::vec3 ring = content.hoop.position;
  const glm::vec3 board = Find("Turntable/Hoop/Model/Backboard").GetTransform().Position();
  EXPECT_GT(board.z, ring.z) << "at rest the board stands behind the ring";
  // The search from the turntable must come upon the board's collider first, so another box
  // collider added ahead of it in the stand would fail here.
  EXPECT_EQ(turntable.GetComponentInChildren<platform::BoxCollider>(true),
            Find("Turntable/Hoop/Model/Backboard").GetComponent<platform::BoxCollider>());

  hoop->SetActionSettings(1, 1);
  hoop->StartBlocking();
  // Half a second in, the board has made its first half turn and not yet its second, so its z is
  // now less than the ring's.
  world.runner.RunSeconds(0.5);  // between the half turns
  const GameObject& turned = Find("Turntable/Hoop/Model/Backboard");
  EXPECT_LT(turned.GetTransform().Position().z, ring.z) << "the board faces the shooter";
  const platform::Bounds bounds = turned.GetComponent<platform::BoxCollider>()->WorldBounds();
  // The far face of the bounds is tested, so the whole collider has to be in front of the ring and
  // not just its centre.
  EXPECT_LT(bounds.max.z, ring.z) << "and its collider went with it";
  EXPECT_NEAR(Find("Turntable/Hoop/Model/Rim").GetTransform().Position().z, ring.z, 1e-4f)
      << "the ring turns in place";
  // That makes 1.2 seconds since the block began, enough for the second half turn to bring the
  // board behind the ring again.
  world.runner.RunSeconds(0.7);
  EXPECT_GT(Find("Turntable/Hoop/Model/Backboard").GetTransform().Position().z, ring.z);
}

// Checks the wiring by address: the manager must point at the same counters, blockers and rule
// sets as the rest of the game, since equal copies would not follow the play.
TEST_F(CourtObstaclesTest, EachLevelRunsItsRuleSetsAgainstTheLevelCountersWithTheCourtsBlockers) {
  const Content& content = world.scene.GetContent();
  GameObject* level = world.Level(2, 4);
  ASSERT_NE(level, nullptr);
  auto* manager = level->FindChild("Obstacles")->GetComponent<BlockerManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->allShootCount, &world.Int("allShootCountInOneLevel"));
  EXPECT_EQ(manager->scoredShootCount, &world.Int("scoredShootCountInCurrentLevel"));
  EXPECT_EQ(manager->missedShootCount, &world.Int("missedShootCountInCurrentLevel"));
  EXPECT_THAT(manager->humanBlockers,
              ::testing::ElementsAre(Find("Defender").GetComponent<HumanBlocker>()));
  EXPECT_THAT(manager->hoopBlockers,
              ::testing::ElementsAre(Find("Turntable").GetComponent<HoopBlocker>()));
  // World level 4 of zone 2 is levels[3] of courts[1]. The order of the names is kept, so entry i
  // of the manager answers to name i.
  const std::vector<std::string>& names = content.courts[1].levels[3].blockRuleSets;
  ASSERT_EQ(manager->blockManagerSettings.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(manager->blockManagerSettings[i],
              &world.engine.Assets().Get<BlockRules::BlockManagerSettings>(
                  ObstacleBuilder::RuleSetAssetName(names[i])))
        << "one shared asset per rule set";
  }
  auto* first = world.Level(2, 1)->FindChild("Obstacles")->GetComponent<BlockerManager>();
  EXPECT_EQ(first->blockManagerSettings[0], manager->blockManagerSettings[0])
      << "levels naming the same rule set share it";
  EXPECT_EQ(world.Level(1, 1)->FindChild("Obstacles"), nullptr) << "the first court has none";
}

// Separates two lifetimes: a restart clears the manager's count of shots, while the requirement
// drawn by the rule lives in the shared asset and survives both the restart and a reload.
TEST_F(CourtObstaclesTest, ARetriedLevelMeetsItsRulesAfreshAndTheCachesOutliveASceneReload) {
  auto* manager = world.Level(2, 1)->FindChild("Obstacles")->GetComponent<BlockerManager>();
  BlockRules::BlockManagerSettings* set = manager->blockManagerSettings[0];
  world.State().SetValue(GameState::GameStarted);
  world.Throw("onScoredTheShot");
  // Read after the scored shot and kept as a plain number, to be compared once the scene has been
  // loaded again.
  const int32_t drawn = set->settings[0].requiredShootCount.CachedInt();
  ASSERT_GE(drawn, 1);
  EXPECT_EQ(manager->State(0).scoredShootCountAfterLastBlocking, 1);
  world.Raise("onRestartLevelButtonClicked");
  EXPECT_EQ(manager->State(0).scoredShootCountAfterLastBlocking, 0);
  EXPECT_EQ(world.State().Value(), GameState::Init);

  // The manager pointer belongs to the scene before this load and isn't used past here; the rule
  // set is looked up afresh by its asset name and must be the same object.
  world.engine.LoadScene("Game");
  world.runner.Step();
  EXPECT_EQ(&world.engine.Assets().Get<BlockRules::BlockManagerSettings>(
                ObstacleBuilder::RuleSetAssetName(
                    world.scene.GetContent().courts[1].levels[0].blockRuleSets[0])),
            set);
  EXPECT_EQ(set->settings[0].requiredShootCount.CachedInt(), drawn)
      << "a drawn requirement stays until its action completes";
}

}  // namespace
}  // namespace hoopcraft::testing
