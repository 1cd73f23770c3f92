#include "app/level_start.h"

#include "core/constants/game_state.h"
#include "platform/physics/physics_world.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

using Constants::GameState;

namespace {

uint64_t Mix(uint64_t value) {
  // splitmix64's finaliser: neighbouring inputs give unrelated seeds.
  value += 0x9e3779b97f4a7c15ull;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
  return value ^ (value >> 31);
}

const platform::Variable<std::string>& State(platform::Engine& engine) {
  return engine.Assets().Get<platform::Variable<std::string>>("gameState");
}

}  // namespace

LevelStart::LevelStart(platform::Engine& engine, uint64_t runSeed)
    : _engine(engine), _runSeed(runSeed) {
  _seeds = [this](int64_t ordinal) { return SeedFor(_runSeed, ordinal); };
  auto& state = engine.Assets().Get<platform::Variable<std::string>>("gameState");
  _stateObserver = state.Observe([this](const std::string& value) { HandleState(value); });
  _ready = state.Value() == GameState::Init;
  _inputPhase = engine.Phase(platform::FramePhase::Input).Observe([this] { BeginIfReady(); });
}

uint64_t LevelStart::SeedFor(uint64_t runSeed, int64_t ordinal) {
  return Mix(Mix(runSeed) ^ static_cast<uint64_t>(ordinal));
}

int64_t LevelStart::CurrentLevelFrame() const {
  const int64_t frame = _engine.Time().FrameCount();
  return LevelFrame(_engine.InFrame() ? frame : frame + 1);
}

void LevelStart::HandleState(const std::string& state) {
  if (state == GameState::Init) {
    // What the level draws while it is made ready (an obstacle rule's count, say) comes from
    // its own seed too, whatever was drawn since the last level.
    _engine.Rng().Seed(_seeds(_ordinal + 1));
    _ready = true;
    if (_inLevel) {
      _inLevel = false;
      _dropped.Raise();
    }
    return;
  }
  if (!_inLevel) return;
  const bool won = state == GameState::GameComplete;
  if (!won && state != GameState::GameOver) return;
  _inLevel = false;
  _ended.Raise(won);
}

void LevelStart::BeginIfReady() {
  if (!_ready) return;
  if (State(_engine).Value() != GameState::Init) {
    // Play began in the very frame the level was made ready (a script wrote the state): that
    // level has no start of its own.
    if (State(_engine).Value() != GameState::Paused) _ready = false;
    return;
  }
  if (_engine.Time().TimeScale() != 1.0f) return;
  _ready = false;
  _inLevel = true;
  _startFrame = _engine.Time().FrameCount();
  _seed = _seeds(++_ordinal);
  _engine.Rng().Seed(_seed);
  if (auto* physics = _engine.Service<platform::PhysicsWorld>()) physics->Restart();
  _started.Raise();
}

}  // namespace hoopcraft
