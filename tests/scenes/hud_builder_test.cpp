/*
 * Runs the HUD inside the game scene without drawing and checks its objects, its layout and the
 * shots that gestures turn into. A test first calls Load, which installs the services, builds the
 * scene with the chosen indicator and starts recording gesture ends. It then moves a scripted
 * pointer frame by frame or sets shared variables, and reads the result from the objects or from
 * the recorded strengths.
 */
#include "scenes/hud_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/constants/game_state.h"
#include "input/on_board.h"
#include "input/power_bar.h"
#include "input/strength_swipe.h"
#include "input/swiper.h"
#include "platform/app/graphics.h"
#include "platform/input/pointer.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_input.h"
#include "support/game_world.h"

namespace hoopcraft::testing {
namespace {

using Constants::GameState;
using Helpers::StrengthSwipe;
using platform::GameObject;

// The game scene with the HUD, headless, on the UI's reference screen.
class HudTest : public ::testing::Test {
 protected:
  // Must be the first call in a test: `pointer` is null and no HUD exists until it has run. It is
  // not a SetUp because the tests choose different options. The HUD is added before LoadAndStart,
  // which builds the scene.
  void Load(HudBuilder::Options options = {}) {
    platform::GraphicsOptions graphicsOptions;
    graphicsOptions.headless = true;
    graphics = platform::InstallGraphics(world.engine, graphicsOptions);
    world.engine.SetService(std::make_unique<platform::TweenService>(world.engine));
    pointer = world.engine.Service<platform::Pointer>();
    // Gives the pointer the screen size the headless renderer uses, so that pointer positions and
    // the HUD's rectangles are measured on the same screen.
    pointer->SetScreenSize(glm::vec2(platform::Renderer::kHeadlessScreen));
    HudBuilder::AddTo(world.scene, options);
    world.LoadAndStart();
    _ends = world.engine.Assets()
                .Get<platform::EventChannel<glm::vec2>>("onGestureEnd")
                .Observe([this](const glm::vec2& strength) { ends.push_back(strength); });
  }
  GameObject* Find(const std::string& path) { return world.engine.Find(path); }
  // Gives each step a frame of its own, as a real finger would, so the game sees the press, the
  // moves and the release one after another.
  void Play(const StrengthSwipe& swipe) {
    for (const StrengthSwipe::Step& step : swipe.Steps()) {
      StrengthSwipe::Apply(*pointer, step);
      world.runner.Step();
    }
  }

  GameWorld world{CourtsOf({2})};
  platform::Graphics graphics;
  platform::Pointer* pointer = nullptr;
  // The strengths of finished gestures, in the order they arrived.
  std::vector<glm::vec2> ends;

