/*
 * Checks when the OnBoard hint is visible. It hides on loading, shows when the state becomes
 * GameStarted from anything but Paused, and hides on a gesture report. The tests drive it through
 * the gameState variable and the onGesturing channel.
 */
#include "input/on_board.h"

#include <gtest/gtest.h>

#include <string>

#include "core/constants/game_state.h"
#include "input/gesture_fixture.h"

namespace hoopcraft::testing {
namespace {

using Constants::GameState;

class OnBoardTest : public GestureFixture {
 protected:
  OnBoardTest() {
    hint = &engine.CreateObject("OnBoard");
    auto& onBoard = hint->AddComponent<OnBoard>();
    onBoard.onGesturingEvent = &Channel<glm::vec2>("onGesturing");
    onBoard.onGameStateChanged = &state.ChangeChannel();
    // Waking comes last, so both channels are already set when the component loads.
    engine.AwakenNewObjects();
  }
  // Initialised before the constructor body, which uses it; the base constructor has created the
  // shared assets by then.
  platform::Variable<std::string>& state = Var<std::string>("gameState");
  platform::GameObject* hint = nullptr;
};

TEST_F(OnBoardTest, ItHidesOnceLoadedAndShowsForAGameStartedAfresh) {
  EXPECT_FALSE(hint->ActiveSelf());
  state.SetValue(GameState::GameStarted);
  EXPECT_TRUE(hint->ActiveSelf());
}

TEST_F(OnBoardTest, AResumeFromPauseDoesNotShowItAgain) {
  state.SetValue(GameState::GameStarted);
  Channel<glm::vec2>("onGesturing").Raise({0, 40});
  EXPECT_FALSE(hint->ActiveSelf());
  state.SetValue(GameState::Paused);
  state.SetValue(GameState::GameStarted);
  EXPECT_FALSE(hint->ActiveSelf()) << "coming back from Paused";
  state.SetValue(GameState::GameOver);
  state.SetValue(GameState::Init);
  state.SetValue(GameState::GameStarted);
  EXPECT_TRUE(hint->ActiveSelf()) << "the next game";
}

TEST_F(OnBoardTest, AGestureHidesItEvenBeforeTheGameStarts) {
  // Shown by hand, because loading has hidden it and no game has started.
  hint->SetActive(true);
  Channel<glm::vec2>("onGesturing").Raise({0, 0});
  EXPECT_FALSE(hint->ActiveSelf());
}

}  // namespace
}  // namespace hoopcraft::testing
