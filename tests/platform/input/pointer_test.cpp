/*
 * Feeds mouse, finger, window and scripted input to the Pointer service and checks the one button
 * and position it makes of them. Input queues up until a runner step, which applies it as far as
 * the next button edge allows; the fixture's Frame() takes that step and spells the result as
 * three flags. Positions are in pixels from the top left, while viewport units run from 0 to 1
 * with y up. Tests therefore queue input first, step, and only then read the position.
 */
#include "platform/input/pointer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/runner.h"

namespace hoopcraft::platform {
namespace {

class PointerTest : public ::testing::Test {
 protected:
  // The service is made from the engine and lives in it, and the fixture keeps only a reference.
  // The engine member is declared first, so it exists before this initialiser uses it.
  PointerTest() : pointer(engine.SetService(std::make_unique<Pointer>(engine))) {}

  // The frame's button state as "down held up" flags, e.g. "D H -".
  std::string Frame() {
    // Advances the game by a frame on each call, so two calls in a row read two different frames.
    // Down and held are both set on the frame of a press; on the frame of a release only up is.
    runner.Step();
    return std::string(pointer.WentDown() ? "D" : "-") + (pointer.Held() ? "H" : "-") +
           (pointer.WentUp() ? "U" : "-");
  }

  static SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                               Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    // The device id tells a real mouse (0 here) from SDL_TOUCH_MOUSEID, which SDL puts on mouse
    // events it makes from touches.
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's whole
    // units.
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  }
  static SDL_Event Window(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
  }

  Engine engine;
  Runner runner{engine};
  Pointer& pointer;
};

TEST_F(PointerTest, AScriptedPressIsDownThenHeldThenReleasedAcrossFrames) {
  EXPECT_EQ(Frame(), "---");
  pointer.ScriptPress({100, 600});
  EXPECT_EQ(Frame(), "DH-");
  EXPECT_EQ(pointer.Position(), glm::vec2(100, 600));
  pointer.ScriptMove({100, 500});
  EXPECT_EQ(Frame(), "-H-");
  EXPECT_EQ(pointer.Position(), glm::vec2(100, 500));
  EXPECT_EQ(Frame(), "-H-") << "held while nothing happens";
  pointer.ScriptRelease();
  EXPECT_EQ(Frame(), "--U");
  EXPECT_EQ(pointer.Position(), glm::vec2(100, 500)) << "released where it was";
  EXPECT_EQ(Frame(), "---");
}

TEST_F(PointerTest, APressAndReleaseBetweenTwoFramesStillGivesAFrameHeld) {
  // Four inputs wait for one step. The first frame takes the press and the move, then stops at the
  // release because its own edge is already used; the release gets the second frame and the new
  // press the third.
  pointer.ScriptPress({10, 10});
  pointer.ScriptMove({10, 40});
  pointer.ScriptRelease();
  pointer.ScriptPress({300, 300});
  EXPECT_EQ(Frame(), "DH-");
  EXPECT_EQ(pointer.Position(), glm::vec2(10, 40)) << "moves up to the next edge count";
  EXPECT_EQ(Frame(), "--U");
  EXPECT_EQ(Frame(), "DH-");
  EXPECT_EQ(pointer.Position(), glm::vec2(300, 300));
  EXPECT_EQ(Frame(), "-H-");
}

TEST_F(PointerTest, ViewportUnitsRunFromTheBottomLeftWithYUp) {
  pointer.SetScreenSize({1280, 720});
  EXPECT_EQ(pointer.ToViewport({0, 0}), glm::vec2(0, 1));
  EXPECT_EQ(pointer.ToViewport({1280, 720}), glm::vec2(1, 0));
  // 640 / 1280 = 0.5 across; 144 / 720 = 0.2 down from the top, which is 0.8 up from the bottom.
  EXPECT_EQ(pointer.ToViewport({640, 144}), glm::vec2(0.5f, 0.8f));
  // The way back goes through fractions that floats cannot hold exactly, such as 0.8, hence a
  // tolerance here and not an equality.
  EXPECT_NEAR(pointer.FromViewport({0.5f, 0.8f}).x, 640, 1e-3f);
  EXPECT_NEAR(pointer.FromViewport({0.5f, 0.8f}).y, 144, 1e-3f);
  pointer.ScriptPress({320, 540});
  runner.Step();
  // 320 / 1280 = 0.25, and 1 - 540 / 720 = 0.25.
  EXPECT_EQ(pointer.ViewportPosition(), glm::vec2(0.25f, 0.25f));
}

TEST_F(PointerTest, TheLeftMouseButtonIsThePrimaryButton) {
  pointer.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 6, SDL_BUTTON_RIGHT));
  EXPECT_EQ(Frame(), "---") << "other buttons do not count";
  pointer.HandleSdlEvent(MouseMotion(20, 30));
  pointer.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 20, 30));
  EXPECT_EQ(Frame(), "DH-");
  pointer.HandleSdlEvent(MouseMotion(25, 90));
  EXPECT_EQ(Frame(), "-H-");
  EXPECT_EQ(pointer.Position(), glm::vec2(25, 90));
  // The release comes at a slightly different place from the last motion, so the check below shows
  // that a button event carries its own position.
  pointer.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 26, 91));
  EXPECT_EQ(Frame(), "--U");
  EXPECT_EQ(pointer.Position(), glm::vec2(26, 91));
}

