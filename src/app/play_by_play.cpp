/*
 * Turns the game's channel events into one judged Throw per ball. The constructor subscribes to
 * the channels: "onShoot" opens an entry in _inFlight keyed by the ball, the touch channels set
 * flags on that entry, and a scored or missed event removes it, picks the outcome and calls the
 * listener. A throw's strength comes separately, from "onGestureEnd", and may arrive before or
 * after its "onShoot"; _strength and _awaitingStrength join the two in either order.
 */
#include "app/play_by_play.h"

#include <glm/vec2.hpp>
#include <utility>

#include "app/bot.h"
#include "core/constants/game_state.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace {

using ObjectChannel = platform::EventChannel<platform::GameObject*>;

}  // namespace

PlayByPlay::PlayByPlay(platform::Engine& engine, Listener judged)
    : _engine(engine), _judged(std::move(judged)) {
  platform::AssetRegistry& assets = engine.Assets();
  _subscriptions.push_back(
      assets.Get<platform::Variable<std::string>>("gameState").Observe([this](const auto& state) {
        // Only the count restarts here. Balls still in flight keep their entries, and with them
        // the level and number they were thrown under.
        if (state == Constants::GameState::Init) _throwsInLevel = 0;
      }));
  _subscriptions.push_back(
      assets.Get<platform::EventChannel<glm::vec2>>("onGestureEnd")
          .Observe([this](const glm::vec2& strength) { HandleGestureEnd(strength.y); }));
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
  const std::pair<const char*, bool InFlight::*> touches[] = {
      {"onBallHitToTheRim", &InFlight::rim},
      {"onBallHitToTheBackboard", &InFlight::backboard},
      {"onBallHitToTheXBlocker", &InFlight::blocked},
  };
  for (const auto& [channel, what] : touches) {
    // The member pointer is copied into the lambda because `touches` is gone once the constructor
    // returns.
    _subscriptions.push_back(assets.Get<ObjectChannel>(channel).Observe(
        [this, what = what](platform::GameObject* ball) { Touched(ball, what); }));
  }
}

PlayByPlay::~PlayByPlay() = default;

void PlayByPlay::HandleShoot(platform::GameObject* ball) {
  const platform::AssetRegistry& assets = _engine.Assets();
  InFlight flight;
  flight.shot.level = assets.Get<platform::Variable<int32_t>>("currentLevel").Value();
  // Incremented before it is stored, so the first throw after "Init" is number 1.
  flight.shot.number = ++_throwsInLevel;
  flight.shot.required =
      assets.Get<platform::Variable<float>>("requiredShootingPercentage").Value();
  // The strength came first: it is taken and cleared in one step, so the next throw cannot reuse
  // it. Otherwise this ball is remembered for HandleGestureEnd.
  if (_strength) {
    flight.shot.thrown = *std::exchange(_strength, std::nullopt);
    _awaitingStrength = nullptr;
  } else {
    _awaitingStrength = ball;
  }
  // Assigning replaces an entry the same ball may still have, so touches from an earlier throw do
  // not carry over.
  _inFlight[ball] = flight;
}

void PlayByPlay::HandleGestureEnd(float strength) {
  const auto found = _inFlight.find(_awaitingStrength);
  _awaitingStrength = nullptr;
  if (found != _inFlight.end()) {
    found->second.shot.thrown = strength;
    _strength.reset();
    return;
  }
  // No throw was waiting, so the strength is kept for the next HandleShoot; a later gesture
  // overwrites it.
  _strength = strength;
}

void PlayByPlay::Touched(platform::GameObject* ball, bool InFlight::*what) {
  const auto found = _inFlight.find(ball);
  if (found != _inFlight.end()) found->second.*what = true;
}

void PlayByPlay::HandleResult(platform::GameObject* ball, bool scored) {
  const auto found = _inFlight.find(ball);
  if (found == _inFlight.end()) return;
  // Copied because the erase invalidates `found`. With the entry gone before the listener runs, a
  // second result for the same ball is ignored.
  const InFlight flight = found->second;
  _inFlight.erase(found);
  Throw shot = flight.shot;
  shot.scored = scored;
  // The order decides when several things happened: a ball that touched the rim and went in is
  // Scored, one that hit the blocker and then the rim is Blocked.
  if (scored) {
    shot.outcome = Outcome::Scored;
  } else if (flight.blocked) {
    shot.outcome = Outcome::Blocked;
  } else if (flight.rim) {
    shot.outcome = Outcome::Rim;
  } else if (flight.backboard) {
    shot.outcome = Outcome::Backboard;
  } else {
    // With 0.6 required, 0.5 is Short and 0.7 is Long; exactly 0.6 counts as Long.
    shot.outcome = shot.thrown < shot.required ? Outcome::Short : Outcome::Long;
  }
  if (_judged) _judged(shot);
}

std::string PlayByPlay::Describe(const Throw& shot) {
  Bot::Throw line;
  line.level = shot.level;
  line.number = shot.number;
  line.required = shot.required;
  line.thrown = shot.thrown;
  line.scored = shot.scored;
  return Bot::Describe(line);
}

const char* PlayByPlay::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Scored:
      return "scored";
    case Outcome::Rim:
      return "rim";
    case Outcome::Backboard:
      return "backboard";
    case Outcome::Short:
      return "short";
    case Outcome::Long:
      return "long";
    case Outcome::Blocked:
      return "blocked";
  }
  return "?";
}

}  // namespace hoopcraft
