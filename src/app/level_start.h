#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/app/engine.h"
#include "platform/shared/signal.h"
#include "platform/shared/subscription.h"

namespace hoopcraft {

// Where each level's play begins, so that a level plays the same whether it comes first in a
// fresh game or after others in a long session: what replays and the level analyser rest on.
//
// A level is ready when the game writes "Init" (at start-up, on NEXT LEVEL or RETRY, after a
// restart or a quit, or back from the options). It starts at the first frame after that whose
// Input phase finds the game still in "Init" with time running at the normal rate (no advert or
// options panel holding it): there, before anything of that frame is simulated, the engine's
// random source is seeded with the level's own seed and the physics world starts afresh
// (PhysicsWorld::Restart), then Started is raised. That frame is the level's frame 1. The seed
// is also given when "Init" comes, before the game's own answers to it (this service hears the
// state first), so that what the level draws as it is made ready follows the seed too.
//
// The level ends when the game writes "GameComplete" or "GameOver" (Ended, with whether it was
// won, in the frame it ends); it is dropped unfinished (Dropped) when "Init" comes again first.
//
// The seeds: by default the n-th level started in the run gets SeedFor(run seed, n); a replay
// gives the seed it recorded, the analyser one of its own per run.
//
// An engine service; install it after the pointer and keyboard (GameApp does).
class LevelStart : public platform::EngineService {
 public:
  using SeedSource = std::function<uint64_t(int64_t ordinal)>;

  LevelStart(platform::Engine& engine, uint64_t runSeed);
  LevelStart(const LevelStart&) = delete;
  LevelStart& operator=(const LevelStart&) = delete;

  static uint64_t SeedFor(uint64_t runSeed, int64_t ordinal);
  // The seed of each level started from now on: `seeds(n)` for the n-th (1 for the first).
  void SetSeeds(SeedSource seeds) { _seeds = std::move(seeds); }

  bool InLevel() const { return _inLevel; }
  // The engine frame of the level's frame 1.
  int64_t StartFrame() const { return _startFrame; }
  // The level frame an engine frame is: 1 in the frame the level started.
  int64_t LevelFrame(int64_t engineFrame) const { return engineFrame - _startFrame + 1; }
  // The level frame of the frame now running, or of the next one between frames.
  int64_t CurrentLevelFrame() const;
  uint64_t Seed() const { return _seed; }
  // Levels started so far in the run.
  int64_t Ordinal() const { return _ordinal; }

  platform::Signal<>& Started() { return _started; }
  platform::Signal<bool>& Ended() { return _ended; }
  platform::Signal<>& Dropped() { return _dropped; }

 private:
  void HandleState(const std::string& state);
  void BeginIfReady();

  platform::Engine& _engine;
  uint64_t _runSeed;
  SeedSource _seeds;
  bool _ready = false;
  bool _inLevel = false;
  int64_t _startFrame = 0;
  uint64_t _seed = 0;
  int64_t _ordinal = 0;
  platform::Signal<> _started;
  platform::Signal<bool> _ended;
  platform::Signal<> _dropped;
  platform::Subscription _stateObserver;
  platform::Subscription _inputPhase;
};

}  // namespace hoopcraft
