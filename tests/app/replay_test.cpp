#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_console.h"
#include "app/bot.h"
#include "app/build_id.h"
#include "app/game_app.h"
#include "app/hoopcraft_process.h"
#include "app/level_start.h"
#include "app/replay_file.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "platform/app/runner.h"
#include "platform/app/window.h"
#include "platform/app/windowed_runner.h"
#include "platform/shared/variable.h"
#include "platform/text/digest.h"
#include "scenes/content_loader.h"
#include "scenes/default_content.h"
#include "support/graphics_drivers.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using testing::Lines;
using testing::RunHoopcraft;
using ::testing::StartsWith;

std::vector<std::filesystem::path> ReplaysIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.path().extension() == ReplayFile::kExtension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A replay's file without what the wall clock put in it (the clock is the game's input too, and
// differs from one run to the next): the level's seed, start, input and every mark.
std::string WithoutTheClock(const std::filesystem::path& file) {
  ReplayFile::Loaded read = ReplayFile::Load(file);
  if (!read.replay) return read.problem;
  Replay& replay = *read.replay;
  replay.clock = 0;
  std::erase_if(replay.input, [](const Replay::Input& input) {
    return input.kind == Replay::Input::Kind::Clock;
  });
  return ReplayFile::Encode(replay);
}

GameApp::Options Options(const std::filesystem::path& dataDir, uint64_t seed) {
  const ContentLoader::Result loaded = ContentLoader::BuiltIn();
  GameApp::Options options{loaded.content, dataDir, seed, false};
  options.contentDigest = loaded.digest;
  return options;
}

// The bot plays `levels` levels in `game`, each frame through `step`.
void PlayLevels(GameApp& game, int levels, float skill, uint64_t seed,
                const std::function<void()>& step) {
  Bot::Options options;
  options.skill = skill;
  options.levels = levels;
  options.seed = seed;
  options.keepThrows = false;
  Bot bot(game.GetEngine(), options);
  for (int frame = 0; frame < 60 * 60 * 5 && !bot.Done(); ++frame) step();
  ASSERT_TRUE(bot.Done()) << "the bot stalled";
}

// ---- Playing a level again ---------------------------------------------------------------------

// The bot's levels replayed through the executable: each ends as it did, in the same frame, and
// says each throw as the bot said it. The bot plays in another process than the replays.
TEST(ReplayTest, WonAndLostLevelsPlayAgainToTheSameEndWithTheBotsLines) {
  testing::TempDir dir;
  const std::string data = (dir.Path() / "data").string();
  const auto played = RunHoopcraft({"--headless", "--autoplay", "--skill", "0.6", "--levels", "3",
                                    "--seed", "9", "--data-dir", data});
  ASSERT_EQ(played.status, 0) << played.err;
  const std::vector<std::filesystem::path> files = ReplaysIn(dir.Path() / "data" / "replays");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_THAT(files[0].filename().string(), HasSubstr("-level-1-lost"));
  bool won = false;
  std::vector<std::string> botLines;
  for (const std::string& line : Lines(played.out)) {
    // What comes between levels (a summary, an advert closed) is no level's.
    if (line.starts_with("level ")) botLines.push_back(line);
  }
  std::vector<std::string> replayed;
  for (const std::filesystem::path& file : files) {
    const auto replay = RunHoopcraft({"--headless", "--replay", file.string()});
    EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
    std::vector<std::string> lines = Lines(replay.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), HasSubstr(", as recorded")) << file;
    won = won || lines.back().find(" won ") != std::string::npos;
    lines.pop_back();
    replayed.insert(replayed.end(), lines.begin(), lines.end());
  }
  EXPECT_TRUE(won) << "a won level among them";
  EXPECT_EQ(replayed, botLines);
}

