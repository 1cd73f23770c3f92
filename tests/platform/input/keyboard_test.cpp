/*
 * Checks that key events and scripted presses collect between frames and show up as one frame's
 * list of presses. Events go into the Keyboard service, a runner step turns them into the current
 * frame, and Frame() renders that frame as readable strings. Since a step replaces what the frame
 * holds, input has to be queued before the step that should show it.
 */
#include "platform/input/keyboard.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/runner.h"

namespace hoopcraft::platform {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() : keyboard(engine.SetService(std::make_unique<Keyboard>(engine))) {}

  static SDL_Event KeyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat;
    return event;
  }

  // The frame's presses as "Key", "Shift+Key" or "Key (repeat)".
  std::vector<std::string> Frame() {
    runner.Step();
    // Indexed by the numeric value of Key, so the order here must follow the enum's; a key added
    // in the middle would shift the names.
    static const char* const kNames[] = {"Escape", "Enter", "Space", "Tab", "P"};
    std::vector<std::string> presses;
    for (const KeyPress& press : keyboard.Presses()) {
      presses.push_back(std::string(press.shift ? "Shift+" : "") +
                        kNames[static_cast<int>(press.key)] + (press.repeat ? " (repeat)" : ""));
    }
    return presses;
  }

  Engine engine;
  Runner runner{engine};
  Keyboard& keyboard;
};

TEST_F(KeyboardTest, EachFrameHoldsThePressesSinceTheLastInTheirOrder) {
  using ::testing::ElementsAre;
  using ::testing::IsEmpty;
  keyboard.HandleSdlEvent(KeyDown(SDLK_TAB));
  keyboard.HandleSdlEvent(KeyDown(SDLK_TAB, KMOD_LSHIFT));
  keyboard.HandleSdlEvent(KeyDown(SDLK_TAB, KMOD_NONE, 1));
  keyboard.HandleSdlEvent(KeyDown(SDLK_a));
  // A key-up event built from the key-down helper; it must add nothing to the list.
  SDL_Event release = KeyDown(SDLK_SPACE);
  release.type = SDL_KEYUP;
  keyboard.HandleSdlEvent(release);
  EXPECT_THAT(Frame(), ElementsAre("Tab", "Shift+Tab", "Tab (repeat)"))
      << "other keys are not ours";
  EXPECT_THAT(Frame(), IsEmpty()) << "a press counts in one frame";

  keyboard.HandleSdlEvent(KeyDown(SDLK_ESCAPE, KMOD_NONE, 1));
  // Steps directly because WentDown is the question here; Frame() would list this press with its
  // repeat mark.
  runner.Step();
  EXPECT_FALSE(keyboard.WentDown(Key::Escape)) << "a repeat is no new press";
  keyboard.HandleSdlEvent(KeyDown(SDLK_AC_BACK));
  keyboard.HandleSdlEvent(KeyDown(SDLK_KP_ENTER));
  // Alt held makes this Enter drop out, so the single "Enter" expected below comes from the
  // keypad.
  keyboard.HandleSdlEvent(KeyDown(SDLK_RETURN, KMOD_LALT));
  keyboard.HandleSdlEvent(KeyDown(SDLK_p));
  EXPECT_THAT(Frame(), ElementsAre("Escape", "Enter", "P"))
      << "a phone's back key is Escape; Alt+Enter is the window's";
  EXPECT_TRUE(keyboard.WentDown(Key::Escape));

  keyboard.ScriptPress(Key::Space);
  keyboard.ScriptPress(Key::Tab, true);
  EXPECT_THAT(Frame(), ElementsAre("Space", "Shift+Tab"));
}

}  // namespace
}  // namespace hoopcraft::platform
