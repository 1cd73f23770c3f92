/*
 * Drives the house adverts through the runner's simulated seconds, from loading to the close
 * button, and checks the services runtime that starts them. The runtime must be initialized before
 * an advert loads; after 1.5 s it is ready, a show puts an overlay over the game, and a five
 * second countdown gives way to a close button or Escape. Each closing yields one completion and
 * begins the next load. The tests read results from the scene objects, from the completion list
 * and from the recorded "advert" events.
 */
#include "platform/services/house_adverts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/input/keyboard.h"
#include "platform/services/services_runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_fixture.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;

// Sets up a runtime, the adverts it carries and a game panel whose cancel button counts each
// Escape that gets through to it. The runtime is left uninitialized, so a test chooses when
// loading may begin.
class HouseAdvertsTest : public testing::UiFixture {
 protected:
  HouseAdvertsTest() {
    runtime = &engine.SetService(std::make_unique<ServicesRuntime>(engine));
    auto owned = std::make_unique<HouseAdverts>(engine);
    // The raw pointer is taken before ownership moves to the engine below. The object itself stays
    // where it is, so this pointer and the runtime's reference remain good.
    adverts = owned.get();
    // The maker fills the card it is handed and returns the card's label, which comes back as the
    // "card" field of the "shown" event.
    adverts->SetCardMaker([](GameObject& card) {
      card.GetEngine().CreateObject("Headline", &card).AddComponent<TextLabel>("NEW COURT");
      return std::string("court:Riverside");
    });
    runtime->Carry(*adverts);
    // Registered under the InterstitialAds type, the one the game would ask the engine for, rather
    // than under its own class.
    engine.SetService<InterstitialAds>(std::move(owned));
    _completions = adverts->InterstitialCompleted().Observe(
        [this](const std::string& network, const std::string& placement) {
          completions.push_back(network + "/" + placement);
        });
    // The game's own panel under the advert, with its way back.
    GameObject& panel = Element("Panel", {0.5f, 0.5f}, {400, 400});
    panel.AddComponent<FocusScope>();
    auto& back = Element("Back", {0.5f, 0.5f}, {200, 100}, {0, 0}, &panel).AddComponent<Button>();
    // Marks the button that Escape presses while its panel has the input, which makes the counter
    // tell who received the key.
    back.isCancel = true;
    back.onClick.Register(this, &HouseAdvertsTest::HandleGameBack);
  }

  void Seconds(double seconds) { runner.RunSeconds(seconds); }
  GameObject* Overlay() { return engine.Find("HouseAdvert"); }
  // Dereferences the lookup, so it may be called only while the overlay exists. It finds the
  // button during the countdown too, when it is there but inactive.
  GameObject& Close() { return *engine.Find("HouseAdvert/Close"); }
  std::string Countdown() {
    GameObject* countdown = engine.Find("HouseAdvert/Countdown");
    // An empty string stands for both a countdown that does not exist and one that is hidden.
    if (countdown == nullptr || !countdown->ActiveInHierarchy()) return "";
    return countdown->FindChild("Number")->GetComponent<TextLabel>()->text;
  }
  // The 1.5 s matches the load time measured in the first test below. The assertion leaves only
  // this helper when it fails, not the test that called it.
  void ShowWhenReady() {
    runtime->Initialize();
    Seconds(1.5);
    ASSERT_TRUE(adverts->IsInterstitialReady());
    adverts->ShowInterstitial();
    runner.Step();
  }
  void PressEscape() {
    // The scripted press is seen by the frame that follows, so the step belongs to the key press.
    engine.Service<Keyboard>()->ScriptPress(Key::Escape);
    runner.Step();
  }
  void HandleGameBack() { ++escapesSeenByTheGame; }
  std::vector<std::string> Recorded() {
    std::vector<std::string> events;
    for (const auto* event : engine.Events().OfKind("advert")) {
      events.push_back((*event->fields)["event"].get<std::string>());
    }
    return events;
  }

  ServicesRuntime* runtime = nullptr;
  HouseAdverts* adverts = nullptr;
  std::vector<std::string> completions;
  int escapesSeenByTheGame = 0;

 private:
  Subscription _completions;
};

TEST_F(HouseAdvertsTest, AnAdvertLoadsOnlyOnceTheRuntimeHasStartedAndLoadsInUnscaledTime) {
  // Twice the load time passes first, so an advert that is not ready is missing because of the
  // runtime and not for want of time.
  Seconds(3);
  EXPECT_FALSE(adverts->IsRunning());
  EXPECT_FALSE(adverts->IsInterstitialReady()) << "the runtime is not up yet";
  runtime->Initialize();
  // At scale 0 game time stands still. The load still completes between 1.4 s and 1.5 s, so it
  // counts unscaled time.
  engine.Time().SetTimeScale(0);
  Seconds(1.4);
  EXPECT_FALSE(adverts->IsInterstitialReady());
  Seconds(0.1);
  EXPECT_TRUE(adverts->IsInterstitialReady()) << "a stopped game does not stop the load";
  EXPECT_THAT(Recorded(), ElementsAre("loaded"));
}

