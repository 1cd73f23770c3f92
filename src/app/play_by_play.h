#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/shared/subscription.h"

namespace hoopcraft {

// Follows the throws of the level in play as a spectator would, through the game's channels
// only: each throw (its level, number, the strength it needed and the strength it was thrown
// with), what it touched on the way, and its result. The bot's lines come from the same facts,
// and a replay prints its lines with it (Describe gives the bot's format); the level analyser
// counts where the throws went.
//
// Where a throw went: scored; else blocked (it hit the defender), else rim, else backboard,
// else short or long (thrown weaker, or not weaker, than it needed).
class PlayByPlay {
 public:
  enum class Outcome { Scored, Rim, Backboard, Short, Long, Blocked };
  static constexpr int kOutcomes = 6;

  struct Throw {
    int32_t level = 0;
    int number = 0;
    float required = 0;
    float thrown = 0;
    bool scored = false;
    Outcome outcome = Outcome::Short;
  };

  using Listener = std::function<void(const Throw&)>;

  // `judged` hears each throw as its result comes.
  PlayByPlay(platform::Engine& engine, Listener judged);
  ~PlayByPlay();
  PlayByPlay(const PlayByPlay&) = delete;
  PlayByPlay& operator=(const PlayByPlay&) = delete;

  // Throws made since the last "Init", judged or not.
  int ThrowsInLevel() const { return _throwsInLevel; }

  static std::string Describe(const Throw& shot);
  static const char* OutcomeName(Outcome outcome);

 private:
  struct InFlight {
    Throw shot;
    bool rim = false;
    bool backboard = false;
    bool blocked = false;
  };

  void HandleShoot(platform::GameObject* ball);
  void HandleResult(platform::GameObject* ball, bool scored);
  void Touched(platform::GameObject* ball, bool InFlight::*what);

  void HandleGestureEnd(float strength);

  platform::Engine& _engine;
  Listener _judged;
  // The power bar's strength, heard before its throw; or the throw, heard before its strength
  // (the shooter throws inside the gesture's report, which may reach it first).
  std::optional<float> _strength;
  platform::GameObject* _awaitingStrength = nullptr;
  int _throwsInLevel = 0;
  std::map<platform::GameObject*, InFlight> _inFlight;
  std::vector<platform::Subscription> _subscriptions;
};

}  // namespace hoopcraft
