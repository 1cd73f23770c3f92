/*
 * Runs the game's executable with chosen arguments and environment and judges it from outside, by
 * exit status, error output, the summary on standard output, the log and the PNG it writes.
 * Refused commands run with no display, while runs that need a window use the offscreen driver.
 * Those runs are first checked for a missing OpenGL context, which skips the test, and only then
 * for a status of 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/hoopcraft_process.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using ::testing::HasSubstr;
using testing::RunHoopcraft;

// No X server, no Wayland, no driver asked for: what a terminal without a display has.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};
// A real window on SDL's offscreen driver. The driver leaves allocations behind that the leak
// checker can only match while the driver stays loaded, which a plain run does not arrange.
const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen",
                                             "ASAN_OPTIONS=detect_leaks=0"};

// Status 2 is also what refused flags and a missing display give, so the message has to be looked
// at as well.
bool NoGlHere(const testing::ProcessResult& result) {
  return result.status == 2 && result.err.find("cannot create an OpenGL") != std::string::npos;
}

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
  // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type, 4 bytes each,
  // which puts the width at byte 16 and the height at byte 20. A file that cannot be read leaves
  // the zeros in place and gives 0 × 0.
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  auto word = [&header](int at) {
    // PNG numbers are big-endian: 00 00 01 B0 is 256 + 176 = 432. Each byte is widened before its
    // shift, so a high first byte cannot run into the sign of an int.
    return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
           uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]};
  };
  return {word(16), word(20)};
}

TEST(WindowedCommandLineTest, WithoutADisplayTheGameSaysSoInOneLineAndExitsWith2) {
  const auto result = RunHoopcraft({}, kNoDisplay);
  EXPECT_EQ(result.status, 2);
  // The whole error output is compared, so one more line from a library or the log would fail
  // this.
  EXPECT_EQ(result.err,
            "hoopcraft: no display found: run with --headless, or set SDL_VIDEODRIVER=offscreen\n");
}

TEST(WindowedCommandLineTest, ScreenshotFlagsAreCheckedBeforeAnythingRuns) {
  testing::TempDir dir;
  const std::string shot = (dir.Path() / "shot.png").string();
  // Each case breaks one rule. "0" and "soon" are told apart in the wording, as a number out of
  // range and as no number, and the folder "no" is never created.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--headless", "--screenshot", shot}, "--screenshot needs the window"},
      {{"--screenshot", shot, "--frames", "10"}, "leave out --frames"},
      {{"--screenshot", shot, "--screenshot-frames", "0"},
       "--screenshot-frames: \"0\" is not a number of frames (1 or more)"},
      {{"--screenshot", shot, "--screenshot-frames", "soon"}, "\"soon\" is not a number"},
      {{"--screenshot-frames", "5"}, "--screenshot-frames requires --screenshot"},
      {{"--screenshot", (dir.Path() / "no" / "shot.png").string()},
       "--screenshot: the folder \"" + (dir.Path() / "no").string() + "\" does not exist"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    // There is no display either, so a windowed case that got as far as opening its window would
    // complain about that instead of the flag.
    const auto result = RunHoopcraft(args, kNoDisplay);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr(message));
  }
  EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(WindowedCommandLineTest, AScreenshotOfTheWindowIsWrittenAfterTheFramesAsked) {
  testing::TempDir dir;
  const auto shot = dir.Path() / "menu.png";
  const auto result =
      RunHoopcraft({"--screenshot", shot.string(), "--screenshot-frames", "3"}, kOffscreen);
  if (NoGlHere(result)) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  // No size is asked for, so the height is the display's 768 and the width 768 × 9 / 16 = 432.
  ASSERT_TRUE(std::filesystem::exists(shot));
  // The offscreen driver's display is 1024 × 768.
  EXPECT_EQ(PngSize(shot), std::make_pair(432u, 768u))
      << "the largest portrait window the display holds";
}

TEST(WindowedCommandLineTest, TheWindowOpensAtTheSizeAskedForAndABadSizeIsNamed) {
  testing::TempDir dir;
  const auto shot = dir.Path() / "wide.png";
  // 1680 is wider than the offscreen display's 1024, so this also shows that an explicit size is
  // not cut down to the display.
  const auto result = RunHoopcraft(
      {"--window-size", "1680x720", "--screenshot", shot.string(), "--screenshot-frames", "2"},
      kOffscreen);
  if (NoGlHere(result)) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(PngSize(shot), std::make_pair(1680u, 720u));

  // A missing half, an empty half, a zero, a third part, plain text and a width over 16384: each
  // must be quoted back as it was typed.
  for (const char* bad : {"1680", "1680x", "x720", "0x720", "1680x720x3", "wide", "99999x720"}) {
    SCOPED_TRACE(bad);
    const auto refused = RunHoopcraft({"--window-size", bad}, kNoDisplay);
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr(std::string("--window-size: \"") + bad +
                                       "\" is not a window size (WIDTHxHEIGHT, each from 1 to "
                                       "16384)"));
  }
  // The size itself is valid here, so only its combination with --headless can be refused.
  const auto headless = RunHoopcraft({"--headless", "--window-size", "400x700"}, kNoDisplay);
  EXPECT_EQ(headless.status, 2);
  EXPECT_THAT(headless.err, HasSubstr("--window-size needs the window"));
}

// With bloom the scene's samples are in the bloom's buffer and the window has none; without it
// they are the window's.
TEST(WindowedCommandLineTest, TheGraphicsFlagsChooseTheScenesMultisampling) {
  // The longer strings join the end of the window's log line to the whole of the scene's, so they
  // hold only if the two lines follow each other. The last case shows that --msaa overrides what
  // --graphics low chooses.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{},
       "0x multisampling\n[info] the scene is drawn with 4x multisampling, in the bloom's buffer"},
      {{"--msaa", "0"},
       "0x multisampling\n[info] the scene is drawn with 0x multisampling, in the window"},
      {{"--graphics", "low"}, "the scene is drawn with 0x multisampling, in the window"},
      {{"--graphics", "low", "--msaa", "4"},
       "4x multisampling\n[info] the scene is drawn with 4x multisampling, in the window"},
  };
  for (const auto& [flags, line] : cases) {
    SCOPED_TRACE(::testing::PrintToString(flags));
    // A new data folder for each case keeps what one run saves from reaching the next.
    testing::TempDir dir;
    std::vector<std::string> args = {"--frames", "1", "--data-dir", dir.Path().string()};
    args.insert(args.end(), flags.begin(), flags.end());
    const auto result = RunHoopcraft(args, kOffscreen);
    if (NoGlHere(result)) GTEST_SKIP() << result.err;
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr(line)) << "the window's and the scene's lines in the log";
  }
}

TEST(WindowedCommandLineTest, TheWindowedGameRunsFramesAndSummarisesLikeTheHeadlessOne) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  // Past the splash (about 4 s), into the first level.
  const auto result = RunHoopcraft({"--frames", "270", "--data-dir", data.string()}, kOffscreen);
  if (NoGlHere(result)) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.status, 0) << result.err;
  // Parsing takes the entire standard output, so any text around the JSON summary throws and fails
  // the test.
  const nlohmann::json summary = nlohmann::json::parse(result.out);
  EXPECT_EQ(summary["frames"], 270);
  EXPECT_EQ(summary["gameState"], "Init");
  const std::string log = testing::ReadAll(data / "hoopcraft.log");
  EXPECT_THAT(log, HasSubstr("[info] window 432x768 on offscreen"));
  EXPECT_THAT(log, HasSubstr("[info] level 1 (Schoolyard, level 1) ready\n"));
  // Over 270 frames, even one line in every 27 would reach the limit of 10.
  EXPECT_LT(std::count(log.begin(), log.end(), '\n'), 10) << "no line per frame:\n" << log;
}

}  // namespace
}  // namespace hoopcraft
