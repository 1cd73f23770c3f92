#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "app/data_directory.h"
#include "app/game_app.h"
#include "scenes/content_loader.h"

namespace {

// Bad flags, unreadable or faulty content and an unusable data directory.
constexpr int kUsageError = 2;

struct Flags {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<std::string> dataDir;
  uint64_t seed = 1;
  std::optional<std::string> contentFile;
};

std::optional<hoopcraft::Content> LoadContent(const Flags& flags) {
  const auto result = flags.contentFile ? hoopcraft::ContentLoader::FromFile(*flags.contentFile)
                                        : hoopcraft::ContentLoader::BuiltIn();
  if (result.Ok()) return result.content;
  const std::string source = flags.contentFile ? *flags.contentFile : "the built-in content";
  fmt::print(stderr, "hoopcraft: {} has {} fault{}:\n", source, result.faults.size(),
             result.faults.size() == 1 ? "" : "s");
  for (const std::string& fault : result.faults) fmt::print(stderr, "{}\n", fault);
  return std::nullopt;
}

// The window, its input and rendering arrive with the rendering work.
int RunWindowed() {
  fmt::print(stderr,
             "hoopcraft: the game window arrives with the rendering work; run with --headless\n");
  return kUsageError;
}

int RunHeadless(const Flags& flags, hoopcraft::Content content,
                const std::filesystem::path& dataDir) {
  hoopcraft::GameApp game({std::move(content), dataDir, flags.seed, true});
  game.Start();
  if (!flags.frames) {
    game.RunUntilQuit();
    return 0;
  }
  game.RunFrames(*flags.frames);
  fmt::print("{}\n", game.Summary());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Hoopcraft: a 3D basketball shooting game"};
  Flags flags;
  app.add_flag("--headless", flags.headless, "Run without a window: 1/60 s frames, no rendering");
  app.add_option("--frames", flags.frames, "Run this many frames (headless), print a summary, exit")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", flags.dataDir,
                 "Directory of save.db, prefs.db and hoopcraft.log (default: $HOOPCRAFT_DATA_DIR, "
                 "else $XDG_DATA_HOME/hoopcraft, else ~/.local/share/hoopcraft)");
  app.add_option("--seed", flags.seed, "Seed of every random draw (default 1)");
  app.add_option("--content", flags.contentFile, "Content file in place of the built-in courts");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help
    fmt::print(stderr, "hoopcraft: {}\nRun with --help for the options.\n", error.what());
    return kUsageError;
  }

  try {
    std::optional<hoopcraft::Content> content = LoadContent(flags);
    if (!content) return kUsageError;
    const auto dataDir = hoopcraft::DataDirectory::Prepare(
        flags.dataDir, hoopcraft::DataDirectory::Environment::FromProcess());
    if (!dataDir.Ok()) {
      fmt::print(stderr, "hoopcraft: {}\n", dataDir.error);
      return kUsageError;
    }
    if (!flags.headless) return RunWindowed();
    return RunHeadless(flags, std::move(*content), dataDir.path);
  } catch (const std::exception& error) {
    fmt::print(stderr, "hoopcraft: {}\n", error.what());
    return 1;
  }
}