// A long run in either mode carries things from level to level (the baskets towards a coin,
// coins left on the court, pooled balls turned by their last flight, the tap meter where it
// stopped, the hoop's memory of its last wobble): every level of it plays again all the same.
TEST(ReplayTest, EveryLevelOfALongRunPlaysAgainInEitherMode) {
  for (const char* mode : {"swipe", "tap"}) {
    testing::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    const auto played = RunHoopcraft({"--headless", "--autoplay", "--mode", mode, "--skill", "0.7",
                                      "--levels", "6", "--seed", "4", "--data-dir", data});
    ASSERT_EQ(played.status, 0) << mode << played.err;
    const std::vector<std::filesystem::path> files = ReplaysIn(dir.Path() / "data" / "replays");
    ASSERT_GE(files.size(), 6u) << mode;
    for (const std::filesystem::path& file : files) {
      const auto replay = RunHoopcraft({"--headless", "--replay", file.string()});
      EXPECT_EQ(replay.status, 0) << mode << " " << file.filename() << ": " << replay.out;
      EXPECT_THAT(replay.out, HasSubstr(", as recorded")) << mode << " " << file.filename();
    }
  }
}

// Two games of the same build, seed, content and input make the same frames: their replays,
// marks of the world every half second included, are the same to the byte, played in the
// window or headless.
TEST(ReplayTest, TheWindowedAndTheHeadlessGameMakeTheSameFramesAndTheWindowsReplayPlaysHeadless) {
  testing::TempDir windowedDir;
  platform::GraphicsOptions graphics;
  graphics.window.videoDriver = "offscreen";
  graphics.window.size = glm::ivec2(360, 640);
  std::unique_ptr<GameApp> windowed;
  try {
    windowed = std::make_unique<GameApp>(Options(windowedDir.Path(), 8), graphics);
    testing::KeepGraphicsDriversLoaded();
  } catch (const platform::DisplayError& error) {
    GTEST_SKIP() << error.what();
  }
  windowed->Start();
  platform::WindowedRunner loop(windowed->GetEngine(), *windowed->GetGraphics().window);
  windowed->GetEngine().Time().SetTargetFrameRate(0);  // no waiting between frames in a test
  PlayLevels(*windowed, 1, 0.85f, 8, [&loop] { loop.Step(); });

  testing::TempDir headlessDir;
  platform::GraphicsOptions headless = GameApp::Headless();
  headless.headlessScreen = glm::ivec2(360, 640);
  GameApp game(Options(headlessDir.Path(), 8), headless);
  game.Start();
  platform::Runner runner(game.GetEngine());
  PlayLevels(game, 1, 0.85f, 8, [&runner] { runner.Step(); });

  const auto windowedFiles = ReplaysIn(windowedDir.Path() / "replays");
  const auto headlessFiles = ReplaysIn(headlessDir.Path() / "replays");
  ASSERT_EQ(windowedFiles.size(), 1u);
  ASSERT_EQ(headlessFiles.size(), 1u);
  EXPECT_TRUE(WithoutTheClock(windowedFiles[0]) == WithoutTheClock(headlessFiles[0]));
  const auto replay = RunHoopcraft({"--headless", "--replay", windowedFiles[0].string()});
  EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
  EXPECT_THAT(replay.out, HasSubstr(", as recorded"));
}

// Two processes with the same build, seed, content and input make the same levels, to the byte
// (but for the wall clock's readings).
TEST(ReplayTest, TwoRunsOfTheSameSeedWriteTheSameReplays) {
  std::vector<std::string> bytes;
  for (int run = 0; run < 2; ++run) {
    testing::TempDir dir;
    const auto played = RunHoopcraft({"--headless", "--autoplay", "--skill", "0.8", "--levels", "2",
                                      "--seed", "6", "--data-dir", (dir.Path() / "data").string()});
    ASSERT_EQ(played.status, 0) << played.err;
    std::string all;
    for (const auto& file : ReplaysIn(dir.Path() / "data" / "replays")) {
      all += WithoutTheClock(file);
    }
    bytes.push_back(all);
  }
  EXPECT_GT(bytes[0].size(), 1000u);
  EXPECT_TRUE(bytes[0] == bytes[1]);
}

// ---- The file ----------------------------------------------------------------------------------

// One real level, played once in this process for the tests that take its replay apart.
const Replay& PlayedReplay() {
  static const Replay replay = [] {
    testing::TempDir dir;
    GameApp game(Options(dir.Path(), 2));
    game.Start();
    platform::Runner runner(game.GetEngine());
    PlayLevels(game, 1, 1.0f, 2, [&runner] { runner.Step(); });
    return game.Recorder().LastReplay().value_or(Replay{});
  }();
  return replay;
}

