#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shot_advisor.h"
#include "platform/app/engine.h"
#include "platform/app/graphics.h"
#include "platform/storage/store_options.h"
#include "platform/storage/store_snapshot.h"
#include "scenes/content.h"
#include "scenes/game_scene.h"

namespace hoopcraft {

class LevelStart;
class ReplayRecorder;

// The whole game set up the same way for the executable, tests, the automation console and the
// bot: the engine with its services (stores in the data directory, the log file, the
// graphics: a window or, headless, the null renderer, so that every run has the same UI; sound
// and haptics: windowed through SDL_mixer and game-controller rumble, headless recorded only), the
// shared-asset catalogue with the content's starting values, and the game scene built from the
// content, with the throwables and the coins (EconomyBuilder) around the courts, and the
// game-wide effects (EffectsBuilder), the swipe HUD (HudBuilder), the menus (MenuScene) and the
// sound and haptics (SoundBuilder) after them.
//
//   GameApp game({content, dataDir, seed});
//   game.Scene().AddStage(...);   // optional, before Start
//   game.Start();                 // loads "Game": the saved zone and level, in "Init"
//   game.RunFrames(10);
class GameApp {
 public:
  // What the engine's recorder keeps of the events (log lines, states, sounds...).
  enum class EventRecording {
    // The newest 100,000: what the automation console and tests read.
    Full,
    // The newest few hundred, so that a long session (the windowed game, the bot) does not grow
    // with play.
    Recent,
  };

  struct Options {
    Content content;
    // Must exist; DataDirectory::Prepare makes it.
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    bool logToStderr = true;
    EventRecording recording = EventRecording::Full;
    // Where saves wait for the disk: on the store's own thread unless a benchmark compares (or
    // the platform has no threads: the browser).
    platform::StoreSync storeSync = platform::StoreSync::Background;
    // In place of save.db and prefs.db in the data directory: stores in memory that start from
    // these values (a replay's starting save, the analyser's level saves). Nothing reaches the
    // disk. Without a data directory, both are needed; no hoopcraft.log is written then.
    std::optional<platform::StoreSnapshot> save;
    std::optional<platform::StoreSnapshot> prefs;
    // What the replays name the content by (ContentLoader::Result::digest) and what it was.
    std::string contentDigest;
    std::string contentSource = "built-in";
    // Each finished level's replay goes into `replays/` of the data directory (never without
    // one).
    bool keepReplays = true;
    // Headless only: leaves out what only shows (the nets' sway) and runs frames that have
    // nothing to simulate at next to no cost. Game time goes exactly as without it: the same
    // seed and input play the same game, frame for frame.
    bool fastForward = false;
    // Runs after each save that reached a store's file (StoreOptions::written).
    std::function<void()> storeWritten;
    // hoopcraft.log in the data directory, besides stderr. The browser build logs to the page's
    // console only: its data directory goes to the browser's storage after every save.
    bool logFile = true;
    // Where the remote configuration is fetched from (the command line's or the environment's
    // address, checked with platform::WebAddress::Check); empty: the content's, else nowhere.
    std::optional<std::string> remoteConfigUrl = std::nullopt;
    // Where analytics events are uploaded; empty: they stay in analytics.jsonl.
    std::optional<std::string> analyticsUrl = std::nullopt;
    // Start with the splash (the start-up scene) rather than straight in the game scene.
    bool splash = false;
    // The play mode, as ChoosePlayMode takes it (empty: the one the player chose last).
    std::string mode;
  };

  static constexpr size_t kRecentEvents = 256;

  // Headless by default: the null renderer, on a 1080×1920 screen. A window that cannot be
  // opened throws platform::DisplayError.
  explicit GameApp(Options options, const platform::GraphicsOptions& graphics = Headless());
  static platform::GraphicsOptions Headless();
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  platform::Engine& GetEngine() { return *_engine; }
  // The window (windowed only), renderer, scene renderer and UI input of every run.
  const platform::Graphics& GetGraphics() const { return _graphics; }
  // The scene's stages can still be added until Start.
  GameScene& Scene() { return _scene; }
  const std::filesystem::path& DataDir() const { return _dataDir; }

  // The play mode of this run, "swipe" or "tap", before Start (std::invalid_argument for
  // another); an empty one is the mode the player chose last (the preference store), swipe at
  // first, which is also what the game plays unless told.
  void ChoosePlayMode(const std::string& mode);

  // Registers the scenes and loads the start-up scene (with `splash`) or the game scene.
  void Start();
  bool Started() const { return _started; }
  // Headless frames of exactly 1/60 s.
  void RunFrames(int64_t frames);
  // Headless frames paced to the wall clock, until the engine is asked to quit.
  void RunUntilQuit();

  // Where each level begins (seeds, the physics world's fresh start) and its recording.
  LevelStart& Levels() { return *_levels; }
  ReplayRecorder& Recorder() { return *_recorder; }

  // The shooter's advisor for automation and the bot (the advisor of the court's shooter,
  // CourtShotAdvisor).
  ShotAdvisor* GetShotAdvisor() const { return _shotAdvisor.get(); }
  void SetShotAdvisor(std::unique_ptr<ShotAdvisor> advisor) { _shotAdvisor = std::move(advisor); }

  // One JSON object: frames run, the game state, zone, level within the zone, overall level.
  std::string Summary();

 private:
  void InstallServices(const Options& options);
  void InstallReplays(const Options& options);
  void InstallGameServices(const Options& options);
  void InstallSoundAndHaptics();
  void PrepareClips();
  void InstallNotifications();

  std::filesystem::path _dataDir;
  std::unique_ptr<platform::Engine> _engine;
  platform::Graphics _graphics;
  GameScene _scene;
  std::unique_ptr<ShotAdvisor> _shotAdvisor;
  LevelStart* _levels = nullptr;
  ReplayRecorder* _recorder = nullptr;
  // Where there are no worker threads, a clip a frame is made ahead of its first play.
  platform::Subscription _clipPreparation;
  bool _splash = false;
  bool _started = false;
};

}  // namespace hoopcraft
