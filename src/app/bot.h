#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "input/strength_swipe.h"
#include "platform/app/engine.h"
#include "platform/random/random.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {
class Pointer;
}

namespace hoopcraft {

class PowerBar;
class ShooterV3;

// The built-in player (`--autoplay`). It plays as a person would, through the scripted pointer
// only, and taps the next-level or retry button when its panel shows. On the level-complete
// panel it watches the reward bar count up, and takes the reward when the bar is full.
//
// Swipe mode: it taps the "tap to play" prompt to start each level, waits a moment for each
// ball and swipes the power bar for the strength the bar marks plus a human error. Skill S in
// 0…1 sets the error: a normal draw of σ = (1 − S) × `stayInRangePercentage` points (S = 1
// throws exactly). The strength it aims for is rounded to whole points and kept within what a
// swipe can give; the strength it reports is the one the power bar raised.
//
// Tap mode: it waits a moment once a ball is ready, then taps (below the buttons) when the
// sweeping power passes 50, the straight throw, early or late by a normal draw of
// σ = (1 − S) × 150 ms; its first tap of a level starts the level. It reports the power the
// throw went with.
//
// Every draw comes from a random source of its own seeded with `Options::seed`, so that a seed
// replays a run. (Not the game's: a level the bot played must play the same again from its
// replay, without the bot.)
//
// Its line for a level's end ("level 7 won") comes once the game's save of that end is written
// (PersistentStore::Saving), and it taps on to the next level only after that line: a level end
// it has printed survives a kill of the game, and a kill takes at most the one after it.
//
// With patience it waits, as a careful player would, for a clear moment before it swipes (or,
// in the tap mode, before it watches the meter for its tap): while the defender or the turning
// hoop of the court in play acts, it holds the ball, for at most `patienceSeconds`.
class Bot {
 public:
  struct Options {
    float skill = 1;
    // Stops after this many level ends (won or lost).
    int levels = 5;
    // Game seconds from a ball's placing to its swipe, and from the menu's showing to a tap.
    double thinkSeconds = 0.3;
    // Stops after this many judged throws as well (0: no limit).
    int throws = 0;
    // Game seconds it waits at most, once a ball is ready, for the obstacles to stop acting
    // (0: it never waits for them).
    double patienceSeconds = 0;
    // In place of the normal draw, every throw misses the mark by this many points (for
    // measuring how the result depends on the error).
    std::optional<float> strengthError;
    // Tap mode: in place of the normal draw, every tap comes this many seconds late (early
    // when negative).
    std::optional<double> timingError;
    // Keeps every throw for Throws(); a long run that only prints its lines leaves it off.
    bool keepThrows = true;
    // Of its own random source.
    uint64_t seed = 1;
  };

  // Tap mode: the standard deviation of the timing error at skill 0.
  static constexpr double kTapTimingSigmaSeconds = 0.150;
  // Tap mode: where it taps, in viewport units (below the top fifth).
  static constexpr glm::vec2 kTapPoint{0.5f, 0.35f};

  // A swipe's strengths, or a tap's powers (required: the power aimed at).
  struct Throw {
    int32_t level = 0;
    int number = 0;
    float required = 0;
    float thrown = 0;
    bool scored = false;
    bool tap = false;
    // Tap mode: seconds late (early when negative).
    double timing = 0;
  };

  struct Summary {
    int throws = 0;
    int baskets = 0;
    int levelsWon = 0;
    int levelsLost = 0;
    double wallSeconds = 0;
    double ThrowsPerSecond() const { return wallSeconds > 0 ? throws / wallSeconds : 0; }
  };

  using Printer = std::function<void(const std::string& line)>;

  // The places it taps, by path from the scene's roots.
  static inline const std::string kPlayPrompt{"UI/MainMenu/TapToPlay"};
  static inline const std::string kNextLevelButton{"UI/GameCompleteMenu/NextLevel"};
  static inline const std::string kRewardButton{"UI/GameCompleteMenu/GetReward"};
  static inline const std::string kRetryButton{"UI/GameOverMenu/Retry"};
  static inline const std::string kAdvertCloseButton{"HouseAdvert/Close"};

