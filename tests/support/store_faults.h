#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace hoopcraft::testing {

// Makes the store file at `file` refuse every write of `key` with "disk I/O fault", as a disk
// failing in the middle of a save would: a trigger aborts the statement that writes the key, so
// a save of several keys fails after the keys before it were written.
inline void BreakSavesOf(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* sql = sqlite3_mprintf(
      "CREATE TRIGGER fail_%s BEFORE INSERT ON entries WHEN NEW.key = %Q "
      "BEGIN SELECT RAISE(ABORT, 'disk I/O fault'); END",
      std::to_string(std::hash<std::string>{}(key)).c_str(), key.c_str());
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_free(sql);
  sqlite3_close(db);
}

}  // namespace hoopcraft::testing
