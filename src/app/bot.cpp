#include "app/bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "app/swipe_shot_advisor.h"
#include "blockers/hoop_blocker.h"
#include "blockers/human_blocker.h"
#include "core/constants/game_state.h"
#include "core/constants/play_mode.h"
#include "core/percentage.h"
#include "economy/game_complete_menu.h"
#include "input/power_bar.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/scene/object_ref.h"
#include "platform/services/interstitial_ads.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/storage/persistent_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "shooting/shooter.h"
#include "shooting/shooter_v3.h"

namespace hoopcraft {

using Constants::GameState;

namespace {

using ObjectChannel = platform::EventChannel<platform::GameObject*>;

// The power bar reports whole points up to its maxStrength; a swipe of 0 throws nothing, so the
// weakest throw is one point.
constexpr float kWeakestSwipe = 1;
// How long a tap that the game has not answered yet waits before it is tried again.
constexpr double kTapAgainSeconds = 0.5;
// How often it looks again at a reward bar still counting up.
constexpr double kWatchSeconds = 0.1;
// How often a patient bot looks again at the obstacles it waits for.
constexpr double kLookAgainSeconds = 0.1;

}  // namespace

Bot::Bot(platform::Engine& engine, Options options, Printer print)
    : _engine(engine), _options(options), _random(options.seed), _print(std::move(print)) {
  _pointer = engine.Service<platform::Pointer>();
  platform::AssetRegistry& assets = engine.Assets();
  _tapMode =
      assets.Get<platform::Variable<std::string>>("playMode").Value() == Constants::PlayMode::Tap;
  if (_tapMode) {
    if (_pointer == nullptr)
      throw std::logic_error("the bot taps with the pointer: the game has none");
    _tapWatcher = engine.Phase(platform::FramePhase::Render).Observe([this] { TapFrame(); });
  } else {
    _bar = SwipeShotAdvisor::FindPowerBar(engine);
    if (_bar == nullptr || _bar->gestureType != Abstracts::GestureType::Swipe ||
        _pointer == nullptr) {
      throw std::logic_error("the bot swipes a power bar with the pointer: the game has none");
    }
  }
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
  _advertWatch = engine.Timers().EveryFrame([this](float /*deltaTime*/) { WatchAdverts(); });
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
  // The last level's line waits for its save, and for the frame after its end.
  if (!stalled) {
    if (auto* store = _engine.Service<platform::PersistentStore>()) store->WaitForDisk();
    runner.Step();
  }
  _summary.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (stalled) {
    Print(fmt::format("bot: nothing happened for {} s of play (state \"{}\"); giving up",
                      stallSeconds,
                      _engine.Assets().Get<platform::Variable<std::string>>("gameState").Value()));
  }
  return !stalled;
}

bool Bot::Done() const {
  if (_options.throws > 0 && _judgedThrows >= _options.throws) return true;
  return _summary.levelsWon + _summary.levelsLost >= _options.levels;
}

bool Bot::InState(const std::string& state) const {
  return _engine.Assets().Get<platform::Variable<std::string>>("gameState").Value() == state;
}

// ---- Levels ----------------------------------------------------------------------------------

void Bot::HandleGameState(const std::string& state) {
  if (state == GameState::Init) {
    _throwsInLevel = 0;
    // In the tap mode the level's first tap is its first throw.
    if (Done() || _tapMode) return;
    _tapTimer = _engine.Timers().After(_options.thinkSeconds, [this] {
      TapWhile(kPlayPrompt, [this] { return InState(GameState::Init); });
    });
    return;
  }
  const bool won = state == GameState::GameComplete;
  if (!won && state != GameState::GameOver) return;
  _lastProgressFrame = _engine.Time().FrameCount();
  _throwTimer.Dispose();
  (won ? _summary.levelsWon : _summary.levelsLost) += 1;
  // The level ends inside the result of its last throw: its line comes after that throw's.
  const int32_t level = _engine.Assets().Get<platform::Variable<int32_t>>("currentLevel").Value();
  PrintLevelEndWhenSaved(fmt::format("level {} {}", level, won ? "won" : "lost"));
  if (Done()) return;
  // The panel shows a second after the level's end; the button is tapped once it is there.
  _tapTimer = _engine.Timers().After(1.0 + _options.thinkSeconds, [this, won] {
    if (won) {
      LeaveTheLevelCompletePanel();
      return;
    }
    TapWhile(kRetryButton, [this] { return InState(GameState::GameOver); });
  });
}

void Bot::LeaveTheLevelCompletePanel() {
  if (!InState(GameState::GameComplete)) return;
  const platform::GameObject* panel = _engine.Find("UI/GameCompleteMenu");
  const auto* menu = panel != nullptr ? panel->GetComponent<GameCompleteMenu>() : nullptr;
  if (menu != nullptr && menu->IsCountingUp()) {
    _tapTimer = _engine.Timers().After(kWatchSeconds, [this] { LeaveTheLevelCompletePanel(); });
    return;
  }
  if (IsShown(kRewardButton)) {
    TapWhile(kRewardButton, [this] { return IsShown(kRewardButton); });
    // A moment to look at what it unlocked.
    _tapTimer = _engine.Timers().After(1.0, [this] {
      const auto& thrown =
          _engine.Assets().Get<platform::Variable<platform::ObjectRef>>("shootingObject");
      if (const platform::GameObject* object = thrown.Value().Get()) {
        Print(fmt::format("reward taken: {}", object->Name()));
      }
      LeaveTheLevelCompletePanel();
    });
    return;
  }
  TapWhile(kNextLevelButton, [this] { return InState(GameState::GameComplete); });
}

bool Bot::IsShown(const std::string& path) const {
  const platform::GameObject* object = _engine.Find(path);
  return object != nullptr && object->ActiveInHierarchy();
}

void Bot::PrintLevelEndWhenSaved(const std::string& line) {
  if (_holding) {
    _heldLines.push_back(line);
    return;
  }
  // The level ends inside its last throw's result, whose line may come after this one: the
  // level's line waits for the next frame, then for the save, and holds back every line after
  // it meanwhile.
  auto* store = _engine.Service<platform::PersistentStore>();
  _levelLineTimer =
      _engine.Timers().EveryFrame([this, store, line, first = true](float /*deltaTime*/) mutable {
        if (first) {
          first = false;
          _holding = true;
          _heldLines.insert(_heldLines.begin(), line);
        }
        if (store != nullptr && store->Saving()) return;
        _holding = false;
        _levelLineTimer.Dispose();
        for (const std::string& held : std::exchange(_heldLines, {})) Emit(held);
      });
}

void Bot::TapWhile(const std::string& path, std::function<bool()> wanted) {
  if (!wanted()) return;
  // Its own timer: the tap's answer may already have started the next wait on `_tapTimer`.
  auto again = [this, path, wanted] {
    _tapAgainTimer =
        _engine.Timers().After(kTapAgainSeconds, [this, path, wanted] { TapWhile(path, wanted); });
  };
  platform::GameObject* control = _engine.Find(path);
  const auto* rect = control ? control->GetComponent<platform::RectTransform>() : nullptr;
  // Like a player who waits for the game to say it has saved, it moves on only once the last
  // level's line is out: a kill then never takes more than the level end just saved.
  if (rect == nullptr || !control->ActiveInHierarchy() || _scriptStepper.IsActive() ||
      _levelLineTimer.IsActive()) {
    again();
    return;
  }
  const glm::vec2 at = _pointer->ToViewport(rect->ScreenRect().Center());
  Script({{Step{Helpers::StrengthSwipe::Action::Press, at},
           Step{Helpers::StrengthSwipe::Action::Release, at}}},
         again);
}

void Bot::WatchAdverts() {
  const auto* ads = _engine.Service<platform::InterstitialAds>();
  if (ads == nullptr || !ads->IsShowing()) return;
  const double now = _engine.Time().UnscaledTime();
  if (!_advertShownAt) _advertShownAt = now;
  platform::GameObject* close = _engine.Find(kAdvertCloseButton);
  const auto* rect = close ? close->GetComponent<platform::RectTransform>() : nullptr;
  if (rect == nullptr || !close->ActiveInHierarchy() || _scriptStepper.IsActive()) return;
  const glm::vec2 at = _pointer->ToViewport(rect->ScreenRect().Center());
  const double shown = now - *_advertShownAt;
  _lastProgressFrame = _engine.Time().FrameCount();
  Script({{Step{Helpers::StrengthSwipe::Action::Press, at},
           Step{Helpers::StrengthSwipe::Action::Release, at}}},
         [this, shown] {
           _advertShownAt.reset();
           Print(fmt::format("advert closed after {:.1f} s", shown));
         });
}

// ---- Throws ----------------------------------------------------------------------------------

void Bot::HandleBallCreated() {
  _ballReadyFrame = _engine.Time().FrameCount();
  // The shooter writes the required strength right after this: read it at the throw.
  _throwTimer = _engine.Timers().After(_options.thinkSeconds, [this] { ThrowBall(); });
}

void Bot::ThrowBall() {
  const Shooter* shooter = Shooter::Active(_engine);
  if (shooter == nullptr || !shooter->IsBallWaiting()) return;
  if (_scriptStepper.IsActive()) {
    HandleBallCreated();
    return;
  }
  const double waited = static_cast<double>(_engine.Time().FrameCount() - _ballReadyFrame) *
                        platform::Runner::kFrameSeconds;
  if (waited < _options.thinkSeconds + _options.patienceSeconds && !ObstaclesClear()) {
    _throwTimer = _engine.Timers().After(kLookAgainSeconds, [this] { ThrowBall(); });
    return;
  }
  _aiming = {};
  _aiming.level = _engine.Assets().Get<platform::Variable<int32_t>>("currentLevel").Value();
  _aiming.number = _throwsInLevel + 1;
  _aiming.required = shooter->ExactStrength().y;
  _aiming.thrown = DrawStrength(_aiming.required);
  _swiping = true;
  Script(Helpers::StrengthSwipe::For(*_bar, {0, _aiming.thrown}).Steps(), [this] {
    _swiping = false;
    // A swipe that threw nothing (the ball was not ready yet): try again in a moment.
    const Shooter* waiting = Shooter::Active(_engine);
    if (waiting != nullptr && waiting->IsBallWaiting()) HandleBallCreated();
  });
}

bool Bot::ObstaclesClear() const {
  for (const auto& root : _engine.Roots()) {
    for (const HumanBlocker* defender : root->GetComponentsInChildren<HumanBlocker>()) {
      if (defender->IsBlocking()) return false;
    }
    for (const HoopBlocker* hoop : root->GetComponentsInChildren<HoopBlocker>()) {
      if (hoop->IsBlocking()) return false;
    }
  }
  return true;
}

void Bot::HandleGestureEnd(const glm::vec2& strength) {
  if (_swiping) _aiming.thrown = strength.y;
}

void Bot::HandleShoot(platform::GameObject* ball) {
  if (!_swiping && !_tapping) return;
  if (_tapping) {
    _tapping = false;
    _aiming.thrown = _engine.Assets().Get<platform::Variable<float>>("power").Value();
  }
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
  ++_judgedThrows;
  if (_options.keepThrows) _throws.push_back(shot);
  Print(Describe(shot));
}

float Bot::DrawStrength(float required) {
  const double sigma = (1.0 - _options.skill) * StayInRangePercentage();
  double error = sigma > 0 ? _random.Normal(0, sigma) : 0.0;
  if (_options.strengthError) error = *_options.strengthError;
  const float strength = static_cast<float>(RoundHalfToEven(static_cast<float>(required + error)));
  return std::clamp(strength, kWeakestSwipe, static_cast<float>(_bar->maxStrength));
}

double Bot::StayInRangePercentage() const {
  const Shooter* shooter = Shooter::Active(_engine);
  return shooter != nullptr ? shooter->stayInRangePercentage : 25.0;
}

// ---- Taps ------------------------------------------------------------------------------------

void Bot::TapFrame() {
  if (_pressed) {
    _pointer->ScriptRelease();
    _pressed = false;
    return;
  }
  const ShooterV3* shooter = ShooterV3::Active(_engine);
  if (Done() || shooter == nullptr || !shooter->TakesTaps() || _scriptStepper.IsActive()) {
    _readyFrames = 0;
    _tapCountdown = -1;
    return;
  }
  if (_tapCountdown < 0) {
    const int think = platform::Runner::FramesFor(_options.thinkSeconds);
    if (++_readyFrames < think) return;
    // A patient player lets the defender and the turning hoop finish before watching the meter.
    const bool waiting =
        _readyFrames < think + platform::Runner::FramesFor(_options.patienceSeconds);
    if (waiting && !ObstaclesClear()) return;
    PlanTap(*shooter);
  }
  if (_tapCountdown > 0) {
    // Only the frames that move the sweep count: none does while time stands still (an advert).
    if (_engine.Time().DeltaTime() > 0) --_tapCountdown;
    return;
  }
  // Pressed now, it goes down in the next frame, whose sweep throws with the power of this one.
  _tapCountdown = -1;
  _readyFrames = 0;
  _pressed = true;
  _tapping = true;
  _pointer->ScriptPress(_pointer->FromViewport(kTapPoint));
}

void Bot::PlanTap(const ShooterV3& shooter) {
  constexpr float kStraight = 50;
  const float sensitivity = shooter.SweepSensitivity();
  const double late = DrawTiming();
  _aiming = {};
  _aiming.level = _engine.Assets().Get<platform::Variable<int32_t>>("currentLevel").Value();
  _aiming.number = _throwsInLevel + 1;
  _aiming.required = kStraight;
  _aiming.tap = true;
  _aiming.timing = late;
  // The first pass of the power that the tap can still meet, early or late as drawn.
  Helpers::PowerSweep sweep = shooter.Sweep();
  float power = shooter.power->Value();
  int skipped = 0;
  for (int pass = 0; pass < 8; ++pass) {
    const auto arrival =
        sweep.Reach(power, kStraight, sensitivity, platform::Runner::kFrameSeconds);
    if (!arrival) break;
    const double when = skipped + arrival->exactFrames + late / platform::Runner::kFrameSeconds;
    if (when >= 0) {
      _tapCountdown = static_cast<int>(std::lround(when));
      return;
    }
    for (int i = 0; i <= arrival->frames; ++i) {
      power = sweep.Advance(power, sensitivity, platform::Runner::kFrameSeconds);
    }
    skipped += arrival->frames + 1;
  }
  _tapCountdown = 0;
}

double Bot::DrawTiming() {
  if (_options.timingError) return *_options.timingError;
  const double sigma = (1.0 - _options.skill) * kTapTimingSigmaSeconds;
  return sigma > 0 ? _random.Normal(0, sigma) : 0.0;
}

// ---- The pointer -----------------------------------------------------------------------------

void Bot::Script(std::vector<Step> steps, std::function<void()> done) {
  _script = std::move(steps);
  _scriptStep = 0;
  _scriptDone = std::move(done);
  _scriptStepper = _engine.Timers().EveryFrame([this](float /*deltaTime*/) { ScriptStep(); });
}

void Bot::ScriptStep() {
  if (_scriptStep < _script.size()) {
    Helpers::StrengthSwipe::Apply(*_pointer, _script[_scriptStep++]);
    return;
  }
  // The last step took effect in this frame's input phase.
  _scriptStepper.Dispose();
  if (auto done = std::exchange(_scriptDone, {})) done();
}

// ---- Lines -----------------------------------------------------------------------------------

std::string Bot::Describe(const Throw& shot) {
  if (shot.tap) {
    return fmt::format(
        "level {} throw {}: power {:.1f}, tapped at {:.1f} ({:+.1f}, {:+.0f} ms): {}", shot.level,
        shot.number, shot.required, shot.thrown, shot.thrown - shot.required, shot.timing * 1000,
        shot.scored ? "scored" : "missed");
  }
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

void Bot::Print(const std::string& line) {
  // Behind a level's line that waits for its save, so that the lines keep their order.
  if (_holding) {
    _heldLines.push_back(line);
    return;
  }
  Emit(line);
}

void Bot::Emit(const std::string& line) const {
  if (_print) _print(line);
}

}  // namespace hoopcraft