 private:
  // Declared last and so destroyed first, while the vector its handler writes to and the engine it
  // listens on still exist.
  platform::Subscription _ends;
};

TEST_F(HudTest, TheHudHoldsThePowerBarAndTheHintUnderItsOwnCanvas) {
  Load();
  GameObject* hud = Find("HUD");
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->GetComponent<platform::Canvas>(), nullptr);
  EXPECT_EQ(hud->GetComponent<platform::Canvas>()->sortOrder, HudBuilder::kSortOrder);
  ASSERT_NE(Find("HUD/PowerBar"), nullptr);
  EXPECT_NE(Find("HUD/PowerBar")->GetComponent<PowerBar>(), nullptr);
  for (const char* part : {"background", "frame", "body", "limit", "limit/line"}) {
    EXPECT_NE(Find(std::string("HUD/PowerBar/") + part), nullptr) << part;
  }
  EXPECT_EQ(Find("HUD/Swiper"), nullptr);
  // The bar and the hint are hidden in different ways: the bar stays active with an alpha of 0,
  // while the hint's object is switched off.
  EXPECT_EQ(Find("HUD/PowerBar")->GetComponent<platform::CanvasGroup>()->alpha, 0)
      << "hidden until a ball is placed";
  ASSERT_NE(Find("HUD/OnBoard"), nullptr);
  EXPECT_FALSE(Find("HUD/OnBoard")->ActiveSelf()) << "the hint waits for a game to start";
  EXPECT_EQ(Find("HUD/OnBoard/pill/label")->GetComponent<platform::TextLabel>()->text,
            "swipe up to shoot");
}

TEST_F(HudTest, TheBarsMarkerSpansTheBodyAndFollowsTheRequiredStrength) {
  Load();
  auto& bar = *Find("HUD/PowerBar")->GetComponent<PowerBar>();
  const platform::Rect body =
      Find("HUD/PowerBar/body")->GetComponent<platform::RectTransform>()->CanvasRect();
  // The marker travels one unit less than the body's height. For a body 401 units high the top
  // position is 400, and a required strength of 50 puts the centre 200 above the body's lower
  // edge.
  EXPECT_FLOAT_EQ(bar.LimitItemMaxY(), body.Height() - 1);
  auto* limit = Find("HUD/PowerBar/limit")->GetComponent<platform::RectTransform>();
  world.Var<float>("requiredShootingPercentage").SetValue(50);
  // The marker's centre sits half way up the body.
  const platform::Rect marker = limit->CanvasRect();
  EXPECT_NEAR(marker.Center().y, body.min.y + (body.Height() - 1) / 2, 1e-3f);
}

TEST_F(HudTest, ASwipeOnTheCourtReachesTheShootersChannelAndHidesTheHint) {
  Load();
  world.State().SetValue(GameState::GameStarted);
  EXPECT_TRUE(Find("HUD/OnBoard")->ActiveSelf());
  auto& bar = *Find("HUD/PowerBar")->GetComponent<PowerBar>();
  // The swipe is worked out from the bar itself, so the test names the strength it wants and not
  // pixel positions.
  Play(StrengthSwipe::For(bar, {-8, 73}));
  // Equality with a list of one entry also shows that the swipe ended exactly one gesture.
  EXPECT_EQ(ends, std::vector<glm::vec2>({{-8, 73}}));
  EXPECT_FALSE(Find("HUD/OnBoard")->ActiveSelf());
}

TEST_F(HudTest, NothingOnTheHudStopsAPress) {
  Load();
  // A ball and a started game bring up both the bar and the hint, and 15 frames pass before the
  // check. With the parts still hidden the test would prove nothing, as there would be little to
  // hit.
  world.Throw("onBallCreated");
  world.State().SetValue(GameState::GameStarted);
  world.runner.Step(15);
  for (const char* path : {"HUD/PowerBar/body", "HUD/PowerBar/limit/pointer", "HUD/OnBoard/pill",
                           "HUD/OnBoard/glow/hand"}) {
    const platform::Rect rect = Find(path)->GetComponent<platform::RectTransform>()->ScreenRect();
    // No hit at a part's centre means that the press goes past the HUD to the court.
    EXPECT_FALSE(graphics.ui->HitAt(rect.Center()).has_value()) << path;
  }
}

TEST_F(HudTest, TheSwiperCanStandInForTheBar) {
  Load({HudBuilder::Indicator::Swiper});
  EXPECT_EQ(Find("HUD/PowerBar"), nullptr);
  ASSERT_NE(Find("HUD/Swiper"), nullptr);
  EXPECT_FALSE(Find("HUD/Swiper/guide")->ActiveSelf());
  // The finger goes from 0.2 to 0.5 of the screen's height without moving sideways. That travel of
  // 0.3 arrives as a strength of 30, with 0 across, when the finger lifts.
  pointer->ScriptPress(pointer->FromViewport({0.5f, 0.2f}));
  world.runner.Step();
  pointer->ScriptMove(pointer->FromViewport({0.5f, 0.5f}));
  world.runner.Step();
  // The guide shows only during the drag: it is off before the press and off again after the
  // release.
  EXPECT_TRUE(Find("HUD/Swiper/guide")->ActiveSelf());
  world.runner.Step();
  pointer->ScriptRelease();
  world.runner.Step();
  EXPECT_EQ(ends, std::vector<glm::vec2>({{0, 30}}));
  EXPECT_FALSE(Find("HUD/Swiper/guide")->ActiveSelf());
}

}  // namespace
}  // namespace hoopcraft::testing