TEST(ReplayFileTest, EverythingARecordingHoldsComesBackAsItWasWritten) {
  Replay made = PlayedReplay();
  ASSERT_GT(made.endFrame, 0);
  // Every kind of input and stored value, beyond what the bot's level had.
  using Input = Replay::Input;
  made.input.push_back({made.endFrame, Input::Kind::AppPause, true});
  made.input.push_back(
      {made.endFrame, Input::Kind::Key, false, {}, {platform::Key::Tab, true, true}});
  made.input.push_back({made.endFrame, Input::Kind::Screen, false, {}, {}, {1680, 720}});
  made.input.push_back({made.endFrame, Input::Kind::Clock, false, {}, {}, {}, -86400});
  made.input.push_back({made.endFrame, Input::Kind::Button, false, {}, {}, {}, 0, "UI/Menu/Ok"});
  made.input.push_back({made.endFrame, Input::Kind::Toggle, false, {}, {}, {}, 0, "UI/Sound"});
  made.save.values["damaged"] = {"int32", platform::StoredValue::Kind::Real, 0, 2.5, ""};
  made.save.values["blob"] = {"string", platform::StoredValue::Kind::Blob, 0, 0, {"\0\1", 2}};
  made.drawnCounts.push_back({"blockRuleSets/a", 2, true, 3, 1.5f});
  const std::string bytes = ReplayFile::Encode(made);
  const ReplayFile::Loaded read = ReplayFile::Decode(bytes);
  ASSERT_TRUE(read.replay) << read.problem;
  EXPECT_EQ(read.replay->input, made.input);
  EXPECT_EQ(read.replay->marks, made.marks);
  EXPECT_EQ(read.replay->drawnCounts, made.drawnCounts);
  EXPECT_EQ(read.replay->save.values.at("blob").bytes, std::string("\0\1", 2));
  EXPECT_EQ(read.replay->save.values.at("damaged").real, 2.5);
  EXPECT_EQ(read.replay->build, BuildId());
  EXPECT_EQ(ReplayFile::Encode(*read.replay), bytes) << "read back, it writes the same bytes";
}

// A file's body that holds a valid digest but does not hold together.
std::string Resealed(std::string bytes) {
  bytes.resize(bytes.size() - 8);
  const uint64_t digest = platform::Digest(bytes).Value();
  bytes.append(reinterpret_cast<const char*>(&digest), sizeof digest);
  return bytes;
}

TEST(ReplayFileTest, ABodyThatDoesNotHoldTogetherIsRefusedEvenWithItsChecksumRight) {
  const std::string good = ReplayFile::Encode(PlayedReplay());
  // The body starts after the 14-byte header with the build's name, its length first.
  const size_t body = 14;
  std::string huge = good;
  huge[body] = static_cast<char>(0xff);  // the build's name longer than the file: 16383 bytes
  huge[body + 1] = static_cast<char>(0x7f);
  std::string trailing = good;
  trailing.insert(trailing.size() - 8, 1, '\0');
  trailing[10] = static_cast<char>(trailing[10] + 1);  // the body's length counts the extra byte
  const struct {
    std::string bytes;
    const char* problem;
  } cases[] = {
      {Resealed(huge), "is damaged: the build (16383) is more than the file holds"},
      {Resealed(trailing), "is damaged: 1 byte left over after the level's end"},
  };
  for (const auto& each : cases) {
    const ReplayFile::Loaded read = ReplayFile::Decode(each.bytes);
    EXPECT_FALSE(read.replay);
    EXPECT_EQ(read.problem, each.problem);
  }
}

