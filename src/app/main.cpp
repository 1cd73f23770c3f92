/*
 * Reads the command line and runs the game in the way it asks for: in a window, headless, as a
 * replay, or as the level analysis. ParseFlags lets CLI11 split the line, then the Read functions
 * check values and fill Flags; each gives back an empty string or a message to print. Run loads
 * the content, prepares and locks the data directory and hands over to the windowed or headless
 * run, while replays branch off before the directory is touched. Bad input ends with status 2, and
 * exceptions that reach main end with status 1.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/automation_console.h"
#include "app/bot.h"
#include "app/data_directory.h"
#include "app/data_directory_lock.h"
#include "app/game_app.h"
#include "app/level_analyser.h"
#include "app/replay_file.h"
#include "app/replay_player.h"
#include "app/win_rate_plot.h"
#include "app/windowed_game.h"
#include "core/constants/play_mode.h"
#include "platform/app/build_flags.h"
#include "platform/app/process_heap.h"
#include "platform/app/runner.h"
#include "platform/app/window.h"
#include "platform/services/web_address.h"
#include "platform/text/untrusted_text.h"
#include "scenes/content_loader.h"

namespace {

// Bad flags, unreadable or faulty content and an unusable data directory.
constexpr int kUsageError = 2;

// The run's settings after parsing. An empty optional means that the flag was not given, which
// several checks rely on; the other members start at the default used without their flag.
struct Flags {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<std::string> dataDir;
  uint64_t seed = 1;
  std::optional<std::string> contentFile;
  bool automation = false;
  bool fastForward = false;
  hoopcraft::WindowedGame::Options window;
  std::optional<glm::ivec2> windowSize;
  bool autoplay = false;
  float skill = 1;
  int levels = 5;
  bool lowGraphics = hoopcraft::platform::kGlesBuild;
  std::optional<int> msaaSamples;
  double patience = 0;
  std::optional<std::string> replay;
  std::optional<std::string> remoteConfigUrl;
  std::optional<std::string> analyticsUrl;
  bool splash = false;
  // Empty: the mode the player chose last.
  std::string mode;
};

// The environment variable that gives the remote configuration's address when no flag does.
constexpr const char* kRemoteConfigVariable = "HOOPCRAFT_REMOTE_CONFIG_URL";

// Empty when `address` can be used, else the message naming `source`.
std::string CheckAddress(std::string_view source, const std::string& address) {
  const std::string problem = hoopcraft::platform::WebAddress::Check(address);
  if (problem.empty()) return {};
  return fmt::format("{}: \"{}\" cannot be used: {}", source,
                     hoopcraft::platform::UntrustedText::Printable(address), problem);
}

// The remote configuration comes from the flag, else the environment, else the content; the
// analytics upload only from its flag. Empty when all is well, else the message.
std::string ReadServiceAddresses(Flags& flags) {
  // A flag hides the environment variable completely, so a faulty variable does no harm when the
  // flag is given. A variable that is set but empty counts as unset.
  if (flags.remoteConfigUrl) {
    if (std::string problem = CheckAddress("--remote-config", *flags.remoteConfigUrl);
        !problem.empty()) {
      return problem;
    }
  } else if (const char* variable = std::getenv(kRemoteConfigVariable);
             variable != nullptr && *variable != '\0') {
    // The message names the variable with a leading dollar sign, so the user can tell that the
    // address came from the environment and not from a flag.
    if (std::string problem = CheckAddress(fmt::format("${}", kRemoteConfigVariable), variable);
        !problem.empty()) {
      return problem;
    }
    // Stored as if the flag had been given, so that GameOptions has one place to look.
    flags.remoteConfigUrl = variable;
  }
  if (flags.analyticsUrl) return CheckAddress("--analytics-url", *flags.analyticsUrl);
  return {};
}

// CLI11's own number checks accept "-1" for an unsigned seed and print unreadable ranges, so
// the numbers are read here.
template <class Number>
std::optional<Number> ParseNumber(const std::string& text) {
  // The whole text must be the number. "12x" fails because parsing stops before the end, and " 5"
  // or "+5" fail because from_chars skips neither spaces nor a plus. A value too large for the
  // type gives an error too, and "-1" is refused for an unsigned type.
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Empty when all is well, else the message.
std::string ReadMode(const std::optional<std::string>& mode, Flags& flags) {
  if (!mode) return {};
  if (!hoopcraft::Constants::PlayMode::IsKnown(*mode)) {
    return fmt::format("--mode: \"{}\" is not a play mode (swipe or tap)",
                       hoopcraft::platform::UntrustedText::Printable(*mode));
  }
  flags.mode = *mode;
  return {};
}

// Empty when all is well, else the message.
std::string ReadGraphics(const std::optional<std::string>& graphics, Flags& flags) {
  if (!graphics) return {};
  if (*graphics == "low" || *graphics == "high") {
    // A GLES build stays on low graphics whatever is asked: there "high" is accepted and changes
    // nothing.
    flags.lowGraphics = *graphics == "low" || hoopcraft::platform::kGlesBuild;
    return {};
  }
  return fmt::format("--graphics: \"{}\" is not a graphics mode (low or high)", *graphics);
}

// Empty when all is well, else the message.
std::string ReadMsaa(const std::optional<std::string>& msaa, Flags& flags) {
  if (!msaa) return {};
  const auto samples = ParseNumber<int>(*msaa);
  if (!samples || !hoopcraft::platform::GraphicsSettings::IsMsaaSetting(*samples)) {
    return fmt::format("--msaa: \"{}\" is not a multisampling setting (0, 2 or 4)", *msaa);
  }
  // Asked after the value check, so a bad number is reported as such even in a headless run.
  if (flags.headless) return "--msaa sets the window's multisampling, which --headless turns off";
  flags.msaaSamples = *samples;
  return {};
}

// The bot's numbers as typed, read after CLI11 has parsed the line.
struct BotTexts {
  std::optional<std::string> skill;
  std::optional<std::string> levels;
  std::optional<std::string> patience;
};

// Empty when all is well, else the message.
std::string ReadBotNumbers(const BotTexts& texts, Flags& flags) {
  // Without the bot these settings would be silently ignored, so they are refused. Only the first
  // one given is named, in the order skill, levels, patience.
  if ((texts.skill || texts.levels || texts.patience) && !flags.autoplay) {
    return fmt::format("{} is a setting of the bot: add --autoplay", texts.skill    ? "--skill"
                                                                     : texts.levels ? "--levels"
                                                                                    : "--patience");
  }
  if (texts.skill) {
    const auto value = ParseNumber<float>(*texts.skill);
    // Written as a negated range because from_chars also reads "nan". Comparisons with NaN are
    // false, so this form refuses it, where `< 0 || > 1` would let it through.
    if (!value || !(*value >= 0 && *value <= 1)) {
      return fmt::format("--skill: \"{}\" is not a skill (a number from 0 to 1)", *texts.skill);
    }
    flags.skill = *value;
  }
  if (texts.levels) {
    const auto value = ParseNumber<int>(*texts.levels);
    if (!value || *value < 1) {
      return fmt::format("--levels: \"{}\" is not a number of levels (1 or more)", *texts.levels);
    }
    flags.levels = *value;
  }
  if (texts.patience) {
    const auto value = ParseNumber<double>(*texts.patience);
    // The same negated form, for the same reason: NaN must not become a waiting time.
    if (!value || !(*value >= 0 && *value <= 60)) {
      return fmt::format("--patience: \"{}\" is not a number of seconds from 0 to 60",
                         *texts.patience);
    }
    flags.patience = *value;
  }
  // From here on it is the combination of flags that is checked, after the numbers themselves.
  if (flags.autoplay && !flags.headless) return "--autoplay needs --headless for now";
  if (flags.autoplay && flags.frames) return "--autoplay plays whole levels: leave out --frames";
  if (flags.autoplay && flags.splash) return "--autoplay starts in the game: leave out --splash";
  return {};
}

// Empty when all is well, else the message.
std::string ReadNumbers(const std::optional<std::string>& frames,
                        const std::optional<std::string>& seed, Flags& flags) {
  if (frames) {
    // Parsed straight into the flag, so unreadable text leaves it empty and the test below catches
    // it. ReadScreenshot and ReadBotNumbers look at this value later to refuse --frames beside
    // their own flags.
    flags.frames = ParseNumber<int64_t>(*frames);
    if (!flags.frames || *flags.frames < 0) {
      return fmt::format("--frames: \"{}\" is not a number of frames (0 or more)", *frames);
    }
  }
  if (seed) {
    const auto value = ParseNumber<uint64_t>(*seed);
    if (!value) {
      return fmt::format("--seed: \"{}\" is not a seed (a whole number from 0 to {})", *seed,
                         UINT64_MAX);
    }
    flags.seed = *value;
  }
  return {};
}

void AddScreenshotFlags(CLI::App& app, Flags& flags, std::optional<std::string>& frames) {
  auto* shot = app.add_option("--screenshot", flags.window.screenshot,
                              "Write a PNG of the window after a few frames, then exit")
                   ->type_name("FILE");
  // Kept as text for ReadScreenshot to parse. CLI11 refuses it without --screenshot, so the reader
  // need not handle that case.
  app.add_option("--screenshot-frames", frames,
                 fmt::format("Frames before the screenshot (default {})",
                             hoopcraft::WindowedGame::kDefaultScreenshotFrames))
      ->type_name("N")
      ->needs(shot);
}

// Empty when all is well, else the message.
std::string ReadWindowSize(const std::optional<std::string>& text, Flags& flags) {
  if (!text) return {};
  if (flags.headless) return "--window-size needs the window, which --headless turns off";
  // "800x600" gives 800 and 600. Without an "x" the first part is the whole text and the height
  // stays empty; in "800x600x2" the height reads "600x2", which ParseNumber refuses. Both end in
  // the message below.
  const size_t cross = text->find('x');
  const auto width = ParseNumber<int>(text->substr(0, cross));
  const auto height =
      cross == std::string::npos ? std::nullopt : ParseNumber<int>(text->substr(cross + 1));
  constexpr int kLargest = 16384;
  if (!width || !height || *width < 1 || *height < 1 || *width > kLargest || *height > kLargest) {
    return fmt::format(
        "--window-size: \"{}\" is not a window size (WIDTHxHEIGHT, each from 1 to {})", *text,
        kLargest);
  }
  flags.windowSize = glm::ivec2(*width, *height);
  return {};
}

// Empty when all is well, else the message.
std::string ReadScreenshot(const std::optional<std::string>& frames, Flags& flags) {
  const std::optional<std::string>& file = flags.window.screenshot;
  if (!file) return {};
  if (flags.headless) {
    return "--screenshot needs the window, which --headless turns off (without a display, run "
           "windowed with SDL_VIDEODRIVER=offscreen)";
  }
  if (flags.frames) return "--screenshot ends the run itself: leave out --frames";
  if (frames) {
    const auto count = ParseNumber<int>(*frames);
    if (!count || *count < 1) {
      return fmt::format("--screenshot-frames: \"{}\" is not a number of frames (1 or more)",
                         *frames);
    }
    flags.window.screenshotFrames = *count;
  }
  // A plain file name has an empty parent path, which means the current directory and needs no
  // check. A missing folder is reported now, before a window opens and frames are played for
  // nothing.
  const std::filesystem::path folder = std::filesystem::path(*file).parent_path();
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be looked up counts as no
  // directory.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    return fmt::format("--screenshot: the folder \"{}\" does not exist", folder.string());
  }
  return {};
}

// The content the run plays, with the digest and name its replays give it.
struct LoadedContent {
  hoopcraft::Content content;
  std::string digest;
  std::string source;
};

std::optional<LoadedContent> LoadContent(const Flags& flags) {
  // Success hands back the content with its digest and a source name, which is the path as given
  // or "built-in". Otherwise the faults are all printed, not just the first, and the caller ends
  // the run with the empty result.
  auto result = flags.contentFile ? hoopcraft::ContentLoader::FromFile(*flags.contentFile)
                                  : hoopcraft::ContentLoader::BuiltIn();
  if (result.Ok()) {
    return LoadedContent{std::move(result.content), std::move(result.digest),
                         flags.contentFile ? *flags.contentFile : "built-in"};
  }
  const std::string source = flags.contentFile ? hoopcraft::platform::UntrustedText::Printable(
                                                     *flags.contentFile, flags.contentFile->size())
                                               : "the built-in content";
  fmt::print(stderr, "hoopcraft: {} has {} fault{}:\n", source, result.faults.size(),
             result.faults.size() == 1 ? "" : "s");
  for (const std::string& fault : result.faults) fmt::print(stderr, "{}\n", fault);
  return std::nullopt;
}

hoopcraft::GameApp::Options GameOptions(const Flags& flags, LoadedContent content,
                                        const std::filesystem::path& dataDir, bool splash,
                                        hoopcraft::GameApp::EventRecording recording) {
  // These members are given by position, so they must keep to the order in GameApp::Options. The
  // rest are set by name below.
  hoopcraft::GameApp::Options options{std::move(content.content), dataDir, flags.seed, true,
                                      recording};
  options.remoteConfigUrl = flags.remoteConfigUrl;
  options.analyticsUrl = flags.analyticsUrl;
  options.splash = splash;
  options.contentDigest = std::move(content.digest);
  options.contentSource = std::move(content.source);
  options.fastForward = flags.fastForward;
  return options;
}

int RunWindowed(const Flags& flags, LoadedContent content, const std::filesystem::path& dataDir) {
  // An optional lets the try block cover the construction alone while the game lives on after it.
  // A DisplayError there is reported as an unusable setup with status 2; other exceptions pass on
  // to main and give 1.
  std::optional<hoopcraft::GameApp> game;
  try {
    hoopcraft::platform::GraphicsOptions graphics;
    graphics.lowGraphics = flags.lowGraphics;
    graphics.msaaSamples = flags.msaaSamples;
    graphics.window.size = flags.windowSize;
    // The windowed game always opens on its splash.
    game.emplace(GameOptions(flags, std::move(content), dataDir, true,
                             hoopcraft::GameApp::EventRecording::Recent),
                 graphics);
  } catch (const hoopcraft::platform::DisplayError& error) {
    fmt::print(stderr, "hoopcraft: {}\n", error.what());
    return kUsageError;
  }
  if (!flags.mode.empty()) game->ChoosePlayMode(flags.mode);
  game->Start();
  // A copy, because the flags are read-only here and the frame limit has to be added.
  hoopcraft::WindowedGame::Options window = flags.window;
  window.frames = flags.frames;
  return hoopcraft::WindowedGame::Run(*game, window);
}

// Exit status of an autoplay run that stalled.
constexpr int kBotStalled = 1;

int RunAutoplay(const Flags& flags, hoopcraft::GameApp& game) {
  hoopcraft::Bot::Options options;
  options.skill = flags.skill;
  options.levels = flags.levels;
  options.patienceSeconds = flags.patience;
  options.keepThrows = false;
  // The bot gets the same seed as the game, so one --seed settles the draws of both.
  options.seed = flags.seed;
  // A line at a time, so that whoever reads the pipe sees each level end as it is printed.
  hoopcraft::Bot bot(game.GetEngine(), options, [](const std::string& line) {
    fmt::print("{}\n", line);
    std::fflush(stdout);
  });
  const bool played = bot.Play();
  // Printed even when the bot stalled, so the result up to that point is not lost; the exit status
  // tells the two cases apart.
  fmt::print("{}\n", hoopcraft::Bot::Describe(bot.Result()));
  return played ? 0 : kBotStalled;
}

int RunHeadless(const Flags& flags, LoadedContent content, const std::filesystem::path& dataDir) {
  // Headless runs start in the game scene, so that scripts and the bot keep their timing.
  // Only the console reads the recorded events back.
  const auto recording = flags.automation ? hoopcraft::GameApp::EventRecording::Full
                                          : hoopcraft::GameApp::EventRecording::Recent;
  hoopcraft::platform::GraphicsOptions graphics = hoopcraft::GameApp::Headless();
  graphics.lowGraphics = flags.lowGraphics;
  hoopcraft::GameApp game(GameOptions(flags, std::move(content), dataDir, flags.splash, recording),
                          graphics);
  if (!flags.mode.empty()) game.ChoosePlayMode(flags.mode);
  game.Start();
  // Four ways to run, tried in this order: the console, the bot, until the game quits, or a fixed
  // number of frames. ParseFlags has already refused the console together with --frames or the
  // bot, and the bot together with --frames, so the order hides no flag.
  if (flags.automation) {
    hoopcraft::AutomationConsole console(game, std::cin, std::cout);
    return console.Run();
  }
  if (flags.autoplay) return RunAutoplay(flags, game);
  // Tests whether the flag was given, not its value: --frames 0 plays nothing and prints the
  // summary, while leaving the flag out runs until the game quits.
  if (!flags.frames) {
    game.RunUntilQuit();
    return 0;
  }
  game.RunFrames(*flags.frames);
  fmt::print("{}\n", game.Summary());
  return 0;
}

void PrintLine(const std::string& line) {
  fmt::print("{}\n", line);
  // Flushed for each line, since output to a pipe would otherwise wait in the buffer until it
  // fills.
  std::fflush(stdout);
}

// Plays a replay headless or in the window: 0 when it ends as recorded, 1 when it parts from the
// recording, 2 when it cannot be played here (a broken file, another build or content).
int RunReplay(const Flags& flags) {
  // The content comes first because its digest is needed to judge the replay; faulty content is
  // therefore reported before a broken replay file.
  std::optional<LoadedContent> content = LoadContent(flags);
  if (!content) return kUsageError;
  const std::string name =
      hoopcraft::platform::UntrustedText::Printable(*flags.replay, flags.replay->size());
  const hoopcraft::ReplayFile::Loaded loaded = hoopcraft::ReplayFile::Load(*flags.replay);
  if (!loaded.replay) {
    fmt::print(stderr, "hoopcraft: {}: {}\n", name, loaded.problem);
    return kUsageError;
  }
  const hoopcraft::Replay& replay = *loaded.replay;
  // Must come before the game is made: a replay refused for this content never starts a game, and
  // the content is moved away just below.
  if (const std::string refusal = hoopcraft::ReplayPlayer::Refusal(replay, content->digest);
      !refusal.empty()) {
    fmt::print(stderr, "hoopcraft: {}: {}\n", name, refusal);
    return kUsageError;
  }
  std::optional<hoopcraft::GameApp> game;
  try {
    game.emplace(hoopcraft::ReplayPlayer::GameOptions(replay, std::move(content->content)),
                 hoopcraft::ReplayPlayer::Graphics(replay, flags.headless));
  } catch (const hoopcraft::platform::DisplayError& error) {
    fmt::print(stderr, "hoopcraft: {}\n", error.what());
    return kUsageError;
  }
  game->Start();
  hoopcraft::ReplayPlayer player(*game, replay, PrintLine);
  // In the window, WindowedGame drives the player and supplies the exit status. Headless, the loop
  // below does so, running one engine step each time the player asks for it.
  if (!flags.headless)
    return hoopcraft::WindowedGame::Replay(*game, player, flags.window, PrintLine);
  hoopcraft::platform::Runner runner(game->GetEngine());
  while (!player.Done()) player.Step([&runner] { runner.Step(); });
  PrintLine(player.Verdict());
  // Status 1 stands for a difference from the recording, which lets scripts check replays without
  // reading the verdict.
  return player.FirstDifference() ? 1 : 0;
}

// Empty when the run goes on, else the exit status (help shown, or a bad flag reported).
std::optional<int> ParseFlags(int argc, char** argv, Flags& flags) {
  CLI::App app{"Hoopcraft: a 3D basketball shooting game"};
  // Numbers and modes are taken as text and read after parsing, so that the Read functions can
  // check them and word the messages.
  std::optional<std::string> frames;
  std::optional<std::string> seed;
  std::optional<std::string> mode;
  auto* headless = app.add_flag("--headless", flags.headless,
                                "Run without a window: 1/60 s frames, no rendering");
  auto* framesOption =
      app.add_option("--frames", frames, "Run this many frames, print a summary, exit")
          ->type_name("N");
  // CLI11 enforces these pairs itself, so a forbidden combination arrives below as a ParseError
  // and never reaches the Read functions.
  auto* automationOption =
      app.add_flag("--automation", flags.automation,
                   "Take JSON commands on stdin, one a line, and answer each on stdout (headless)")
          ->excludes(framesOption)
          ->needs(headless);
  app.add_flag("--fast-forward", flags.fastForward,
               "Headless: leave out what only shows and run frames with nothing to simulate at "
               "next to no cost (the game plays the same)")
      ->needs(headless);
  app.add_option("--data-dir", flags.dataDir,
                 "Directory of save.db, prefs.db and hoopcraft.log (default: $HOOPCRAFT_DATA_DIR, "
                 "else $XDG_DATA_HOME/hoopcraft, else ~/.local/share/hoopcraft)")
      ->type_name("DIR");
  app.add_option("--seed", seed, "Seed of every random draw (default 1)")->type_name("N");
  app.add_option("--content", flags.contentFile, "Content file in place of the built-in courts")
      ->type_name("FILE");
  app.add_option("--mode", mode,
                 "Play mode for this run: swipe or tap (default: the one last chosen on the main "
                 "menu, else swipe)")
      ->type_name("MODE");
  std::optional<std::string> graphics;
  app.add_option("--graphics", graphics,
                 "Graphics: high (default) or low, for slow machines: no bloom's glow, and no "
                 "multisampling unless --msaa asks for it")
      ->type_name("MODE");
  std::optional<std::string> msaa;
  app.add_option("--msaa", msaa,
                 "Multisampling samples per pixel: 0, 2 or 4 (default 4; 0 with --graphics low)")
      ->type_name("N");
  std::optional<std::string> screenshotFrames;
  AddScreenshotFlags(app, flags, screenshotFrames);
  std::optional<std::string> windowSize;
  app.add_option("--window-size", windowSize,
                 "Open the window at this size (default: the size it was left at, else the "
                 "largest portrait window the screen holds); F11 or Alt+Enter: fullscreen")
      ->type_name("WxH");
  BotTexts bot;
  app.add_flag("--autoplay", flags.autoplay,
               "Let the built-in bot play (headless): a line per throw, then a summary")
      ->excludes(automationOption);
  app.add_option("--skill", bot.skill,
                 "The bot's skill from 0 to 1 (default 1: every throw at the marked strength)")
      ->type_name("S");
  app.add_option("--levels", bot.levels, "Levels the bot plays before it stops (default 5)")
      ->type_name("N");
  app.add_option("--replay", flags.replay,
                 "Play a level's replay again (from replays/ in the data directory): headless, "
                 "print the play-by-play and check it ends as recorded; else show it in the "
                 "window (Space pauses, the right arrow steps)")
      ->type_name("FILE")
      ->excludes(automationOption)
      ->excludes(framesOption);
  app.add_option("--patience", bot.patience,
                 "Seconds the bot waits at most for the defender and the turning hoop to stop "
                 "acting before it swipes (default 0: it does not wait)")
      ->type_name("S");
  app.add_option("--remote-config", flags.remoteConfigUrl,
                 fmt::format("Fetch the remote configuration from this http(s) address (default: "
                             "${}, else the content's)",
                             kRemoteConfigVariable))
      ->type_name("URL");
  app.add_option("--analytics-url", flags.analyticsUrl,
                 "Upload the analytics events (analytics.jsonl) to this http(s) address")
      ->type_name("URL");
  app.add_flag("--splash", flags.splash,
               "Headless: start with the splash, as the windowed game always does");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports a request for help as an error with exit code 0. Its exit prints the help text
    // and returns that 0, which the caller must take as a reason to stop.
    if (error.get_exit_code() == 0) return app.exit(error);  // --help
    fmt::print(stderr, "hoopcraft: {}\nRun with --help for the options.\n", error.what());
    return kUsageError;
  }
  std::string replayProblem;
  if (flags.replay) {
    // Flags that would contradict what the replay file fixes. The first one given is named: with
    // both --autoplay and --seed, the message speaks of --autoplay. --seed, --window-size and
    // --mode are tested as typed, since Flags is not filled from them yet.
    const std::pair<bool, const char*> others[] = {{flags.autoplay, "--autoplay"},
                                                   {seed.has_value(), "--seed"},
                                                   {flags.dataDir.has_value(), "--data-dir"},
                                                   {windowSize.has_value(), "--window-size"},
                                                   {mode.has_value(), "--mode"}};
    for (const auto& [given, name] : others) {
      if (given && replayProblem.empty()) {
        replayProblem =
            fmt::format("--replay plays the level as its file says: leave out {}", name);
      }
    }
  }
  // Elements of a braced list are evaluated from left to right, and the order matters: ReadNumbers
  // must set flags.frames before ReadScreenshot and ReadBotNumbers look at it. All the readers run
  // even if an early one fails, but only the first message is printed. The replay conflict stands
  // first, so it wins over a bad value in the same line.
  for (const std::string& problem :
       {replayProblem, ReadNumbers(frames, seed, flags), ReadMode(mode, flags),
        ReadGraphics(graphics, flags), ReadMsaa(msaa, flags),
        ReadScreenshot(screenshotFrames, flags), ReadWindowSize(windowSize, flags),
        ReadBotNumbers(bot, flags), ReadServiceAddresses(flags)}) {
    if (problem.empty()) continue;
    fmt::print(stderr, "hoopcraft: {}\nRun with --help for the options.\n", problem);
    return kUsageError;
  }
  return std::nullopt;
}

int Run(const Flags& flags) {
  // Taken before the data directory is prepared or locked, so a replay can be watched while
  // another game holds the directory.
  if (flags.replay) return RunReplay(flags);
  std::optional<LoadedContent> content = LoadContent(flags);
  if (!content) return kUsageError;
  const auto dataDir = hoopcraft::DataDirectory::Prepare(
      flags.dataDir, hoopcraft::DataDirectory::Environment::FromProcess());
  // Content was checked before this, so a faulty content file ends the run without the data
  // directory having been prepared.
  if (!dataDir.Ok()) {
    fmt::print(stderr, "hoopcraft: {}\n", dataDir.error);
    return kUsageError;
  }
  // Held until the game ends: a second game on the same directory would overwrite this one's
  // progress.
  const auto lock = hoopcraft::DataDirectoryLock::Acquire(dataDir.path);
  if (!lock.Error().empty()) {
    fmt::print(stderr, "hoopcraft: {}\n", lock.Error());
    return kUsageError;
  }
  // A warning does not stop the run; only an error from the lock does.
  if (!lock.Warning().empty()) fmt::print(stderr, "hoopcraft: warning: {}\n", lock.Warning());
  if (!flags.headless) return RunWindowed(flags, std::move(*content), dataDir.path);
  return RunHeadless(flags, std::move(*content), dataDir.path);
}

// ---- hoopcraft analyse ------------------------------------------------------------------------

struct AnalyseTexts {
  // Values as typed, until ReadAnalyseNumbers turns them into options. An empty optional, or an
  // empty list of skills, leaves the analyser's default in force.
  std::optional<std::string> contentFile;
  std::optional<std::string> mode;
  std::vector<std::string> skills;
  std::optional<std::string> runs;
  std::optional<std::string> jobs;
  std::optional<std::string> seed;
  std::string out = "analysis";
};

// Empty when all is well, else the message.
std::string ReadAnalyseNumbers(const AnalyseTexts& texts,
                               hoopcraft::LevelAnalyser::Options& options) {
  if (texts.mode) {
    if (!hoopcraft::Constants::PlayMode::IsKnown(*texts.mode)) {
      return fmt::format("--mode: \"{}\" is not a play mode (swipe or tap)",
                         hoopcraft::platform::UntrustedText::Printable(*texts.mode));
    }
    options.mode = *texts.mode;
  }
  // The default skill gives way only when some are typed. "--skill 0.5 --skill 0.9" measures those
  // two and not 0.85, in which case no level can be flagged.
  if (!texts.skills.empty()) options.skills.clear();
  for (const std::string& text : texts.skills) {
    const auto value = ParseNumber<float>(text);
    // Negated so that "nan" is refused as well, as in ReadBotNumbers.
    if (!value || !(*value >= 0 && *value <= 1)) {
      return fmt::format("--skill: \"{}\" is not a skill (a number from 0 to 1)",
                         hoopcraft::platform::UntrustedText::Printable(text));
    }
    options.skills.push_back(*value);
  }
  if (texts.runs) {
    const auto value = ParseNumber<int>(*texts.runs);
    if (!value || *value < 1 || *value > 100000) {
      return fmt::format("--runs: \"{}\" is not a number of runs (1 to 100000)",
                         hoopcraft::platform::UntrustedText::Printable(*texts.runs));
    }
    options.runs = *value;
  }
  if (texts.jobs) {
    const auto value = ParseNumber<int>(*texts.jobs);
    if (!value || *value < 1 || *value > 256) {
      return fmt::format("--jobs: \"{}\" is not a number of workers (1 to 256)",
                         hoopcraft::platform::UntrustedText::Printable(*texts.jobs));
    }
    options.jobs = *value;
  }
  if (texts.seed) {
    const auto value = ParseNumber<uint64_t>(*texts.seed);
    if (!value) {
      return fmt::format("--seed: \"{}\" is not a seed (a whole number from 0 to {})",
                         hoopcraft::platform::UntrustedText::Printable(*texts.seed),
                         std::numeric_limits<uint64_t>::max());
    }
    options.seed = *value;
  }
  return {};
}

// "[#########           ] 812/4000 runs" on stderr, redrawn in place.
void ShowProgress(int64_t done, int64_t total) {
  constexpr int kWidth = 30;
  // 812 of 4000 runs fill 812 * 30 / 4000 = 6 marks, rounded down, so the bar is full only when
  // all runs are done. With a total of 0 it is drawn full instead of dividing by zero.
  const int filled = total > 0 ? static_cast<int>(done * kWidth / total) : kWidth;
  fmt::print(stderr, "\r[{}{}] {}/{} runs", std::string(static_cast<size_t>(filled), '#'),
             std::string(static_cast<size_t>(kWidth - filled), ' '), done, total);
  // The carriage return keeps redrawing one line; the last call ends it, so later output starts on
  // a fresh line.
  if (done == total) fmt::print(stderr, "\n");
}

// Reads its own set of flags, plays the analysis and writes the results: the table to stdout, the
// CSV and the plot into the output directory. Flags, content and directory are dealt with first,
// so that mistakes show before the long part begins. Returns 2 for bad input and 1 when a result
// cannot be written.
int RunAnalyse(int argc, char** argv) {
  CLI::App app{
      "hoopcraft analyse: the bot plays every level of every court many times, each "
      "from a save at that level, and the figures say how hard each level is"};
  AnalyseTexts texts;
  app.add_option("--content", texts.contentFile, "Content file in place of the built-in courts")
      ->type_name("FILE");
  app.add_option("--mode", texts.mode, "Play mode: swipe (default) or tap")->type_name("MODE");
  app.add_option("--skill", texts.skills,
                 "The bot's skill from 0 to 1; give several for a line each (default 0.85)")
      ->type_name("S");
  app.add_option("--runs", texts.runs, "Runs of each level at each skill (default 200)")
      ->type_name("N");
  app.add_option("--jobs", texts.jobs, "Worker processes (default: the machine's cores)")
      ->type_name("J");
  app.add_option("--seed", texts.seed, "Seed the runs' seeds follow from (default 1)")
      ->type_name("N");
  app.add_option("--out", texts.out,
                 "Directory for analysis.csv and analysis.png (default: ./analysis)")
      ->type_name("DIR");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);
    fmt::print(stderr, "hoopcraft analyse: {}\nRun with --help for the options.\n", error.what());
    return kUsageError;
  }
  hoopcraft::LevelAnalyser::Options options;
  // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1. It is
  // set before the texts are read, so --jobs overrides it.
  options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (const std::string problem = ReadAnalyseNumbers(texts, options); !problem.empty()) {
    fmt::print(stderr, "hoopcraft analyse: {}\nRun with --help for the options.\n", problem);
    return kUsageError;
  }
  // Made only to carry the content path into LoadContent; its other members go unused here.
  Flags flags;
  flags.contentFile = texts.contentFile;
  std::optional<LoadedContent> content = LoadContent(flags);
  if (!content) return kUsageError;
  options.content = std::move(content->content);
  const std::filesystem::path out = texts.out;
  std::error_code error;
  // Makes missing parent folders as well, and a directory that is already there is not an error,
  // so repeated analyses can share one.
  std::filesystem::create_directories(out, error);
  if (error) {
    fmt::print(stderr, "hoopcraft analyse: --out: {} cannot be made: {}\n",
               hoopcraft::platform::UntrustedText::Printable(texts.out), error.message());
    return kUsageError;
  }
  // Progress goes to stderr and the table below to stdout, so the table can be sent to a file
  // without the bar in it. A failed worker throws from here, and main reports it.
  const auto result = hoopcraft::LevelAnalyser::Run(options, ShowProgress);
  const std::string table = hoopcraft::LevelAnalyser::Table(result);
  fmt::print("{}", table);
  const std::filesystem::path csv = out / "analysis.csv";
  std::ofstream(csv, std::ios::binary) << hoopcraft::LevelAnalyser::Csv(result);
  if (!std::filesystem::exists(csv)) {
    fmt::print(stderr, "hoopcraft analyse: {} could not be written\n", csv.string());
    return 1;
  }
  // Comes after the CSV, so the figures are already on disk if the plot fails.
  if (const std::string problem =
          hoopcraft::WinRatePlot::Write((out / "analysis.png").string(), result);
      !problem.empty()) {
    fmt::print(stderr, "hoopcraft analyse: {}\n", problem);
    return 1;
  }
  fmt::print("written: {} and {}\n", csv.string(), (out / "analysis.png").string());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  hoopcraft::platform::ProcessHeap::MapLargeBlocksApart();
  // Recognised as the first argument only; elsewhere on the line the word goes to the game's own
  // parser.
  if (argc > 1 && std::string_view(argv[1]) == "analyse") {
    try {
      // Shifted by one so that "analyse" stands in the program name's place, which CLI11 skips
      // when it parses argv.
      return RunAnalyse(argc - 1, argv + 1);
    } catch (const std::exception& error) {
      // The leading line break leaves the progress bar's line, which may still be open when a
      // worker fails.
      fmt::print(stderr, "\nhoopcraft analyse: {}\n", error.what());
      return 1;
    }
  }
  Flags flags;
  // Tests whether there is a status, not whether it is nonzero: help gives 0 and must still end
  // the program here.
  if (const std::optional<int> status = ParseFlags(argc, argv, flags)) return *status;
  try {
    return Run(flags);
  } catch (const std::exception& error) {
    fmt::print(stderr, "hoopcraft: {}\n", error.what());
    return 1;
  }
}
