/*
 * Checks how the game chooses, prepares and locks the directory for its data. Locate runs on a
 * table of made-up paths, Prepare on real ones inside a temporary directory, and the lock both
 * within this process and against the executable started as a child. Failures come back as values:
 * no path from Locate, an error text from Prepare, a lock that isn't held.
 */
#include "app/data_directory.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/data_directory_lock.h"
#include "app/hoopcraft_process.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Environment = DataDirectory::Environment;

TEST(DataDirectoryTest, TheFlagWinsThenTheGameVariableThenXdgThenHome) {
  struct Case {
    std::optional<std::string> flag;
    Environment environment;
    std::optional<std::string> chosen;
  };
  // The flag and the game's variable name the directory itself; the other two name a parent, so
  // /xdg gives /xdg/hoopcraft and /home/p gives /home/p/.local/share/hoopcraft. The last case has
  // no source at all and yields no path.
  const std::vector<Case> cases = {
      {"/flag", {"/game", "/xdg", "/home/p"}, "/flag"},
      {std::nullopt, {"/game", "/xdg", "/home/p"}, "/game"},
      {std::nullopt, {std::nullopt, "/xdg", "/home/p"}, "/xdg/hoopcraft"},
      {std::nullopt, {std::nullopt, std::nullopt, "/home/p"}, "/home/p/.local/share/hoopcraft"},
      {"", {"", "", "/home/p"}, "/home/p/.local/share/hoopcraft"},  // empty counts as unset
      {"rel/dir", {}, "rel/dir"},
      {std::nullopt, {}, std::nullopt},
  };
  for (const Case& each : cases) {
    const auto located = DataDirectory::Locate(each.flag, each.environment);
    // Once both agree on having a value, a located path guarantees that chosen can be dereferenced
    // below.
    ASSERT_EQ(located.has_value(), each.chosen.has_value()) << each.chosen.value_or("none");
    if (located) {
      EXPECT_EQ(located->string(), *each.chosen);
    }
  }
}

TEST(DataDirectoryTest, PrepareCreatesAMissingDirectoryAndRefusesAFile) {
  testing::TempDir dir;
  // Neither a nor b exists yet, so Prepare has to create the parent too.
  const auto nested = dir.Path() / "a" / "b";
  const auto made = DataDirectory::Prepare(nested.string(), {});
  EXPECT_TRUE(made.Ok()) << made.error;
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(DataDirectory::Prepare(nested.string(), {}).Ok()) << "an existing one is fine";

  // The unnamed stream closes at the end of the statement, so the file is complete before Prepare
  // looks.
  std::ofstream(dir.Path() / "file") << "x";
  const auto refused = DataDirectory::Prepare((dir.Path() / "file").string(), {});
  EXPECT_FALSE(refused.Ok());
  EXPECT_NE(refused.error.find("exists and is not a directory"), std::string::npos);

  const auto under = DataDirectory::Prepare((dir.Path() / "file" / "sub").string(), {});
  EXPECT_FALSE(under.Ok());
  EXPECT_NE(under.error.find("cannot be created"), std::string::npos) << under.error;

  EXPECT_FALSE(DataDirectory::Prepare(std::nullopt, {}).Ok());
}

// Two games on one directory would overwrite each other's progress: the second is refused in
// one line, whoever holds the lock (here this test's process), and plays once it is free.
TEST(DataDirectoryLockTest, ASecondGameOnTheSameDirectoryIsRefusedInOneLine) {
  testing::TempDir dir;
  const std::vector<std::string> game = {"--headless", "--frames", "1", "--data-dir",
                                         dir.Path().string()};
  {
    // Lives until the end of this block; its release there lets the last run start.
    DataDirectoryLock held = DataDirectoryLock::Acquire(dir.Path());
    ASSERT_TRUE(held.Held()) << held.Error();
    EXPECT_FALSE(DataDirectoryLock::Acquire(dir.Path()).Held()) << "not even in one process";

    const auto refused = testing::RunHoopcraft(game);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    // This process holds the lock, so the message must carry its id, not the child's.
    EXPECT_EQ(refused.err, fmt::format("hoopcraft: data directory {} is in use by another game "
                                       "(process {}); close it first, or give this one another "
                                       "--data-dir\n",
                                       dir.Path().string(), ::getpid()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "save.db")) << "it touched nothing";
  }
  const auto played = testing::RunHoopcraft(game);
  EXPECT_EQ(played.status, 0) << played.err;
}

}  // namespace
}  // namespace hoopcraft
