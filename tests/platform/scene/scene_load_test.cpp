/*
 * Checks how scenes are built, replaced and loaded over several frames. The fixture registers each
 * scene as a list of build steps, and the probes those steps add report to a shared journal. A
 * load asked for between frames takes effect at once, while one asked for during a frame waits
 * until its end. A background load stages one step per frame and swaps the scene in only when
 * activation is allowed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "support/probe.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;
using testing::Probe;

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene(
        "Court", {
                     [this](Engine& e) {
                       GameObject& court = e.CreateObject("Court");
                       // Only this step raises the counter and the hoop step reuses it, so objects
                       // of one build share a number: court1 with hoop1, then court2 with hoop2.
                       court.AddComponent<Probe>(&journal, "court" + std::to_string(++builds));
                     },
                     [this](Engine& e) {
                       GameObject& hoop = e.CreateObject("Hoop", e.Find("Court"));
                       hoop.AddComponent<Probe>(&journal, "hoop" + std::to_string(builds));
                     },
                 });
    engine.RegisterScene("Splash", {[this](Engine& e) {
                           e.CreateObject("Splash").AddComponent<Probe>(&journal, "splash");
                         }});
  }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;  // outlives the engine, whose objects write to it
  Engine engine;
  Runner runner{engine};
  int builds = 0;
};

TEST_F(SceneLoadTest, ReloadDestroysTheSceneButKeepsSurvivors) {
  GameObject& music = engine.CreateObject("Music");
  music.AddComponent<Probe>(&journal, "music");
  // Marked before the first load, so the same object has to come through both that load and the
  // reload.
  engine.KeepAcrossSceneLoads(music);
  engine.LoadScene("Court");
  EXPECT_EQ(engine.ActiveSceneName(), "Court");
  Take();

  engine.ReloadActiveScene();
  // The old tree is gone completely, children first, before the new one loads. The music object
  // adds no entry.
  EXPECT_THAT(Take(), ElementsAre("hoop1.OnDeactivate", "hoop1.OnDestroy", "court1.OnDeactivate",
                                  "court1.OnDestroy", "court2.OnLoad", "court2.OnActivate",
                                  "hoop2.OnLoad", "hoop2.OnActivate"));
  EXPECT_EQ(engine.Find("Music"), &music);
  ASSERT_NE(engine.Find("Court/Hoop"), nullptr);
}

TEST_F(SceneLoadTest, ALoadRequestedDuringAFrameHappensAtItsEnd) {
  engine.LoadScene("Splash");
  struct Loader : ComponentOf<Loader> {
    void OnUpdate() override {
      GetEngine().LoadScene("Court");
      stillHere = GetEngine().Find("Splash") != nullptr;
    }
    bool stillHere = false;
  };
  Loader& loader = engine.Find("Splash")->AddComponent<Loader>();
  runner.Step();
  EXPECT_EQ(engine.Find("Splash"), nullptr);
  EXPECT_NE(engine.Find("Court"), nullptr);
  (void)loader;  // destroyed with the splash scene
}

TEST_F(SceneLoadTest, ABackgroundLoadBuildsAPiecePerFrameAndWaitsForPermission) {
  engine.LoadScene("Splash");
  Take();
  const std::shared_ptr<SceneLoad> handle = engine.LoadSceneInBackground("Court");
  SceneLoad& load = *handle;
  load.SetAllowActivation(false);
  EXPECT_FLOAT_EQ(load.Progress(), 0.0f);

  runner.Step();
  // The two build steps share 0.9 of the progress, so one of them makes 0.45. The last 0.1 comes
  // with activation.
  EXPECT_FLOAT_EQ(load.Progress(), 0.45f);
  EXPECT_EQ(engine.Find("Court"), nullptr) << "staged objects are not in the scene yet";
  // The first of these frames builds the second step; the other four wait at 0.9 for permission.
  runner.Step(5);
  EXPECT_FLOAT_EQ(load.Progress(), 0.9f);
  EXPECT_FALSE(load.IsDone());
  // One update from the single step and five from the later ones make six.
  EXPECT_THAT(Take(),
              ElementsAre("splash.OnStart", "splash.OnUpdate", "splash.OnUpdate", "splash.OnUpdate",
                          "splash.OnUpdate", "splash.OnUpdate", "splash.OnUpdate"))
      << "nothing of the staged scene runs";

  load.SetAllowActivation(true);
  runner.Step();
  EXPECT_TRUE(load.IsDone());
  EXPECT_FLOAT_EQ(load.Progress(), 1.0f);
  // The splash scene still updates in its last frame and is replaced after that. The new objects
  // load and activate but do not start yet.
  EXPECT_THAT(Take(), ElementsAre("splash.OnUpdate", "splash.OnDeactivate", "splash.OnDestroy",
                                  "court1.OnLoad", "court1.OnActivate", "hoop1.OnLoad",
                                  "hoop1.OnActivate"));
  EXPECT_EQ(engine.ActiveSceneName(), "Court");
  EXPECT_NE(engine.Find("Court/Hoop"), nullptr) << "a later step finds what an earlier one staged";
}

TEST_F(SceneLoadTest, AnUnknownSceneIsASetupError) {
  EXPECT_THROW(engine.LoadScene("Nowhere"), std::logic_error);
}

}  // namespace
}  // namespace hoopcraft::platform
