#include "app/game_app.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "app/level_start.h"
#include "app/replay_recorder.h"
#include "app/swipe_shot_advisor.h"
#include "core/catalogue.h"
#include "platform/app/runner.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sdl_audio_mixer.h"
#include "platform/haptics/controller_haptics.h"
#include "platform/haptics/haptics.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/physics/physics_world.h"
#include "platform/shared/variable.h"
#include "platform/storage/persistent_store.h"
#include "platform/storage/preference_store.h"
#include "platform/tween/tween_service.h"
#include "scenes/hud_builder.h"
#include "scenes/menu_scene.h"
#include "scenes/sound_builder.h"

namespace hoopcraft {

GameApp::GameApp(Options options, const platform::GraphicsOptions& graphics)
    : _dataDir(std::move(options.dataDir)),
      _engine(std::make_unique<platform::Engine>(options.seed)),
      _scene(options.content) {
  platform::Logger& log = _engine->Log();
  log.SetStderrEnabled(options.logToStderr);
  if (!_dataDir.empty()) log.OpenFile((_dataDir / "hoopcraft.log").string());
  if (options.recording == EventRecording::Recent) _engine->Events().SetCapacity(kRecentEvents);
  InstallServices(options);
  _graphics = platform::InstallGraphics(*_engine, graphics);
  InstallSoundAndHaptics();
  Catalogue::Create(*_engine, options.content.startingValues);
  InstallReplays(options);
  if (auto* mixer =
          dynamic_cast<platform::SdlAudioMixer*>(_engine->Service<platform::AudioMixer>())) {
    mixer->PrepareClips(_engine->Assets());
  }
  if (options.fastForward && !_graphics.window) {
    auto* physics = _engine->Service<platform::PhysicsWorld>();
    physics->SetNetsSimulated(false);
    physics->SetIdleSubstepsSkipped(true);
  }
  HudBuilder::AddTo(_scene);
  MenuScene::AddTo(_scene);
  SoundBuilder::AddTo(_scene);
  SetShotAdvisor(std::make_unique<SwipeShotAdvisor>(*_engine));
}

GameApp::~GameApp() = default;

platform::GraphicsOptions GameApp::Headless() {
  platform::GraphicsOptions options;
  options.headless = true;
  return options;
}

void GameApp::InstallServices(const Options& options) {
  platform::Engine& engine = *_engine;
  if (_dataDir.empty() && !(options.save && options.prefs)) {
    throw std::logic_error("a game without a data directory needs its stores' values");
  }
  const platform::StoreOptions stores{options.storeSync};
  engine.SetService(
      options.save ? platform::PersistentStore::InMemory(*options.save, engine.Log())
                   : platform::PersistentStore::Open(_dataDir / "save.db", engine.Log(), stores));
  engine.SetService(
      options.prefs ? platform::PreferenceStore::InMemory(*options.prefs, engine.Log())
                    : platform::PreferenceStore::Open(_dataDir / "prefs.db", engine.Log(), stores));
  engine.SetService(std::make_unique<platform::Pointer>(engine));
  engine.SetService(std::make_unique<platform::Keyboard>(engine));
  engine.SetService(std::make_unique<platform::TweenService>(engine));
  platform::PhysicsWorld::Install(engine);
}

// After the pointer, the keyboard and the catalogue: the level's start follows the game's
// state, and its recording the input.
void GameApp::InstallReplays(const Options& options) {
  platform::Engine& engine = *_engine;
  _levels = &engine.SetService(std::make_unique<LevelStart>(engine, options.seed));
  ReplayRecorder::Options recording;
  if (options.keepReplays && !_dataDir.empty()) recording.folder = _dataDir / "replays";
  recording.contentDigest = options.contentDigest;
  recording.contentSource = options.contentSource;
  recording.runSeed = options.seed;
  _recorder = &engine.SetService(std::make_unique<ReplayRecorder>(engine, *_levels, recording));
}

// After the window: the windowed backends read its events, and go before it.
void GameApp::InstallSoundAndHaptics() {
  platform::Engine& engine = *_engine;
  if (!_graphics.window) {
    engine.SetService(std::make_unique<platform::Haptics>(engine.Events()));
    engine.SetService(std::make_unique<platform::AudioMixer>(engine.Events()));
    return;
  }
  engine.SetService<platform::Haptics>(std::make_unique<platform::ControllerHaptics>(
      engine.Events(), engine.Log(), _graphics.window->Events()));
  engine.SetService(platform::SdlAudioMixer::Open(engine.Events(), engine.Log()));
}

void GameApp::Start() {
  if (_started) throw std::logic_error("the game has already started");
  _started = true;
  _scene.Register(*_engine);
  _engine->LoadScene(GameScene::kName);
}

void GameApp::RunFrames(int64_t frames) {
  platform::Runner runner(*_engine);
  for (int64_t i = 0; i < frames && !_engine->QuitRequested(); ++i) runner.Step();
}

void GameApp::RunUntilQuit() {
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(platform::Runner::kFrameSeconds));
  platform::Runner runner(*_engine);
  auto next = Clock::now();
  while (!_engine->QuitRequested()) {
    runner.Step();
    next += frame;
    std::this_thread::sleep_until(next);
  }
}

std::string GameApp::Summary() {
  const platform::AssetRegistry& assets = _engine->Assets();
  auto number = [&assets](std::string_view name) {
    return assets.Get<platform::Variable<int32_t>>(name).Value();
  };
  const nlohmann::json summary = {
      {"frames", _engine->Time().FrameCount()},
      {"gameState", assets.Get<platform::Variable<std::string>>("gameState").Value()},
      {"currentZone", number("currentZone")},
      {"currentZoneLevel", number("currentZoneLevel")},
      {"currentLevel", number("currentLevel")},
  };
  return summary.dump();
}

}  // namespace hoopcraft