  // Starts watching the game; the game scene must be loaded (GameApp::Start), with a swipe-mode
  // power bar and the pointer service (std::logic_error otherwise).
  Bot(platform::Engine& engine, Options options, Printer print = {});
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Runs headless frames until the levels are played; false when play stalls (no throw or level
  // end for `stallSeconds` of game time), with a line saying so.
  bool Play(double stallSeconds = 60);

  const Summary& Result() const { return _summary; }
  const std::vector<Throw>& Throws() const { return _throws; }
  bool Done() const;

  // One line per throw, and the summary.
  static std::string Describe(const Throw& shot);
  static std::string Describe(const Summary& summary);

 private:
  using Step = Helpers::StrengthSwipe::Step;

  void HandleGameState(const std::string& state);
  // Once the reward bar has stopped: the reward if it is offered, then the next level.
  void LeaveTheLevelCompletePanel();
  bool IsShown(const std::string& path) const;
  // Prints the level's line once the game has saved its end (it saves inside the state change,
  // perhaps after this bot has heard it), and holds the lines after it until then.
  void PrintLevelEndWhenSaved(const std::string& line);
  void HandleBallCreated();
  void ThrowBall();
  // No obstacle of the court in play is acting.
  bool ObstaclesClear() const;
  void HandleGestureEnd(const glm::vec2& strength);
  void HandleShoot(platform::GameObject* ball);
  void HandleResult(platform::GameObject* ball, bool scored);
  // Tap mode, once a frame after everything else of the frame: watches the sweep and taps.
  void TapFrame();
  void PlanTap(const ShooterV3& shooter);
  double DrawTiming();
  // Taps the control at `path` while `wanted` holds, again a moment after each tap until the
  // game has answered it (the control may be fading in, or not be there yet).
  void TapWhile(const std::string& path, std::function<bool()> wanted);
  // Plays the steps with the pointer, one a frame (each takes effect in the frame after), then
  // calls `done`.
  void Script(std::vector<Step> steps, std::function<void()> done);
  void ScriptStep();
  // An advert on screen: waits for its close button, taps it and says how long it showed.
  void WatchAdverts();
  bool InState(const std::string& state) const;
  float DrawStrength(float required);
  double StayInRangePercentage() const;
  void Print(const std::string& line);
  void Emit(const std::string& line) const;

  platform::Engine& _engine;
  Options _options;
  platform::Random _random;
  Printer _print;
  PowerBar* _bar = nullptr;
  platform::Pointer* _pointer = nullptr;
  Summary _summary;
  std::vector<Throw> _throws;
  // Throws in flight, by ball.
  std::map<platform::GameObject*, Throw> _inFlight;
  Throw _aiming;
  bool _swiping = false;
  bool _tapMode = false;
  // Tap mode: a tap that has thrown nothing yet, frames ready, frames to the planned tap (−1:
  // none planned), and a press to lift.
  bool _tapping = false;
  int _readyFrames = 0;
  int _tapCountdown = -1;
  bool _pressed = false;
  platform::Subscription _tapWatcher;
  int _throwsInLevel = 0;
  int64_t _ballReadyFrame = 0;
  int _judgedThrows = 0;
  int64_t _lastProgressFrame = 0;
  std::vector<Step> _script;
  size_t _scriptStep = 0;
  std::function<void()> _scriptDone;
  std::vector<platform::Subscription> _subscriptions;
  platform::Subscription _scriptStepper;
  platform::Subscription _throwTimer;
  platform::Subscription _tapTimer;
  platform::Subscription _tapAgainTimer;
  platform::Subscription _levelLineTimer;
  // A per-frame stream: adverts stop game time, and timers with it.
  platform::Subscription _advertWatch;
  std::optional<double> _advertShownAt;
  // While a level's line waits for its save: that line first, then every line after it.
  bool _holding = false;
  std::vector<std::string> _heldLines;
};

}  // namespace hoopcraft
