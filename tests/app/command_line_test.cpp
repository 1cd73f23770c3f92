/*
 * Runs the executable with good and bad flags, content files and data directories, and checks the
 * exit status and what it prints. Faults in the input are expected to end with status 2 and a
 * message on standard error, while a good run ends with 0. Files are written to a temporary
 * directory before each launch, since the program reads them from its own process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// The message is a fragment of the error output in the flag test, but the complete output in the
// test of unreadable content.
struct BadFlagCase {
  std::vector<std::string> args;
  std::string message;
};

TEST(CommandLineTest, BadFlagValuesExitWithStatus2AndSayWhatIsWrong) {
  const std::vector<BadFlagCase> cases = {
      {{"--headless", "--frames", "ten"},
       "--frames: \"ten\" is not a number of frames (0 or more)"},
      {{"--headless", "--frames", "-1"}, "--frames: \"-1\" is not a number of frames"},
      {{"--headless", "--frames", "5x"}, "--frames: \"5x\" is not a number of frames"},
      {{"--headless", "--seed", "-1"}, "--seed: \"-1\" is not a seed"},
      {{"--headless", "--seed", "18446744073709551616"}, "is not a seed"},
      {{"--headless", "--frames"}, "--frames"},
      {{"--headless", "--volume", "3"}, "--volume"},
      {{"--headless", "--content", "/no/such/content.json"},
       "/no/such/content.json: does not exist"},
      {{"--headless", "--automation", "--mode", "other"},
       "--mode: \"other\" is not a play mode (swipe or tap)"},
      {{"--headless", "--automation", "--frames", "5"}, "--frames excludes --automation"},
      {{"--headless", "--msaa", "3"}, "--msaa: \"3\" is not a multisampling setting (0, 2 or 4)"},
      {{"--headless", "--msaa", "four"}, "--msaa: \"four\" is not a multisampling setting"},
      {{"--headless", "--msaa", "2"},
       "--msaa sets the window's multisampling, which --headless turns off"},
      {{"--headless", "--graphics", "ultra"},
       "--graphics: \"ultra\" is not a graphics mode (low or high)"},
  };
  for (const BadFlagCase& each : cases) {
    SCOPED_TRACE(::testing::PrintToString(each.args));
    const auto result = RunHoopcraft(each.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr(each.message));
    // Standard output stays empty, so a caller that reads results from it never takes an error for
    // one.
    EXPECT_EQ(result.out, "");
  }
}

TEST(CommandLineTest, ContentFaultsAreListedOneALine) {
  testing::TempDir dir;
  const auto file = dir.Path() / "courts.json";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program opens it. The second level gives no requiredBasketCount and isn't faulted for it, so
  // that field may be left out.
  std::ofstream(file) << R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": 12},
                            {"maxFailedBasketCount": -1}]}, {"levels": []}]})";
  const auto result = RunHoopcraft({"--headless", "--frames", "1", "--content", file.string(),
                                    "--data-dir", (dir.Path() / "data").string()});
  EXPECT_EQ(result.status, 2);
  // Compared as a whole, which fixes the order too: faults follow the document, and one bad court
  // doesn't stop the check of the next.
  EXPECT_EQ(result.err, "hoopcraft: " + file.string() + " has 4 faults:\n" +
                            "courts[0].levels[0].requiredBasketCount: 12 must be from 1 to 10 "
                            "baskets\n"
                            "courts[0].levels[1].maxFailedBasketCount: -1 must be from 0 to 100 "
                            "misses\n"
                            "courts[1].name: missing; every court has a name\n"
                            "courts[1].levels: holds no level; a court needs at least one\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "checked before anything is made";
}

TEST(CommandLineTest, ContentThatIsNoJsonOrNoFileIsAFaultWithStatus2) {
  testing::TempDir dir;
  const auto huge = dir.Path() / "huge.json";
  // Well-formed as a JSON number, but beyond the range of a double (about 1.8e308), so it fails as
  // a value and not as syntax.
  std::ofstream(huge) << "1e999";
  const auto pipe = dir.Path() / "pipe.json";
  // Nothing ever writes to this pipe. An ordinary open for reading would wait for a writer and
  // hang the test, so the program has to look at the file type first.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::vector<BadFlagCase> cases = {
      {{"--headless", "--content", huge.string()},
       "hoopcraft: " + huge.string() + " has 1 fault:\ncontent: 1e999 is out of range\n"},
      {{"--headless", "--content", pipe.string()},
       "hoopcraft: " + pipe.string() + " has 1 fault:\n" + pipe.string() +
           ": is a pipe; content is read from a regular file\n"},
  };
  for (const BadFlagCase& each : cases) {
    SCOPED_TRACE(::testing::PrintToString(each.args));
    const auto result = RunHoopcraft(each.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, each.message);
  }
}

TEST(CommandLineTest, TheDataDirectoryComesFromTheEnvironmentAndIsCreated) {
  testing::TempDir dir;
  // Neither level exists yet, so the program has to create the parent as well.
  const auto data = dir.Path() / "deep" / "er";
  const auto result =
      RunHoopcraft({"--headless", "--frames", "1"}, {"HOOPCRAFT_DATA_DIR=" + data.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(std::filesystem::exists(data / "save.db"));
  EXPECT_TRUE(std::filesystem::exists(data / "prefs.db"));
  EXPECT_TRUE(std::filesystem::exists(data / "hoopcraft.log"));

  // An ordinary file under the wanted name can't be turned into a directory, so the run has to
  // stop with status 2.
  std::ofstream(dir.Path() / "taken") << "a file";
  const auto blocked =
      RunHoopcraft({"--headless", "--frames", "1", "--data-dir", (dir.Path() / "taken").string()});
  EXPECT_EQ(blocked.status, 2);
  EXPECT_THAT(blocked.err, HasSubstr("taken: exists and is not a directory"));
}

TEST(CommandLineTest, AContentFileReplacesTheBuiltInCourts) {
  testing::TempDir dir;
  const auto file = dir.Path() / "one.json";
  // The empty level is enough: its fields may all be left out, while the court still needs a name
  // and at least one level.
  std::ofstream(file) << R"({"courts": [{"name": "Only", "levels": [{}]}]})";
  const auto result = RunHoopcraft({"--headless", "--frames", "3", "--content", file.string(),
                                    "--data-dir", (dir.Path() / "data").string()});
  ASSERT_EQ(result.status, 0) << result.err;
  // Parsing the whole output as one document also checks that nothing but the summary is printed.
  const auto summary = nlohmann::json::parse(result.out);
  EXPECT_EQ(summary["frames"], 3);
  EXPECT_EQ(summary["gameState"], "Init");
}

}  // namespace
}  // namespace hoopcraft
