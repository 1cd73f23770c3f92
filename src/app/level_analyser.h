#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/play_by_play.h"
#include "scenes/content.h"

namespace hoopcraft {

// Plays every level of every court many times with the bot, each run in a fresh headless game
// started from a save at that level (so that a level is measured by itself, whatever comes
// before it in a player's run), spread over worker processes, and counts what came of it.
//
// Each run's seeds follow from the analysis seed, the level, the skill and the run's number
// alone, and the figures are sums: the same seed gives the same figures on any number of
// workers.
class LevelAnalyser {
 public:
  struct Options {
    Content content;
    // "swipe" or "tap".
    std::string mode = "swipe";
    std::vector<float> skills{0.85f};
    int runs = 200;
    int jobs = 1;
    uint64_t seed = 1;
  };

  // A level's figures at one skill.
  struct Figures {
    int runs = 0;
    int wins = 0;
    // Runs that did not end: play stopped (the bot saw nothing happen for a minute of play), or
    // the level went on past kThrowCap throws.
    int unfinished = 0;
    int64_t throws = 0;
    int64_t misses = 0;
    std::array<int64_t, PlayByPlay::kOutcomes> outcomes{};
    double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0; }
    double MeanThrows() const { return runs > 0 ? static_cast<double>(throws) / runs : 0; }
    double MeanMisses() const { return runs > 0 ? static_cast<double>(misses) / runs : 0; }
    // The share of the throws that went `outcome`'s way.
    double Share(PlayByPlay::Outcome outcome) const;
    bool operator==(const Figures&) const = default;
  };

  struct Level {
    int court = 1;  // 1 for the first
    int level = 1;  // the level's number on its court, 1 for the first
    int32_t requiredBaskets = 0;
    // 0: misses never lose the level.
    int32_t missesAllowed = 0;
    // One per skill, in the order of Options::skills.
    std::vector<Figures> bySkill;
    bool operator==(const Level&) const = default;
  };

  struct Result {
    std::vector<std::string> courtNames;
    std::vector<float> skills;
    std::vector<Level> levels;  // court by court, level by level
  };

  // Hears the runs finished so far, of all.
  using Progress = std::function<void(int64_t done, int64_t total)>;

  // A run is given up after this many throws.
  static constexpr int kThrowCap = 100;

  // The skill the flags are judged at, and their bounds.
  static constexpr float kFlagSkill = 0.85f;
  static constexpr double kTooHard = 0.20;
  static constexpr double kTooEasy = 0.99;

  // Plays it all; std::runtime_error when a worker cannot be started or fails.
  static Result Run(const Options& options, const Progress& progress = {});

  // "too hard" or "too easy" when the level's win rate at kFlagSkill is outside the bounds;
  // empty otherwise, or when the skills leave kFlagSkill out.
  static std::string Flag(const Result& result, const Level& level);

  // The table printed per court, and the same as CSV (one row per level and skill).
  static std::string Table(const Result& result);
  static std::string Csv(const Result& result);
};

}  // namespace hoopcraft