TEST_F(HouseAdvertsTest, TheCardShowsOverEverythingAndTheCloseButtonWaitsForTheCountdown) {
  ShowWhenReady();
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_TRUE(adverts->IsShowing());
  EXPECT_FALSE(adverts->IsInterstitialReady()) << "the one advert is on screen";
  EXPECT_GT(Overlay()->GetComponent<Canvas>()->sortOrder,
            canvas->GetComponent<Canvas>()->sortOrder);
  EXPECT_NE(engine.Find("HouseAdvert/Card/Headline"), nullptr) << "the game's card";
  EXPECT_EQ(Countdown(), "5");
  EXPECT_FALSE(Close().ActiveInHierarchy());
  // Five less three leaves "2" on the counter; two more seconds bring it to the end, where the
  // number goes and the button appears in its place.
  Seconds(3);
  EXPECT_EQ(Countdown(), "2");
  Seconds(2);
  EXPECT_EQ(Countdown(), "");
  EXPECT_TRUE(Close().ActiveInHierarchy());
  EXPECT_TRUE(completions.empty()) << "only the player ends it";
  EXPECT_THAT(Recorded(), ElementsAre("loaded", "shown"));
  EXPECT_EQ((*engine.Events().OfKind("advert").back()->fields)["card"], "court:Riverside");
}

TEST_F(HouseAdvertsTest, TheCloseButtonEndsTheAdvertWithOneCompletionAndTheNextOneLoads) {
  ShowWhenReady();
  Seconds(5);
  ASSERT_TRUE(Close().GetComponent<Button>()->Click());
  // The state and the completion change within the click itself, while the overlay object is gone
  // only after the next frame.
  EXPECT_FALSE(adverts->IsShowing());
  EXPECT_THAT(completions, ElementsAre("house/interstitial"));
  runner.Step();
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(adverts->IsInterstitialReady());
  // The second load takes the same 1.5 s from the closing, and being ready again adds no second
  // completion.
  Seconds(1.5);
  EXPECT_TRUE(adverts->IsInterstitialReady());
  EXPECT_THAT(completions, ElementsAre("house/interstitial"));
}

TEST_F(HouseAdvertsTest, EscapeClosesTheAdvertOnceTheButtonIsOutAndNeverReachesTheGameUnderIt) {
  ShowWhenReady();
  // This press is swallowed: it does not close the advert, and the count of 0 checked further down
  // shows that the game did not get it either.
  PressEscape();
  EXPECT_TRUE(adverts->IsShowing()) << "not during the countdown";
  Seconds(5);
  PressEscape();
  EXPECT_FALSE(adverts->IsShowing());
  EXPECT_THAT(completions, ElementsAre("house/interstitial"));
  EXPECT_EQ(escapesSeenByTheGame, 0);
  const auto* closed = engine.Events().OfKind("advert").back();
  EXPECT_EQ((*closed->fields)["by"], "escape");
  PressEscape();
  EXPECT_EQ(escapesSeenByTheGame, 1) << "with no advert, Escape is the game's again";
}

TEST_F(HouseAdvertsTest, TheAdvertStaysOnScreenWhenTheSceneUnderItIsReplaced) {
  engine.RegisterScene("Next", {[](Engine& each) { each.CreateObject("NextScene"); }});
  ShowWhenReady();
  engine.LoadScene("Next");
  ASSERT_NE(Overlay(), nullptr);
  // These seconds also run the frames after the scene change, and Close() needs the overlay to be
  // there still when they are over.
  Seconds(5);
  EXPECT_TRUE(Close().GetComponent<Button>()->Click());
  EXPECT_THAT(completions, ElementsAre("house/interstitial"));
}

TEST_F(HouseAdvertsTest, AskedToShowWithNoneReadyItShowsNothingAndSaysSo) {
  // The runtime was not initialized here, so nothing can have loaded.
  adverts->ShowInterstitial();
  runner.Step();
  EXPECT_FALSE(adverts->IsShowing());
  EXPECT_EQ(Overlay(), nullptr);
  const auto* line = engine.Events().OfKind("log").back();
  EXPECT_EQ((*line->fields)["line"], "house advert: asked to show one, but none is ready");
}

TEST(ServicesRuntimeTest, ItStartsEachCarriedServiceOnceAndAServiceJoiningLaterAtOnce) {
  // A minimal service that counts its starts and reports itself as running after the first.
  struct Service : ServicesRuntime::Carried {
    explicit Service(std::string_view called) : name(called) {}
    std::string_view ServiceName() const override { return name; }
    bool IsRunning() const override { return starts > 0; }
    void StartService() override { ++starts; }
    std::string_view name;
    int starts = 0;
  };
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  ServicesRuntime runtime(engine);
  Service adverts("adverts");
  Service notifications("notifications");
  runtime.Carry(adverts);
  EXPECT_EQ(adverts.starts, 0);
  runtime.Initialize();
  // The repeated call must leave the count at 1.
  runtime.Initialize();
  EXPECT_TRUE(runtime.IsInitialized());
  EXPECT_EQ(adverts.starts, 1);
  runtime.Carry(notifications);
  EXPECT_EQ(notifications.starts, 1);
  // The last log line still names only the adverts, so the service that joined later was started
  // without a new line.
  EXPECT_EQ((*engine.Events().OfKind("log").back()->fields)["line"],
            "services runtime started: adverts");
}

}  // namespace
}  // namespace hoopcraft::platform
