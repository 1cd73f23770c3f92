/*
 * Builds a whole game around one engine, then starts and steps it. The constructor installs
 * services in order of need: stores and input, graphics, sound, notifications, the catalogue,
 * replays, then the play mode; after that it adds the scene's stages. Start registers the scenes
 * and loads the first one, and RunFrames or RunUntilQuit drives the frames. An empty data
 * directory marks a game that lives in memory, and several install steps branch on it.
 */
#include "app/game_app.h"

#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "app/court_shot_advisor.h"
#include "app/level_start.h"
#include "app/replay_recorder.h"
#include "core/catalogue.h"
#include "core/constants/play_mode.h"
#include "feedback/effect_sounds.h"
#include "platform/app/build_flags.h"
#include "platform/app/runner.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sdl_audio_mixer.h"
#include "platform/haptics/controller_haptics.h"
#include "platform/haptics/haptics.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/physics/physics_world.h"
#include "platform/services/analytics_services.h"
#include "platform/services/desktop_notification_backend.h"
#include "platform/services/house_adverts.h"
#include "platform/services/local_notifications.h"
#include "platform/services/recorded_notification_backend.h"
#include "platform/services/remote_config_service.h"
#include "platform/services/services_runtime.h"
#include "platform/shared/variable.h"
#include "platform/storage/persistent_store.h"
#include "platform/storage/preference_store.h"
#include "platform/tween/tween_service.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_haptics.h"
#endif
#include "scenes/economy_builder.h"
#include "scenes/effects_builder.h"
#include "scenes/house_advert_cards.h"
#include "scenes/hud_builder.h"
#include "scenes/menu_scene.h"
#include "scenes/services_builder.h"
#include "scenes/sound_builder.h"
#include "scenes/startup_scene.h"
#include "services/remote_config_manager.h"

