#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"

namespace hoopcraft::bench {

// The built-in courts, or the content file $HOOPCRAFT_BENCH_CONTENT names; faults end the run
// with the loader's lines, as the game itself would.
inline Content BenchContentFile() {
  const char* file = std::getenv("HOOPCRAFT_BENCH_CONTENT");
  ContentLoader::Result loaded =
      file != nullptr ? ContentLoader::FromFile(file) : ContentLoader::BuiltIn();
  if (!loaded.Ok()) {
    for (const std::string& fault : loaded.faults) std::fprintf(stderr, "%s\n", fault.c_str());
    std::exit(2);
  }
  return std::move(loaded.content);
}

struct BotRun {
  std::vector<Bot::Throw> throws;
  Bot::Summary summary;
};

// The bot playing a fresh game of `content` in the given mode, in a data directory of its own.
inline BotRun PlayBot(Content content, const Bot::Options& options, uint64_t seed,
                      const std::string& mode = "swipe") {
  ScratchDirectory dir;
  GameApp game({std::move(content), dir.Path(), seed, false});
  game.ChoosePlayMode(mode);
  game.Start();
  Bot bot(game.GetEngine(), options);
  if (!bot.Play()) std::fprintf(stderr, "the bot stalled\n");
  return {bot.Throws(), bot.Result()};
}

// Per cent of the throws that scored (0 for none).
inline double ScoredShare(const std::vector<Bot::Throw>& throws) {
  int scored = 0;
  for (const Bot::Throw& shot : throws) scored += shot.scored ? 1 : 0;
  return throws.empty() ? 0 : 100.0 * scored / static_cast<double>(throws.size());
}

}  // namespace hoopcraft::bench
