// How fair each throwable is to aim with, measured with the autoplay bot on the first built-in
// court: for every throwable in unlock order, the share of 1,000 throws that score at skill 1
// (every throw at the marked strength; the game aims for at least 97% with each) and at skill
// 0.85 (a normal error of σ = 3.75 points), from the shooter's random positions. The first
// throwable is thrown as each court's own ball. Also how many throws a coin appeared for and how
// many coins the balls took, and the simulated throws per second.
// Then, for each court with bombs, every bomb of the court on one long level: how often a throw
// sets one off at skill 1 (a fair bomb all but never catches an exact throw, nor one bouncing
// about after its basket) and at skill 0.85, and how many levels that lost.
// Usage: bench_throwables [throws per run (default 1000)]
// With HOOPCRAFT_BENCH_BOMBS_ONLY set, only the bombs are measured (for placing them).
// Prints its figures; asserts nothing.
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "core/constants/data_keys.h"
#include "platform/shared/event_channel.h"
#include "platform/storage/persistent_store.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"

namespace {

using hoopcraft::Bot;

hoopcraft::Content BuiltIn() {
  hoopcraft::ContentLoader::Result loaded = hoopcraft::ContentLoader::BuiltIn();
  if (!loaded.Ok()) {
    for (const std::string& fault : loaded.faults) std::fprintf(stderr, "%s\n", fault.c_str());
    std::exit(2);
  }
  return loaded.content;
}

// One court of the built-in ones with one long level that misses never fail, so that the bot
// throws on; with `bombs`, every bomb of the court lies on it.
hoopcraft::Content BenchContent(size_t court, bool bombs) {
  hoopcraft::Content content = BuiltIn();
  content.courts = {content.courts.at(court)};
  content.courts[0].levels.assign(1, {hoopcraft::Content::kBasketIconCount, false, 0});
  for (hoopcraft::Content::Bomb& bomb : content.courts[0].bombs) bomb.levels = {1};
  if (!bombs) content.courts[0].bombs.clear();
  return content;
}

struct Run {
  int throws = 0;
  int baskets = 0;
  int coinsTaken = 0;
  int explosions = 0;
  int levelsLost = 0;
  double throwsPerSecond = 0;
};

Run Play(const hoopcraft::Content& content, int index, float skill, int throws) {
  hoopcraft::bench::ScratchDirectory dir;
  hoopcraft::GameApp game({content, dir.Path(), 7, false});
  game.GetEngine().Service<hoopcraft::platform::PersistentStore>()->SaveInt(
      hoopcraft::Constants::DataKeys::CurrentRewardObjectIndex, index);
  game.Start();
  Run run;
  const auto coins = game.GetEngine()
                         .Assets()
                         .Get<hoopcraft::platform::EventChannel<hoopcraft::platform::GameObject*>>(
                             "onBallHitToTheCoin")
                         .Observe([&run](hoopcraft::platform::GameObject*) { ++run.coinsTaken; });
  const auto explosions =
      game.GetEngine()
          .Assets()
          .Get<hoopcraft::platform::EventChannel<hoopcraft::platform::GameObject*>>(
              "onBombExploded")
          .Observe([&run](hoopcraft::platform::GameObject*) { ++run.explosions; });
  Bot::Options options;
  options.skill = skill;
  options.levels = 1 << 30;
  options.throws = throws;
  Bot bot(game.GetEngine(), options);
  if (!bot.Play()) std::fprintf(stderr, "the bot stalled\n");
  run.throws = bot.Result().throws;
  run.baskets = bot.Result().baskets;
  run.levelsLost = bot.Result().levelsLost;
  run.throwsPerSecond = bot.Result().ThrowsPerSecond();
  return run;
}

double Share(const Run& run) {
  return run.throws > 0 ? 100.0 * run.baskets / run.throws : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int throws = argc > 1 ? std::atoi(argv[1]) : 1000;
  const hoopcraft::Content content = BenchContent(0, false);
  fmt::print("scoring share per throwable over {} throws each (target at skill 1: at least 97%)\n",
             throws);
  fmt::print("  {:<12} {:>6} {:>6} {:>6}   {:>9} {:>9}   {:>12}\n", "throwable", "radius", "mass",
             "bounce", "skill 1", "skill .85", "coins taken");
  double speed = 0;
  int runs = 0;
  for (size_t i = 0; i < content.throwables.size(); ++i) {
    const hoopcraft::Content::Throwable& item = content.throwables[i];
    if (std::getenv("HOOPCRAFT_BENCH_BOMBS_ONLY")) continue;
    const Run exact = Play(content, static_cast<int>(i), 1.0f, throws);
    const Run human = Play(content, static_cast<int>(i), 0.85f, throws);
    fmt::print("  {:<12} {:>6.3f} {:>6.2f} {:>6.2f}   {:>8.1f}% {:>8.1f}%   {:>5} / {:<5}\n",
               item.name, item.radius, item.mass, item.bounciness, Share(exact), Share(human),
               exact.coinsTaken, human.coinsTaken);
    speed += exact.throwsPerSecond + human.throwsPerSecond;
    runs += 2;
  }
  fmt::print("(coins taken: at skill 1 / at skill 0.85; a coin appears every 10 baskets)\n");
  fmt::print("simulated throws per second: {:.0f} on average\n\n", runs > 0 ? speed / runs : 0);

  fmt::print("bombs set off per {} throws, every bomb of the court on one level\n", throws);
  const hoopcraft::Content builtIn = BuiltIn();
  for (size_t i = 0; i < builtIn.courts.size(); ++i) {
    if (builtIn.courts[i].bombs.empty()) continue;
    const hoopcraft::Content court = BenchContent(i, true);
    const Run exact = Play(court, 0, 1.0f, throws);
    const Run human = Play(court, 0, 0.85f, throws);
    fmt::print(
        "  {:<16} {} bombs: skill 1 {:>4} ({:>3} levels lost), skill 0.85 {:>4} ({:>3} lost)\n",
        builtIn.courts[i].name, builtIn.courts[i].bombs.size(), exact.explosions, exact.levelsLost,
        human.explosions, human.levelsLost);
  }
  return 0;
}