namespace hoopcraft {

// The data directory is moved out of the options here, so everything after must read _dataDir, not
// options.dataDir. The content is still needed by the later steps and must not be moved.
GameApp::GameApp(Options options, const platform::GraphicsOptions& graphics)
    : _dataDir(std::move(options.dataDir)),
      _engine(std::make_unique<platform::Engine>(options.seed)),
      _scene(options.content),
      _splash(options.splash) {
  platform::Logger& log = _engine->Log();
  log.SetStderrEnabled(options.logToStderr);
  // Opened before the services are installed, so that what the stores log while opening reaches
  // the file too.
  if (options.logFile && !_dataDir.empty()) log.OpenFile((_dataDir / "hoopcraft.log").string());
  if (options.recording == EventRecording::Recent) _engine->Events().SetCapacity(kRecentEvents);
  InstallServices(options);
  _graphics = platform::InstallGraphics(*_engine, graphics);
  InstallSoundAndHaptics();
  InstallNotifications();
  Catalogue::Create(*_engine, options.content.startingValues);
  InstallReplays(options);
  ChoosePlayMode(options.mode);
  // Before the mixer prepares the clips, so that the first rain is not made while it falls.
  EffectSounds::Create(_engine->Assets());
  PrepareClips();
  // Ignored when there is a window, where nets that hang still would be seen.
  if (options.fastForward && !_graphics.window) {
    auto* physics = _engine->Service<platform::PhysicsWorld>();
    physics->SetNetsSimulated(false);
    physics->SetIdleSubstepsSkipped(true);
  }
  EconomyBuilder::AddTo(_scene);
  EffectsBuilder::AddTo(_scene);
  HudBuilder::AddTo(_scene);
  MenuScene::AddTo(_scene);
  SoundBuilder::AddTo(_scene);
  ServicesBuilder::AddTo(_scene);
  SetShotAdvisor(std::make_unique<CourtShotAdvisor>(*_engine));
}

// Reads the preference store and sets a shared variable, so the constructor calls it only once
// both exist. It may be called again until Start, and the last call wins. An unknown name from the
// caller throws, while an unknown number in the preferences only logs a warning and falls back to
// swipe, so an odd saved value cannot keep the game from opening. The choice is not written back
// to the preferences.
void GameApp::ChoosePlayMode(const std::string& mode) {
  using Constants::PlayMode;
  if (_started) throw std::logic_error("the play mode is chosen before the game starts");
  std::string chosen = mode;
  if (chosen.empty()) {
    auto& prefs = *_engine->Service<platform::PreferenceStore>();
    // With nothing saved yet, the default is swipe's own number, which passes through the same
    // lookup as a saved one.
    const int32_t saved =
        prefs.GetInt(PlayMode::PreferenceKey, PlayMode::ToPreference(PlayMode::Swipe));
    const std::optional<std::string> known = PlayMode::FromPreference(saved);
    if (!known) {
      _engine->Log().Warning("the saved play mode {} is none the game knows; playing swipe", saved);
    }
    chosen = known.value_or(PlayMode::Swipe);
  }
  if (!PlayMode::IsKnown(chosen)) {
    throw std::invalid_argument("\"" + chosen + "\" is not a play mode (swipe or tap)");
  }
  _engine->Assets().Get<platform::Variable<std::string>>("playMode").SetValue(chosen);
}

GameApp::~GameApp() = default;

platform::GraphicsOptions GameApp::Headless() {
  platform::GraphicsOptions options;
  options.headless = true;
  return options;
}

void GameApp::InstallServices(const Options& options) {
  platform::Engine& engine = *_engine;
  // Both values are needed, not just one: an empty directory joined with "save.db" is a relative
  // path, and the store would open a file in the working directory.
  if (_dataDir.empty() && !(options.save && options.prefs)) {
    throw std::logic_error("a game without a data directory needs its stores' values");
  }
  // These options reach only stores opened from files; a store in memory neither uses the sync
  // choice nor calls storeWritten.
  platform::StoreOptions stores{options.storeSync};
  stores.written = options.storeWritten;
  // Each store is chosen on its own: with a save given but no preferences, prefs.db is still
  // opened from the data directory.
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
  InstallGameServices(options);
}

void GameApp::InstallGameServices(const Options& options) {
  platform::Engine& engine = *_engine;
  // Each GameApp is one launch of the game: the threshold starts from its built-in value.
  RemoteConfigManager::ShowAdPerXGame = 2;
  // Like the threshold, this is static and outlives a GameApp, so a second game in the same
  // process would otherwise begin with whatever the first one left.
  RemoteConfigManager::RemoteAdCooldownSeconds.reset();

  auto& runtime = engine.SetService(std::make_unique<platform::ServicesRuntime>(engine));
  auto adverts = std::make_unique<platform::HouseAdverts>(engine);
  // The maker outlives this call, so it owns its cards, and they own a copy of the content, rather
  // than pointing into the options. The shared pointer also keeps the lambda copyable.
  adverts->SetCardMaker([cards = std::make_shared<HouseAdvertCards>(
                             engine, std::make_shared<const Content>(options.content))](
                            platform::GameObject& card) { return cards->Make(card); });
  // Must come before the move below, which leaves adverts null. The object itself stays where it
  // is, so the reference handed over remains good.
  runtime.Carry(*adverts);
  engine.SetService<platform::InterstitialAds>(std::move(adverts));

  // A game without a data directory (a replay, the analyser) keeps to itself: it fetches no
  // configuration and keeps no analytics or crash reports.
  const bool offline = _dataDir.empty();
  // The address from the options wins over the content's. Without a data directory both are
  // dropped, even one given explicitly, but the service is still installed, with no address.
  std::optional<std::string> configUrl = options.remoteConfigUrl;
  if (!configUrl && !options.content.services.remoteConfigUrl.empty()) {
    configUrl = options.content.services.remoteConfigUrl;
  }
  if (offline) configUrl.reset();
  engine.SetService(std::make_unique<platform::RemoteConfigService>(
      engine, platform::RemoteConfigService::Options{configUrl, {}}));

  if (offline) return;
  platform::AnalyticsServices::Options analytics;
  analytics.dataDir = _dataDir;
  analytics.uploadUrl = options.analyticsUrl;
  analytics.build = fmt::format("hoopcraft {} ({} build)", HOOPCRAFT_VERSION,
                                platform::kDevelopmentBuild ? "development" : "release");
  platform::AnalyticsServices::Install(engine, analytics);
}

// After the pointer, the keyboard and the catalogue: the level's start follows the game's
// state, and its recording the input.
void GameApp::InstallReplays(const Options& options) {
  platform::Engine& engine = *_engine;
  // The engine owns both services; _levels and _recorder only point at them. LevelStart comes
  // first because the recorder is built with a reference to it.
  _levels = &engine.SetService(std::make_unique<LevelStart>(engine, options.seed));
  ReplayRecorder::Options recording;
  // Otherwise the folder stays unset, but the recorder is installed all the same, so Recorder()
  // can be used in every game.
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
#ifdef __EMSCRIPTEN__
  // In a browser: the phone's vibration.
  engine.SetService<platform::Haptics>(std::make_unique<platform::BrowserHaptics>(engine.Events()));
#else
  engine.SetService<platform::Haptics>(std::make_unique<platform::ControllerHaptics>(
      engine.Events(), engine.Log(), _graphics.window->Events()));
#endif
  engine.SetService(platform::SdlAudioMixer::Open(engine.Events(), engine.Log()));
}

void GameApp::PrepareClips() {
  // Null when the mixer is not the SDL one, as in a headless run, which has no clips to prepare.
  auto* mixer = dynamic_cast<platform::SdlAudioMixer*>(_engine->Service<platform::AudioMixer>());
  if (!mixer) return;
  mixer->PrepareClips(_engine->Assets());
  // Without worker threads the clips are made on the main thread, one after each drawn frame,
  // until PrepareNextClip returns false and the subscription ends itself. Capturing this is sound
  // because a GameApp cannot be copied or moved.
  if constexpr (!platform::kWorkerThreads) {
    // After each frame is drawn, so that the first one comes as soon as it can.
    _clipPreparation = _engine->Phase(platform::FramePhase::Render).Observe([this, mixer] {
      if (!mixer->PrepareNextClip()) _clipPreparation.Dispose();
    });
  }
}

// The windowed game reminds the player on the desktop; a headless run records its reminders,
// and so does the browser's, whose page runs nothing while it is in the background, when a
// reminder would show. Either way they wait in the preferences; the services runtime starts
// the service with the others (at start-up, or at the latest when the gift's button loads).
void GameApp::InstallNotifications() {
  platform::Engine& engine = *_engine;
  std::unique_ptr<platform::NotificationBackend> backend;
#ifndef __EMSCRIPTEN__
  if (_graphics.window)
    backend = std::make_unique<platform::DesktopNotificationBackend>("Hoopcraft");
#endif
  // Reached with no backend in two cases: a headless run, and the browser build, where the branch
  // above is compiled out.
  if (!backend) backend = std::make_unique<platform::RecordedNotificationBackend>();
  auto& notifications = engine.SetService(std::make_unique<platform::LocalNotifications>(
      engine, std::move(backend), engine.Service<platform::PreferenceStore>()));
  if (auto* runtime = engine.Service<platform::ServicesRuntime>()) runtime->Carry(notifications);
}

// Runs once; a second call throws. Stages have to be added and the play mode chosen before it.
// Both scenes are registered even when the splash is off, and registration precedes LoadScene,
// which asks for a scene by name.
void GameApp::Start() {
  if (_started) throw std::logic_error("the game has already started");
  _started = true;
  _scene.Register(*_engine);
  StartupScene::Register(*_engine, _scene.GetContent());
  _engine->LoadScene(_splash ? StartupScene::kName : GameScene::kName);
}

void GameApp::RunFrames(int64_t frames) {
  platform::Runner runner(*_engine);
  // Quit is checked before each step, so a game already asked to quit runs no further frame, and
  // the loop may end before the count is reached. Zero or a negative count runs none.
  for (int64_t i = 0; i < frames && !_engine->QuitRequested(); ++i) runner.Step();
}

void GameApp::RunUntilQuit() {
  using Clock = std::chrono::steady_clock;
  // The cast cuts the frame's length down to whole ticks of the steady clock, which changes to the
  // system's time do not disturb.
  const auto frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(platform::Runner::kFrameSeconds));
  platform::Runner runner(*_engine);
  auto next = Clock::now();
  while (!_engine->QuitRequested()) {
    runner.Step();
    // The deadline moves on from the last deadline, not from now, so lateness does not add up.
    // With frames of 16.7 ms, a 30 ms step is followed by a wait of about 3 ms, and after a 40 ms
    // step sleep_until returns at once until the game has caught up.
    next += frame;
    std::this_thread::sleep_until(next);
  }
}

// Reads the shared variables as they stand, so it can be called between any two frames. The
// library sorts an object's keys, so the text starts with currentLevel and not with frames, and
// dump without an indent keeps it on one line.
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