// Cut short, damaged or not a replay at all: one line saying which, status 2, and no crash of
// the game (the sanitizers watch the process).
TEST(ReplayFileTest, ACutOrDamagedFileIsRefusedWithOneLineThroughTheExecutable) {
  testing::TempDir dir;
  const std::string good = ReplayFile::Encode(PlayedReplay());
  std::string flipped = good;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  std::string newer = good;
  newer[8] = 99;
  std::string older = good;
  older[8] = 1;
  std::filesystem::create_directories(dir.Path() / "folder.hoopreplay");
  const struct {
    std::string name;
    std::optional<std::string> bytes;
    std::string problem;
  } cases[] = {
      {"empty", "", "is not a Hoopcraft replay"},
      {"picture", "\x89PNG\r\n\x1a\n rest", "is not a Hoopcraft replay"},
      {"header", good.substr(0, 9), "is cut short: 9 bytes, not even the header"},
      {"half", good.substr(0, good.size() / 2),
       fmt::format("is cut short: {} bytes of its {} bytes", good.size() / 2, good.size())},
      {"last", good.substr(0, good.size() - 1),
       fmt::format("is cut short: {} bytes of its {} bytes", good.size() - 1, good.size())},
      {"flipped", flipped, "is damaged: its checksum does not match what it holds"},
      {"newer", newer,
       fmt::format("is of replay format 99, newer than this game reads ({})",
                   Replay::kFormatVersion)},
      {"older", older,
       fmt::format("is of replay format 1, older than this game reads ({})",
                   Replay::kFormatVersion)},
      {"longer", good + "x", "is damaged: 1 byte left over after its end"},
      {"missing", std::nullopt, "does not exist"},
      {"folder.hoopreplay", std::nullopt, "is not a regular file"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    const std::filesystem::path file = dir.Path() / each.name;
    if (each.bytes) WriteBytes(file, *each.bytes);
    const auto result = RunHoopcraft({"--headless", "--replay", file.string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, fmt::format("hoopcraft: {}: {}\n", file.string(), each.problem));
    EXPECT_EQ(result.out, "");
  }
}

TEST(ReplayFileTest, AReplayOfAnotherBuildOrOfOtherContentSaysSoAndIsNotPlayed) {
  testing::TempDir dir;
  Replay other = PlayedReplay();
  other.build = "0.0.1+0123456789abcdef";
  WriteBytes(dir.Path() / "other-build", ReplayFile::Encode(other));
  WriteBytes(dir.Path() / "played", ReplayFile::Encode(PlayedReplay()));
  std::string content(DefaultContentJson());
  const size_t at = content.find("\"waitBeforeNextShoot\": 0.5");
  ASSERT_NE(at, std::string::npos);
  content.replace(at, 26, "\"waitBeforeNextShoot\": 0.6");
  std::ofstream(dir.Path() / "changed.json") << content;

  const auto build =
      RunHoopcraft({"--headless", "--replay", (dir.Path() / "other-build").string()});
  EXPECT_EQ(build.status, 2);
  EXPECT_THAT(build.err, HasSubstr("was made by another build of the game (0.0.1+0123456789abcdef; "
                                   "this is " +
                                   std::string(BuildId()) + ")"));
  EXPECT_EQ(std::count(build.err.begin(), build.err.end(), '\n'), 1);
  const auto changed = RunHoopcraft({"--headless", "--replay", (dir.Path() / "played").string(),
                                     "--content", (dir.Path() / "changed.json").string()});
  EXPECT_EQ(changed.status, 2);
  EXPECT_THAT(changed.err, HasSubstr("was made with other content (built-in, digest "));
  EXPECT_EQ(std::count(changed.err.begin(), changed.err.end(), '\n'), 1);
  const auto same = RunHoopcraft({"--headless", "--replay", (dir.Path() / "played").string()});
  EXPECT_EQ(same.status, 0) << same.err;
}

// ---- The folder --------------------------------------------------------------------------------

TEST(ReplayFolderTest, EachLevelEndAddsAReplayAndTheNewestFiftyStay) {
  testing::TempDir dir;
  const auto folder = dir.Path() / "data" / "replays";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 55; ++i) {
    WriteBytes(folder / fmt::format("2000-01-01T00-00-{:02}.000Z-level-1-won.hoopreplay", i), "x");
  }
  WriteBytes(folder / "left-behind.hoopreplay.part", "half");
  const auto played = RunHoopcraft(
      {"--headless", "--autoplay", "--levels", "1", "--data-dir", (dir.Path() / "data").string()});
  ASSERT_EQ(played.status, 0) << played.err;
  const auto files = ReplaysIn(folder);
  ASSERT_EQ(files.size(), 50u);
  EXPECT_EQ(files.front().filename(), "2000-01-01T00-00-06.000Z-level-1-won.hoopreplay")
      << "the six oldest went";
  EXPECT_THAT(files.back().filename().string(), HasSubstr("-level-1-won.hoopreplay"));
  EXPECT_FALSE(files.back().filename().string().starts_with("2000"));
  EXPECT_FALSE(std::filesystem::exists(folder / "left-behind.hoopreplay.part"));
}

// ---- Driven by the automation console ----------------------------------------------------------

json Ask(AutomationConsole& console, const std::string& line) {
  return json::parse(console.Answer(line));
}

// Plays the level in play with the console's own commands: its button pressed, then each ball
// swiped as `aim` advises, until the level ends.
void PlayWithTheConsole(AutomationConsole& console, platform::Engine& engine) {
  ASSERT_TRUE(Ask(console, R"({"cmd":"click","path":"UI/MainMenu/TapToPlay"})")["ok"]);
  auto& state = engine.Assets().Get<platform::Variable<std::string>>("gameState");
  for (int ball = 0; ball < 20 && state.Value() == "GameStarted"; ++ball) {
    Ask(console, R"({"cmd":"seconds","s":0.6})");
    const json aim = Ask(console, R"({"cmd":"aim"})");
    if (!aim["ok"]) continue;
    Ask(console,
        json{{"cmd", "swipe"}, {"from", aim["from"]}, {"to", aim["to"]}, {"s", aim["s"]}}.dump());
    Ask(console, R"({"cmd":"until","asset":"gameState","equals":"GameComplete","max_s":2})");
  }
  ASSERT_EQ(state.Value(), "GameComplete");
}

TEST(ReplayConsoleTest, TheConsolesPressesAreRecordedButItsWritesLeaveTheirLevelUnkept) {
  testing::TempDir dir;
  GameApp game(Options(dir.Path(), 5));
  std::istringstream in;
  std::ostringstream out;
  AutomationConsole console(game, in, out);
  PlayWithTheConsole(console, game.GetEngine());
  Ask(console, R"({"cmd":"seconds","s":1})");
  const std::vector<std::filesystem::path> kept = ReplaysIn(dir.Path() / "replays");
  ASSERT_EQ(kept.size(), 1u);
  const ReplayFile::Loaded first = ReplayFile::Load(kept[0]);
  ASSERT_TRUE(first.replay) << first.problem;
  EXPECT_TRUE(std::any_of(
      first.replay->input.begin(), first.replay->input.end(), [](const Replay::Input& input) {
        return input.kind == Replay::Input::Kind::Button && input.path == "UI/MainMenu/TapToPlay";
      }));
  const auto replayed = RunHoopcraft({"--headless", "--replay", kept[0].string()});
  EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;

  ASSERT_TRUE(Ask(console, R"({"cmd":"click","path":"UI/GameCompleteMenu/NextLevel"})")["ok"]);
  // The first level finished brings an advert; the player closes it after its countdown.
  ASSERT_TRUE(Ask(console, R"({"cmd":"ads"})")["showing"]);
  Ask(console, R"({"cmd":"seconds","s":5})");
  ASSERT_TRUE(Ask(console, R"({"cmd":"click","path":"HouseAdvert/Close"})")["ok"]);
  ASSERT_TRUE(Ask(console, R"({"cmd":"set","asset":"currentScore","value":40})")["ok"]);
  PlayWithTheConsole(console, game.GetEngine());
  Ask(console, R"({"cmd":"seconds","s":1})");
  EXPECT_EQ(ReplaysIn(dir.Path() / "replays").size(), 1u) << "the second level is not kept";
  const json events = Ask(console, R"({"cmd":"events"})");
  EXPECT_THAT(events.dump(), HasSubstr("the automation console wrote currentScore: level 2's "
                                       "replay is not kept"));
}

}  // namespace
}  // namespace hoopcraft
