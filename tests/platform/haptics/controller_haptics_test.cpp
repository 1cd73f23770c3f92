/*
 * Checks ControllerHaptics against a virtual SDL game controller whose rumble callback keeps the
 * strengths it receives. Attaching or detaching the pad queues SDL events, and Pump hands them to
 * the signal the haptics listens to, so the controller count is checked after a Pump. Haptic
 * requests and actual rumbles are recorded as separate kinds of event.
 */
#include "platform/haptics/controller_haptics.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/app/engine.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// SDL's virtual game controller with rumble motors; the motor strengths it is asked for are
// kept in `rumbles`.
class VirtualController {
 public:
  VirtualController() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Sets one bit for each button below the maximum; the axis mask is built the same way.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Test Pad";
    // The callback is a plain function pointer and cannot capture, so it finds this object through
    // `userdata`. The address must stay valid while attached, hence the deleted copies.
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualController*>(self)->rumbles.emplace_back(low, high);
      // Zero tells SDL that the rumble succeeded.
      return 0;
    };
    _index = SDL_JoystickAttachVirtualEx(&desc);
  }
  ~VirtualController() { Detach(); }
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  bool Attached() const { return _index >= 0; }
  void Detach() {
    if (_index >= 0) SDL_JoystickDetachVirtual(_index);
    // Cleared so that the destructor does not detach a second time after a test has done so.
    _index = -1;
  }

  std::vector<std::pair<Uint16, Uint16>> rumbles;

 private:
  int _index = -1;
};

// The haptics reading SDL's events as the window would pump them.
class ControllerHapticsTest : public ::testing::Test {
 protected:
  ControllerHapticsTest() { engine.Log().SetStderrEnabled(false); }

  void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) events.Raise(event);
  }
  std::vector<nlohmann::json> Recorded(std::string_view kind) {
    std::vector<nlohmann::json> recorded;
    for (const Recorder::Event* event : engine.Events().OfKind(kind)) {
      recorded.push_back(*event->fields);
    }
    return recorded;
  }

  Engine engine;
  Signal<const SDL_Event&> events;
  // Built from the engine and the signal, so it must be declared after both.
  ControllerHaptics haptics{engine.Events(), engine.Log(), events};
};

TEST_F(ControllerHapticsTest, TransientsRumbleAConnectedControllerAndPatternsNever) {
  haptics.PlayTransient(0.5f, 0.5f);
  EXPECT_THAT(Recorded("rumble"), IsEmpty()) << "no controller yet: recorded only";

  VirtualController pad;
  ASSERT_TRUE(pad.Attached()) << SDL_GetError();
  Pump();
  ASSERT_EQ(haptics.ControllerCount(), 1u);

  // Here the heavy motor gets 0.4 × 65535 = 26214 and the light one 0.2 × 65535 = 13107. In the
  // next call 2.5 counts as 1, giving 32768 and 65535.
  haptics.PlayTransient(0.4f, 0.0f);
  haptics.PlayTransient(2.5f, 1.0f);
  haptics.Play(HapticPattern::Success);
  // Heavy motor: intensity × (1 − sharpness / 2); light: intensity × (½ + sharpness / 2).
  EXPECT_THAT(pad.rumbles, ElementsAre(Pair(26214, 13107), Pair(32768, 65535)))
      << "an intensity over 1 rumbles at full strength; a pattern rumbles nothing";
  const auto rumbles = Recorded("rumble");
  ASSERT_EQ(rumbles.size(), 2u);
  EXPECT_EQ(rumbles[0]["controller"], "Test Pad");
  EXPECT_EQ(rumbles[0]["ms"], ControllerHaptics::kTransientMs);
  // Index 2 is the third transient, because the one played before the pad was attached is recorded
  // as well.
  EXPECT_EQ(Recorded("haptic")[2]["intensity"], 2.5) << "the record keeps what was asked";

  pad.Detach();
  Pump();
  EXPECT_EQ(haptics.ControllerCount(), 0u);
  // With the pad gone, the rumble count stays at two.
  haptics.PlayTransient(0.8f, 0.2f);
  EXPECT_EQ(Recorded("rumble").size(), 2u);
}

}  // namespace
}  // namespace hoopcraft::platform
