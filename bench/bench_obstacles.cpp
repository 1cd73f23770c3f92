// What the obstacles cost and what they do to play:
//  1. The frame cost of the third built-in court while its defender and turning hoop act
//     without a break (both forced into endless actions, the bot throwing), against the same
//     court without obstacles: headless (physics, the animator, tweens, timers, the menus'
//     layout) and, when a GL context can be made, drawn at 540×960 on the offscreen driver.
//  2. The bot's win rate at skill 0.85 on every built-in level, without and with patience
//     (waiting for the obstacles to stop acting before it swipes): each level started afresh
//     from a save that points at it, with a new seed each attempt.
// Usage: bench_obstacles [attempts per level (default 20)] [patience seconds (default 8)]
//                        [frames per cost run (default 3000)]
// Prints its figures; asserts nothing.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "blockers/hoop_blocker.h"
#include "blockers/human_blocker.h"
#include "core/constants/data_keys.h"
#include "platform/app/window.h"
#include "platform/storage/persistent_store.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"

namespace {

using hoopcraft::Bot;
using hoopcraft::Content;
using hoopcraft::GameApp;
using hoopcraft::Constants::DataKeys;

Content BuiltIn() {
  const hoopcraft::ContentLoader::Result loaded = hoopcraft::ContentLoader::BuiltIn();
  if (!loaded.Ok()) {
    for (const std::string& fault : loaded.faults) std::fprintf(stderr, "%s\n", fault.c_str());
    std::exit(2);
  }
  return loaded.content;
}

Content WithoutObstaclesOn(Content content, size_t court) {
  content.courts[court].defender.reset();
  content.courts[court].turningHoop.reset();
  for (Content::Level& level : content.courts[court].levels) level.blockRuleSets.clear();
  return content;
}

// A game whose save points at zone `zone`, level `level` (1-based).
std::unique_ptr<GameApp> GameAt(const Content& content, const std::filesystem::path& dir, int zone,
                                int level, uint64_t seed,
                                const hoopcraft::platform::GraphicsOptions& graphics) {
  auto game = std::make_unique<GameApp>(GameApp::Options{content, dir, seed, false}, graphics);
  auto& store = *game->GetEngine().Service<hoopcraft::platform::PersistentStore>();
  store.SaveInt(DataKeys::CurrentZone, zone);
  store.SaveInt(DataKeys::CurrentZoneLevel, level);
  game->Start();
  return game;
}

// Seconds of wall time per frame, over a bot's play of `frames` frames on the last level of
// the third court; with `forceObstacles`, both blockers act from the start without an end.
double FrameCost(const Content& content, bool forceObstacles, int frames,
                 const hoopcraft::platform::GraphicsOptions& graphics) {
  hoopcraft::bench::ScratchDirectory dir;
  auto game = GameAt(content, dir.Path(), 3, static_cast<int>(content.courts[2].levels.size()), 5,
                     graphics);
  hoopcraft::platform::Engine& engine = game->GetEngine();
  game->RunFrames(2);
  if (forceObstacles) {
    for (const auto& root : engine.Roots()) {
      for (auto* defender : root->GetComponentsInChildren<hoopcraft::HumanBlocker>()) {
        defender->SetActionSettings(1 << 30, 0.3f);
        defender->StartBlocking();
      }
      for (auto* hoop : root->GetComponentsInChildren<hoopcraft::HoopBlocker>()) {
        hoop->SetActionSettings(0, 0.5f);
        hoop->StartBlocking();
      }
    }
  }
  Bot::Options options;
  options.skill = 0.85f;
  options.levels = 1 << 30;
  Bot bot(engine, options);
  const int64_t start = engine.Time().FrameCount();
  const auto began = std::chrono::steady_clock::now();
  game->RunFrames(frames);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return seconds / static_cast<double>(engine.Time().FrameCount() - start);
}

void PrintFrameCosts(const Content& content, int frames) {
  const Content bare = WithoutObstaclesOn(content, 2);
  fmt::print(
      "frame cost on \"{}\" (last level, bot at skill 0.85, least of 3 runs of {} frames):\n",
      content.courts[2].name, frames);
  // The machine is shared: the two are measured in turn, three times, and the least of each
  // kept, which is the least disturbed.
  const auto measure = [&](const char* mode, const hoopcraft::platform::GraphicsOptions& graphics) {
    double with = 1e9;
    double without = 1e9;
    for (int round = 0; round < 3; ++round) {
      with = std::min(with, FrameCost(content, true, frames, graphics));
      without = std::min(without, FrameCost(bare, false, frames, graphics));
    }
    fmt::print("  {:<9} {:8.1f} µs with the obstacles acting, {:8.1f} µs without: ratio {:.2f}\n",
               mode, with * 1e6, without * 1e6, with / without);
  };
  measure("headless", GameApp::Headless());
  hoopcraft::platform::GraphicsOptions drawn;
  drawn.window.videoDriver = "offscreen";
  try {
    measure("drawn", drawn);
  } catch (const std::exception& error) {
    fmt::print("  drawn     not measured: {}\n", error.what());
  }
}

// Whether the bot wins level `level` of zone `zone` in one attempt.
bool Wins(const Content& content, int zone, int level, uint64_t seed, double patience) {
  hoopcraft::bench::ScratchDirectory dir;
  auto game = GameAt(content, dir.Path(), zone, level, seed, GameApp::Headless());
  Bot::Options options;
  options.skill = 0.85f;
  options.levels = 1;
  options.patienceSeconds = patience;
  options.seed = seed;
  Bot bot(game->GetEngine(), options);
  bot.Play();
  return bot.Result().levelsWon == 1;
}

// Three columns: the level as built, played without and with patience, and the same level
// without its obstacles (what the level asks of the bot's aim alone).
void PrintWinRates(const Content& content, int attempts, double patience) {
  fmt::print("\nwin rate at skill 0.85, {} attempts a level (patience: waits up to {} s):\n",
             attempts, patience);
  fmt::print("  {:<16} {:>5} {:>9} {:>14} {:>13}\n", "court", "level", "impatient", "with patience",
             "no obstacles");
  for (size_t z = 0; z < content.courts.size(); ++z) {
    const Content bare = WithoutObstaclesOn(content, z);
    const size_t levels = content.courts[z].levels.size();
    double court[3] = {0, 0, 0};
    for (size_t l = 0; l < levels; ++l) {
      int wins[3] = {0, 0, 0};
      for (int attempt = 0; attempt < attempts; ++attempt) {
        const uint64_t seed = 1000 * (z + 1) + 50 * l + static_cast<uint64_t>(attempt);
        const int zone = static_cast<int>(z + 1);
        const int number = static_cast<int>(l + 1);
        wins[0] += Wins(content, zone, number, seed, 0);
        wins[1] += Wins(content, zone, number, seed, patience);
        wins[2] += Wins(bare, zone, number, seed, 0);
      }
      double share[3];
      for (int k = 0; k < 3; ++k) {
        share[k] = 100.0 * wins[k] / attempts;
        court[k] += share[k] / static_cast<double>(levels);
      }
      fmt::print("  {:<16} {:>5} {:>8.0f}% {:>13.0f}% {:>12.0f}%\n", content.courts[z].name, l + 1,
                 share[0], share[1], share[2]);
    }
    fmt::print("  {:<16} {:>5} {:>8.0f}% {:>13.0f}% {:>12.0f}%\n", content.courts[z].name, "all",
               court[0], court[1], court[2]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int attempts = argc > 1 ? std::atoi(argv[1]) : 20;
  const double patience = argc > 2 ? std::atof(argv[2]) : 8.0;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 3000;
  const Content content = BuiltIn();
  PrintFrameCosts(content, frames);
  PrintWinRates(content, attempts, patience);
  return 0;
}
