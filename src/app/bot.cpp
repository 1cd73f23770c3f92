#include "app/bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <glm/vec2.hpp>
#include <stdexcept>

#include "app/swipe_shot_advisor.h"
#include "core/constants/game_state.h"
#include "core/percentage.h"
#include "input/power_bar.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "shooting/shooter.h"

namespace hoopcraft {

using Constants::GameState;

namespace {

using ObjectChannel = platform::EventChannel<platform::GameObject*>;

// The power bar reports whole points up to its maxStrength; a swipe of 0 throws nothing, so the
// weakest throw is one point.
constexpr float kWeakestSwipe = 1;

}  // namespace

Bot::Bot(platform::Engine& engine, Options options, Printer print)
    : _engine(engine), _options(options), _print(std::move(print)) {
  _bar = SwipeShotAdvisor::FindPowerBar(engine);
  _pointer = engine.Service<platform::Pointer>();
  if (_bar == nullptr || _bar->gestureType != Abstracts::GestureType::Swipe ||
      _pointer == nullptr) {
    throw std::logic_error("the bot swipes a power bar with the pointer: the game has none");
  }
  platform::AssetRegistry& assets = engine.Assets();
  auto& state = assets.Get<platform::Variable<std::string>>("gameState");
  _subscriptions.push_back(
      state.Observe([this](const std::string& value) { HandleGameState(value); }));
  _subscriptions.push_back(
      assets.Get<ObjectChannel>("onBallCreated").Observe([this](auto*) { HandleBallCreated(); }));
  _subscriptions.push_back(
      assets.Get<platform::EventChannel<glm::vec2>>("onGestureEnd")
          .Observe([this](const glm::vec2& strength) { HandleGestureEnd(strength); }));
  _subscriptions.push_back(assets.Get<ObjectChannel>("onShoot").Observe(
      [this](platform::GameObject* ball) { HandleShoot(ball); }));
  _subscriptions.push_back(
      assets.Get<ObjectChannel>("onScoredTheShot").Observe([this](platform::GameObject* ball) {
        HandleResult(ball, true);
      }));
  _subscriptions.push_back(
      assets.Get<ObjectChannel>("onMissedTheShot").Observe([this](platform::GameObject* ball) {
        HandleResult(ball, false);
      }));
  // The level may already wait for its first tap.
  if (state.Value() == GameState::Init) HandleGameState(state.Value());
}

Bot::~Bot() = default;

bool Bot::Play(double stallSeconds) {
  const auto start = std::chrono::steady_clock::now();
  platform::Runner runner(_engine);
  const int64_t stallFrames = platform::Runner::FramesFor(stallSeconds);
  _lastProgressFrame = _engine.Time().FrameCount();
  bool stalled = false;
  while (!Done() && !_engine.QuitRequested()) {
    runner.Step();
    if (_engine.Time().FrameCount() - _lastProgressFrame > stallFrames) {
      stalled = true;
      break;
    }
  }
  // The last level's line waits for the frame after its end.
  if (!stalled) runner.Step();
  _summary.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (stalled) {
    Print(fmt::format("bot: nothing happened for {} s of play (state \"{}\"); giving up",
                      stallSeconds,
                      _engine.Assets().Get<platform::Variable<std::string>>("gameState").Value()));
  }
  return !stalled;
}

void Bot::HandleGameState(const std::string& state) {
  auto& assets = _engine.Assets();
  if (state == GameState::Init) {
    _throwsInLevel = 0;
    if (Done()) return;
    // A tap on the prompt, a moment after the menu shows.
    _startTimer = _engine.Timers().After(_options.thinkSeconds, [&assets] {
      assets.Get<platform::Variable<std::string>>("gameState").SetValue(GameState::GameStarted);
    });
    return;
  }
  const bool won = state == GameState::GameComplete;
  if (!won && state != GameState::GameOver) return;
  _lastProgressFrame = _engine.Time().FrameCount();
  _throwTimer.Dispose();
  (won ? _summary.levelsWon : _summary.levelsLost) += 1;
  // The level ends inside the result of its last throw: its line comes after that throw's.
  _levelLineTimer = _engine.Timers().After(
      0, [this, won, level = assets.Get<platform::Variable<int32_t>>("currentLevel").Value()] {
        Print(fmt::format("level {} {}", level, won ? "won" : "lost"));
      });
  if (Done()) return;
  const char* button = won ? "onNextLevelButtonClicked" : "onRestartLevelButtonClicked";
  _buttonTimer = _engine.Timers().After(_options.buttonSeconds, [&assets, button] {
    assets.Get<platform::EventChannel<void>>(button).Raise();
  });
}

void Bot::HandleBallCreated() {
  // The shooter writes the required strength right after this: read it at the throw.
  _throwTimer = _engine.Timers().After(_options.thinkSeconds, [this] { ThrowBall(); });
}

void Bot::ThrowBall() {
  const Shooter* shooter = Shooter::Active(_engine);
  if (shooter == nullptr || !shooter->IsBallWaiting() || _swipeStepper.IsActive()) return;
  auto& assets = _engine.Assets();
  _aiming = {};
  _aiming.level = assets.Get<platform::Variable<int32_t>>("currentLevel").Value();
  _aiming.number = _throwsInLevel + 1;
  _aiming.required = shooter->ExactStrength().y;
  _aiming.thrown = DrawStrength(_aiming.required);
  _swipe = Helpers::StrengthSwipe::For(*_bar, {0, _aiming.thrown}).Steps();
  _swipeStep = 0;
  _swipeStepper = _engine.Timers().EveryFrame([this](float /*deltaTime*/) { SwipeStep(); });
}

// One pointer step a frame; each takes effect in the frame after.
void Bot::SwipeStep() {
  if (_swipeStep < _swipe.size()) {
    Helpers::StrengthSwipe::Apply(*_pointer, _swipe[_swipeStep++]);
    _aimingActive = true;
    return;
  }
  _swipeStepper.Dispose();
  _aimingActive = false;
  // A swipe that threw nothing (the ball was not ready yet): try again in a moment.
  const Shooter* shooter = Shooter::Active(_engine);
  if (shooter != nullptr && shooter->IsBallWaiting()) HandleBallCreated();
}

void Bot::HandleGestureEnd(const glm::vec2& strength) {
  if (_aimingActive) _aiming.thrown = strength.y;
}

bool Bot::Done() const {
  if (_options.throws > 0 && static_cast<int>(_throws.size()) >= _options.throws) return true;
  return _summary.levelsWon + _summary.levelsLost >= _options.levels;
}

float Bot::DrawStrength(float required) {
  const double sigma = (1.0 - _options.skill) * StayInRangePercentage();
  double error = sigma > 0 ? _engine.Rng().Normal(0, sigma) : 0.0;
  if (_options.strengthError) error = *_options.strengthError;
  const float strength = static_cast<float>(RoundHalfToEven(static_cast<float>(required + error)));
  return std::clamp(strength, kWeakestSwipe, static_cast<float>(_bar->maxStrength));
}

double Bot::StayInRangePercentage() const {
  const Shooter* shooter = Shooter::Active(_engine);
  return shooter != nullptr ? shooter->stayInRangePercentage : 25.0;
}

void Bot::HandleShoot(platform::GameObject* ball) {
  if (!_aimingActive) return;
  ++_throwsInLevel;
  ++_summary.throws;
  _lastProgressFrame = _engine.Time().FrameCount();
  _inFlight[ball] = _aiming;
}

void Bot::HandleResult(platform::GameObject* ball, bool scored) {
  const auto found = _inFlight.find(ball);
  if (found == _inFlight.end()) return;
  Throw shot = found->second;
  _inFlight.erase(found);
  shot.scored = scored;
  if (scored) ++_summary.baskets;
  _lastProgressFrame = _engine.Time().FrameCount();
  _throws.push_back(shot);
  Print(Describe(shot));
}

std::string Bot::Describe(const Throw& shot) {
  return fmt::format("level {} throw {}: required {:.1f}, thrown {:.0f} ({:+.1f}): {}", shot.level,
                     shot.number, shot.required, shot.thrown, shot.thrown - shot.required,
                     shot.scored ? "scored" : "missed");
}

std::string Bot::Describe(const Summary& summary) {
  const double share = summary.throws > 0 ? 100.0 * summary.baskets / summary.throws : 0.0;
  return fmt::format(
      "summary: {} throws, {} baskets ({:.1f}%), {} levels won, {} lost, {:.1f} simulated throws "
      "per second",
      summary.throws, summary.baskets, share, summary.levelsWon, summary.levelsLost,
      summary.ThrowsPerSecond());
}

void Bot::Print(const std::string& line) const {
  if (_print) _print(line);
}

}  // namespace hoopcraft