TEST_F(PointerTest, TheFirstFingerIsThePointerAndMouseEventsMadeFromTouchAreIgnored) {
  // Finger fractions need a screen size to become pixels: 0.5 of 1000 and 0.25 of 500 give (500,
  // 125).
  pointer.SetScreenSize({1000, 500});
  pointer.HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  // The same touch arrives a second time as a mouse press. If it counted, the button would have
  // two holders and the finger lifting would not be enough to release it.
  pointer.HandleSdlEvent(
      MouseButton(SDL_MOUSEBUTTONDOWN, 500, 125, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(Frame(), "DH-");
  EXPECT_EQ(pointer.Position(), glm::vec2(500, 125));

  // Finger 8 lands while 7 is down; neither its landing nor its motion may move the pointer. The
  // made-up mouse motion to (900, 450) must not either, leaving 0.5 of 500 = 250 from finger 7.
  pointer.HandleSdlEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  pointer.HandleSdlEvent(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
  pointer.HandleSdlEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  pointer.HandleSdlEvent(MouseMotion(900, 450, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(Frame(), "-H-");
  EXPECT_EQ(pointer.Position(), glm::vec2(500, 250)) << "only the first finger moves it";

  pointer.HandleSdlEvent(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
  EXPECT_EQ(Frame(), "-H-") << "a second finger lifting is no release";
  pointer.HandleSdlEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  pointer.HandleSdlEvent(
      MouseButton(SDL_MOUSEBUTTONUP, 500, 250, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(Frame(), "--U");
  EXPECT_EQ(Frame(), "---");
}

TEST_F(PointerTest, TwoSourcesHoldingTheButtonMakeOnePress) {
  pointer.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
  pointer.ScriptPress({2, 2});
  EXPECT_EQ(Frame(), "DH-");
  // The mouse lets go while the script still holds, so the button stays held; the up edge waits
  // for the last holder.
  pointer.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 1, 1));
  EXPECT_EQ(Frame(), "-H-");
  pointer.ScriptRelease();
  EXPECT_EQ(Frame(), "--U");
}

TEST_F(PointerTest, LosingFocusReleasesAHeldButton) {
  pointer.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 40, 50));
  EXPECT_EQ(Frame(), "DH-");
  // A window without focus may not be told of the button's release, so losing focus has to end the
  // hold by itself.
  pointer.HandleSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_EQ(Frame(), "--U");
  pointer.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 40, 50));
  EXPECT_EQ(Frame(), "---") << "the late release is no second edge";
}

// A window drawing at full density (a phone's browser) gets mouse positions in its units, which
// hold several pixels each; fingers come as fractions of the window and need no scaling.
TEST_F(PointerTest, MousePositionsInWindowUnitsBecomePixelsOnADenseScreen) {
  pointer.SetPixelsPerUnit({2, 2});
  // The event gives the size in window units: 540 x 960 at 2 pixels a unit is a screen of 1080 x
  // 1920 pixels.
  pointer.HandleSdlEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 540, 960));
  EXPECT_EQ(pointer.ScreenSize(), glm::vec2(1080, 1920));
  pointer.HandleSdlEvent(MouseMotion(100, 200));
  pointer.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  EXPECT_EQ(Frame(), "DH-");
  EXPECT_EQ(pointer.Position(), glm::vec2(200, 400));
  // Taken from the scaled position and the scaled size, so the density cancels out: 100 of 540
  // units is the same fraction as 200 of 1080 pixels.
  EXPECT_EQ(pointer.ViewportPosition(), glm::vec2(200.0f / 1080, 1 - 400.0f / 1920));
  // (270, 480) doubled is (540, 960), the middle of the screen. The finger below lands on the same
  // pixel from fractions alone: 0.5 x 1080 and 0.5 x 1920.
  pointer.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 270, 480));
  EXPECT_EQ(Frame(), "--U");
  EXPECT_EQ(pointer.Position(), glm::vec2(540, 960));

  pointer.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  EXPECT_EQ(Frame(), "DH-");
  EXPECT_EQ(pointer.Position(), glm::vec2(540, 960)) << "the middle, as the mouse's was";
}

TEST_F(PointerTest, WindowResizesKeepTheScreenSize) {
  // No density is set here, so a window unit counts as one pixel and the size is taken as it
  // comes.
  pointer.HandleSdlEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
  EXPECT_EQ(pointer.ScreenSize(), glm::vec2(800, 600));
  pointer.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  runner.Step();
  EXPECT_EQ(pointer.Position(), glm::vec2(400, 300));
}

TEST_F(PointerTest, ComponentsSeeTheFramesPointerStateInTheirUpdate) {
  // Notes what a component sees from inside its own update, through the engine's service lookup as
  // game code would do it. The vector belongs to the test and must be set before the first step,
  // since OnUpdate writes through the pointer.
  struct Reader : ComponentOf<Reader> {
    std::vector<bool>* downs = nullptr;
    void OnUpdate() override {
      const Pointer* pointer = GetEngine().Service<Pointer>();
      downs->push_back(pointer != nullptr && pointer->WentDown());
    }
  };
  std::vector<bool> downs;
  GameObject& object = engine.CreateObject("reader");
  object.AddComponent<Reader>().downs = &downs;
  runner.Step();
  pointer.ScriptPress({1, 1});
  // Three updates in all: one before the press, one on the frame it goes down, and one where it is
  // only held, which must not count as down again.
  runner.Step(2);
  EXPECT_EQ(downs, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace hoopcraft::platform
