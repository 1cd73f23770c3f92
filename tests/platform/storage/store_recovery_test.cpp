/*
 * Puts a bad, locked or hand-edited file where a store expects its own, opens it through
 * PersistentStore or PreferenceStore, and checks what was moved aside, what was logged and what
 * the store then holds. The tests work in the fixture's `dir` and pass its `log`, whose output
 * gathers in `lines`. LinesAt reads everything gathered so far, so `lines` is cleared wherever
 * only later messages should count. A store is closed before its file is edited by hand or
 * reopened, since closing writes what it still holds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/storage/persistent_store.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/store_options.h"
#include "platform/storage/store_test_support.h"

namespace hoopcraft::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::StoreTest;

// Adds makers of bad files and the shared check of a recovery. The makers are static so that the
// captureless lambdas in the case tables can call them.
class StoreRecoveryTest : public StoreTest {
 protected:
  // Creates the database if the path is free, otherwise edits the one there, and runs every
  // statement in `script`. A failed ASSERT returns from this helper only, so the calling test goes
  // on. The script's result is checked with EXPECT so that the handle is still closed after a
  // failure.
  static void MakeSqlite(const fs::path& path, const std::string& script) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  // The seed is fixed, so the same size gives the same bytes and a test can call this again for
  // the expected contents instead of keeping a copy. A longer result begins with the shorter one:
  // Garbage(1001) is Garbage(1000) plus one byte. The first byte is 0xD3, so the result can't pass
  // for an SQLite file, which begins with "SQLite format 3".
  static std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
      // Unsigned arithmetic wraps at 2^32, which the generator relies on; a signed state would
      // overflow.
      state = state * 1103515245u + 12345u;
      // Takes the top byte because the low bits of such a generator repeat after very few steps.
      byte = static_cast<char>(state >> 24);
    }
    return bytes;
  }

  // The bad file at `file` holding `bytes` was moved aside intact, one warning says why and
  // names both paths, and the fresh store in its place keeps what is saved to it.
  void ExpectSetAsideAndFresh(const fs::path& file, const std::string& bytes,
                              const std::string& reason) {
    // Expects `lines` to hold no warning yet: ElementsAre with a single matcher below fails on a
    // second one, including one left over from an earlier opening.
    auto store = PersistentStore::Open(file, log);
    ASSERT_TRUE(store->SetAsidePath());
    fs::path aside = *store->SetAsidePath();
    EXPECT_EQ(aside.parent_path(), file.parent_path());
    EXPECT_THAT(aside.filename().string(), HasSubstr(file.filename().string() + ".corrupt-"));
    EXPECT_TRUE(HoldsBytes(aside, bytes));
    EXPECT_THAT(
        LinesAt(LogLevel::Warning),
        ElementsAre(AllOf(HasSubstr(file.string()), HasSubstr(aside.string()), HasSubstr(reason))));
    EXPECT_THAT(LinesAt(LogLevel::Error), IsEmpty());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("CoinCount"));
    store->SaveInt("CoinCount", 17);

    lines.clear();
    // Needed before the next line: the assignment would run Open first and close the old store
    // only afterwards, so two stores would have the file open at once.
    store.reset();  // closing it writes what it still holds
    store = PersistentStore::Open(file, log);
    // The replacement must itself pass as a good store; otherwise each start would set the
    // player's progress aside again.
    EXPECT_FALSE(store->SetAsidePath());
    EXPECT_EQ(store->LoadInt("CoinCount", 0), 17);
    EXPECT_THAT(Complaints(), IsEmpty());
  }
};

// Script that marks a database as the store's own with the given layout version. SQLite keeps the
// application id as a signed 32-bit number, hence the cast: an id above 0x7fffffff has to be
// written as a negative number.
std::string OurMarks(int version) {
  return fmt::format("PRAGMA application_id={}; PRAGMA user_version={};",
                     static_cast<int32_t>(kStoreApplicationId), version);
}

TEST_F(StoreRecoveryTest, AnUnusableFileIsSetAsideWithItsBytesAndAFreshStoreStarts) {
  // `make` writes the bad file at the path it is given; `reason` is a piece of the warning
  // expected for it.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"garbage", [](const fs::path& p) { WriteFile(p, Garbage(3000)); },
       "is not an SQLite database"},
      {"short text", [](const fs::path& p) { WriteFile(p, "coins=12\n"); },
       "is not an SQLite database"},
      {"zero length", [](const fs::path& p) { WriteFile(p, ""); }, "is empty (0 bytes)"},
      {"foreign sqlite",
       [](const fs::path& p) {
         // No application_id is set here, so SQLite's default of 0 stands and the warning shows
         // 0x00000000. The next case sets 42, which is 0x2a.
         MakeSqlite(p, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 3);");
       },
       "another application (application id 0x00000000"},
      {"other application id",
       [](const fs::path& p) { MakeSqlite(p, "PRAGMA application_id=42; CREATE TABLE t(x);"); },
       "another application (application id 0x0000002a"},
      {"newer table layout",
       [](const fs::path& p) {
         // The right application id with another version gets the file past the ownership check,
         // so that the layout version is what rejects it. The case after it passes both marks with
         // version 1 and fails on the missing table.
         MakeSqlite(p, OurMarks(7) + "CREATE TABLE entries(key, type, value);");
       },
       "table layout version 7"},
      {"no entries table",
       [](const fs::path& p) { MakeSqlite(p, OurMarks(1) + "CREATE TABLE other(x);"); },
       "no such table: entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    // A directory for each case keeps one case's store and set-aside file away from the next, as
    // all of them use the name save.db.
    fs::path caseDir = dir / c.name;
    fs::create_directory(caseDir);
    c.make(caseDir / "save.db");
    // ReadFile runs while the arguments are evaluated, before the helper opens the store, so it
    // captures the bad bytes before they are moved.
    ExpectSetAsideAndFresh(caseDir / "save.db", ReadFile(caseDir / "save.db"), c.reason);
  }
}

TEST_F(StoreRecoveryTest, AStoreWithDamagedPagesIsSetAside) {
  {
    auto store = PersistentStore::Open(dir / "save.db", log);
    // 300 values of 200 characters are 60,000 bytes of text alone, well over the 20,480 that the
    // damage below needs.
    for (int i = 0; i < 300; ++i) store->SaveString(fmt::format("key{}", i), std::string(200, 'v'));
  }
  std::string bytes = ReadFile(dir / "save.db");
  // Stops the test if the file is too short, since the fill would then run past the end of the
  // string.
  ASSERT_GT(bytes.size(), 5u * 4096);
  // Overwrites bytes 12288 to 20479 and leaves the start of the file alone. The header and its
  // marks still look right, so the damage has to be found further in.
  std::fill(bytes.begin() + 3 * 4096, bytes.begin() + 5 * 4096, '\xA5');
  WriteFile(dir / "save.db", bytes);
  ExpectSetAsideAndFresh(dir / "save.db", bytes, "is damaged");
}

TEST_F(StoreRecoveryTest, ADirectoryInPlaceOfTheFileIsSetAside) {
  fs::create_directory(dir / "save.db");
  // A file inside shows that the directory was moved whole, not emptied or replaced.
  WriteFile(dir / "save.db" / "inside", "kept");
  auto store = PersistentStore::Open(dir / "save.db", log);
  ASSERT_TRUE(store->SetAsidePath());
  EXPECT_EQ(ReadFile(*store->SetAsidePath() / "inside"), "kept");
  EXPECT_THAT(LinesAt(LogLevel::Warning), ElementsAre(HasSubstr("is not a regular file")));
  store->SaveBool("VibrationEnabled", false);
  // The default is the opposite of the saved value, so false can only come from the save.
  EXPECT_FALSE(store->LoadBool("VibrationEnabled", true));
}

// SQLite finds these two files by adding -wal and -shm to the database's name. They must take the
// set-aside name with the same endings to stay matched with their database, and must not remain
// beside the fresh one.
TEST_F(StoreRecoveryTest, TheLogAndSharedMemoryFilesGoAsideWithTheirDatabase) {
  WriteFile(dir / "save.db", Garbage(4096));
  WriteFile(dir / "save.db-wal", "old log");
  WriteFile(dir / "save.db-shm", "old index");
  auto store = PersistentStore::Open(dir / "save.db", log);
  ASSERT_TRUE(store->SetAsidePath());
  fs::path aside = *store->SetAsidePath();
  EXPECT_EQ(ReadFile(aside.string() + "-wal"), "old log");
  EXPECT_EQ(ReadFile(aside.string() + "-shm"), "old index");
  store->SaveInt("CoinCount", 4);
  EXPECT_EQ(store->LoadInt("CoinCount", 0), 4);
}

TEST_F(StoreRecoveryTest, ASecondBadFileNeverOverwritesTheFirstOneSetAside) {
  std::vector<fs::path> asides;
  // The store is destroyed at the end of each round, so the next bad file is written over a closed
  // store. The sizes 1000, 1001 and 1002 tell the three files apart.
  for (int round = 0; round < 3; ++round) {
    std::string bytes = Garbage(1000 + static_cast<size_t>(round));
    WriteFile(dir / "save.db", bytes);
    auto store = PersistentStore::Open(dir / "save.db", log);
    ASSERT_TRUE(store->SetAsidePath());
    asides.push_back(*store->SetAsidePath());
  }
  for (size_t i = 0; i < asides.size(); ++i) {
    // Also covers the first and third paths, which are not compared below: if they were equal, one
    // file would have to hold two different sizes.
    EXPECT_TRUE(HoldsBytes(asides[i], Garbage(1000 + i)));
  }
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_NE(asides[1], asides[2]);
}

// The log of a deleted store still holds committed pages; replayed into the new, empty file
// it would bring back another database's contents.
TEST_F(StoreRecoveryTest, ALogLeftWithoutItsDatabaseIsSetAsideNotReplayed) {
  std::string orphanLog;
  {
    auto store = PersistentStore::Open(dir / "save.db", log);
    store->SaveInt("CoinCount", 99);
    // The save must have reached the log before it is read. It is read while the store is open
    // because SQLite normally folds the log into the database and deletes it when the last
    // connection closes.
    store->WaitForDisk();
    orphanLog = ReadFile(dir / "save.db-wal");
  }
  ASSERT_FALSE(orphanLog.empty());
  fs::remove(dir / "save.db");
  WriteFile(dir / "save.db-wal", orphanLog);

  auto store = PersistentStore::Open(dir / "save.db", log);
  ASSERT_TRUE(store->SetAsidePath());
  // No database was there to move, so the set-aside path serves as a base name and the log is
  // found at that name plus -wal.
  EXPECT_TRUE(HoldsBytes(store->SetAsidePath()->string() + "-wal", orphanLog));
  EXPECT_THAT(LinesAt(LogLevel::Warning),
              ElementsAre(AllOf(HasSubstr("-wal"), HasSubstr(store->SetAsidePath()->string()))));
  EXPECT_FALSE(store->HasKey("CoinCount"));
  EXPECT_TRUE(store->IsPersistent());
}

TEST_F(StoreRecoveryTest, ValuesEditedByHandToTheWrongShapeReadAsTheDefault) {
  {
    auto store = PersistentStore::Open(dir / "save.db", log);
    store->SaveInt("int", 1);
    store->SaveBool("bool", true);
    store->SaveString("string", "s");
  }
  // Each edit breaks one rule: 1099511627776 is 2^40, too big for an int32; 7 is neither 0 nor 1;
  // x'00ff' is a blob, not text. The added row is sound but has another type than the one it is
  // read as.
  MakeSqlite(dir / "save.db",
             "UPDATE entries SET value = 1099511627776 WHERE key = 'int';"
             "UPDATE entries SET value = 7 WHERE key = 'bool';"
             "UPDATE entries SET value = x'00ff' WHERE key = 'string';"
             "INSERT INTO entries VALUES('float', 'float', 1.5);");
  auto store = PersistentStore::Open(dir / "save.db", log);
  // The default -1 differs both from the 1 first saved and from 0, which is what 2^40 cut to 32
  // bits would give. The reads here run in the order in which the warnings are listed below.
  EXPECT_EQ(store->LoadInt("int", -1), -1);
  EXPECT_EQ(store->LoadBool("bool", false), false);
  EXPECT_EQ(store->LoadString("string", "d"), "d");
  EXPECT_EQ(store->LoadInt("float", -1), -1);
  EXPECT_THAT(LinesAt(LogLevel::Warning),
              ElementsAre(HasSubstr("\"int\" holds a damaged int32"),
                          HasSubstr("\"bool\" holds a damaged bool"),
                          HasSubstr("\"string\" holds a damaged string"),
                          HasSubstr("\"float\" was saved as float but is read as int32")));
}

// What a player's save may hold after a hand edit or another program's write. Each value reads
// as the default, and the first save over it keeps the row in set_aside first.
TEST_F(StoreRecoveryTest, AnUnreadableValueIsKeptAsideBeforeTheFirstSaveOverIt) {
  struct Case {
    const char* key;
    const char* storedAs;  // type and value, as SQL
    const char* kept;      // the value kept aside, as SQLite quotes it
    // Must hold before the save and fail after it, so `save` has to write something other than the
    // default, such as 2 where the default is 1.
    std::function<bool(PersistentStore&)> readsAsDefault;
    std::function<void(PersistentStore&)> save;
  };
  const std::vector<Case> cases = {
      {"CurrentZoneLevel", "'string', 'seven'", "'seven'",
       [](auto& s) { return s.LoadInt("CurrentZoneLevel", 1) == 1; },
       [](auto& s) { s.SaveInt("CurrentZoneLevel", 2); }},
      {"CurrentZone", "'int64', 3", "3", [](auto& s) { return s.LoadInt("CurrentZone", 1) == 1; },
       [](auto& s) { s.SaveInt("CurrentZone", 2); }},
      {"CoinCount", "'int32', 4294967296", "4294967296",
       [](auto& s) { return s.LoadInt("CoinCount", 40) == 40; },
       [](auto& s) { s.SaveInt("CoinCount", 41); }},
      {"AllTimeArcadeShootCount", "'int32', 2.5", "2.5",
       [](auto& s) { return s.LoadInt("AllTimeArcadeShootCount", 0) == 0; },
       [](auto& s) { s.SaveInt("AllTimeArcadeShootCount", 9); }},
      {"AllTimeArcadeSuccessShootCount", "'float', 1.5", "1.5",
       [](auto& s) { return s.LoadInt("AllTimeArcadeSuccessShootCount", 0) == 0; },
       [](auto& s) {
         // Takes the batch route instead of a single save. "Other" has no stored row, so the batch
         // must still log one warning, for the unreadable key.
         SaveBatch batch;
         s.Save(batch.SaveInt("AllTimeArcadeSuccessShootCount", 4).SaveInt("Other", 1));
       }},
      {"VibrationEnabled", "'bool', 7", "7",
       [](auto& s) { return s.LoadBool("VibrationEnabled", true); },
       [](auto& s) { s.SaveBool("VibrationEnabled", false); }},
      {"SelectedCourtName", "'string', x'00ff'", "X'00FF'",
       [](auto& s) { return s.LoadString("SelectedCourtName", "default") == "default"; },
       [](auto& s) { s.SaveString("SelectedCourtName", "beach"); }},
  };
  // Opens and closes a store at once so that the entries table exists for the inserts below.
  PersistentStore::Open(dir / "save.db", log).reset();
  std::string edits;
  for (const Case& each : cases)
    edits += fmt::format("INSERT INTO entries VALUES('{}', {});", each.key, each.storedAs);
  MakeSqlite(dir / "save.db", edits);

  auto store = PersistentStore::Open(dir / "save.db", log);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.key);
    lines.clear();
    EXPECT_TRUE(each.readsAsDefault(*store));
    EXPECT_THAT(LinesAt(LogLevel::Warning),
                ElementsAre(AllOf(HasSubstr(fmt::format("\"{}\"", each.key)),
                                  HasSubstr("the default is used"), HasSubstr("kept aside"))));
    lines.clear();
    each.save(*store);
    each.save(*store);  // the value now reads: nothing more goes aside
    // Waits so that anything logged while the saves are written is in `lines` before the count.
    // Two saves must give one warning.
    store->WaitForDisk();
    EXPECT_THAT(
        LinesAt(LogLevel::Warning),
        ElementsAre(AllOf(HasSubstr(fmt::format("\"{}\"", each.key)), HasSubstr("set_aside"))));
    EXPECT_FALSE(each.readsAsDefault(*store)) << "the new value reads back";
  }
  store.reset();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.key);
    sqlite3_stmt* kept = nullptr;
    // quote() turns the kept row back into SQL notation, as in 'string', 'seven', so that the type
    // and the kind of value can be compared as text.
    ASSERT_EQ(sqlite3_prepare_v2(
                  db, "SELECT quote(type) || ', ' || quote(value) FROM set_aside WHERE key = ?1",
                  -1, &kept, nullptr),
              SQLITE_OK);
    // SQLITE_STATIC makes SQLite use the key without copying it; the key is a string literal, so
    // it outlives the statement.
    sqlite3_bind_text(kept, 1, each.key, -1, SQLITE_STATIC);
    std::vector<std::string> rows;
    // Collects every row, so a value kept twice fails the check below. The text is copied because
    // SQLite's pointer lasts only until the next step.
    while (sqlite3_step(kept) == SQLITE_ROW)
      rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(kept, 0)));
    sqlite3_finalize(kept);
    const std::string storedAs = each.storedAs;
    // The type is everything before the first comma: "'int32', 4294967296" gives 'int32', and ",
    // 4294967296" is added from `kept`. The value has its own field because quote() may spell it
    // differently, as with X'00FF'.
    EXPECT_THAT(rows, ElementsAre(storedAs.substr(0, storedAs.find(',')) + ", " + each.kept));
  }
  sqlite3_close(db);
}

// As root, a file's permissions stop nothing: the store is opened by a child that is not.
TEST_F(StoreRecoveryTest, AReadOnlyStoreIsPlayedFromMemoryAndLeftAsItWas) {
  {
    auto store = PersistentStore::Open(dir / "save.db", log);
    store->SaveInt("CurrentZoneLevel", 7);
    store->SaveInt("CoinCount", 12);
  }
  fs::permissions(dir / "save.db",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string bytes = ReadFile(dir / "save.db");

  // The child works on a copy of this process's memory, so a failed EXPECT or a logged line there
  // would not reach the parent. The body therefore returns its findings as text. The store is
  // local to the body, so it closes before the child exits.
  const std::string readOnly = InChildWithoutRoot([this] {
    std::string problems;
    auto store = PersistentStore::Open(dir / "save.db", log);
    if (store->IsPersistent()) problems += "it claims to persist; ";
    if (store->SetAsidePath()) problems += "it set the file aside; ";
    if (store->LoadInt("CurrentZoneLevel", 1) != 7) problems += "the saved level is lost; ";
    store->SaveInt("CoinCount", 13);
    if (store->LoadInt("CoinCount", 0) != 13) problems += "the session's save is not kept; ";
    const std::vector<std::string> warnings = LinesAt(LogLevel::Warning);
    if (warnings.size() != 1 || warnings[0].find("read-only") == std::string::npos ||
        warnings[0].find("progress can't be saved") == std::string::npos)
      problems += "the log does not say so in one warning; ";
    return problems;
  });
  EXPECT_EQ(readOnly, "");
  EXPECT_TRUE(HoldsBytes(dir / "save.db", bytes));
  // The child was allowed to create files in the directory, so their absence is the store's doing.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename());
  EXPECT_THAT(files, ElementsAre("save.db")) << "no log or shared-memory file left behind";

  // Made writable again, the file is the player's store as before.
  fs::permissions(dir / "save.db",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::add);
  const std::string writable = InChildWithoutRoot([this] {
    std::string problems;
    lines.clear();
    auto store = PersistentStore::Open(dir / "save.db", log);
    if (!store->IsPersistent()) problems += "it does not persist; ";
    // 12 is the value from before the read-only session; 13 existed only in that session's memory.
    if (store->LoadInt("CoinCount", 0) != 12) problems += "the session's save reached the file; ";
    store->SaveInt("CoinCount", 14);
    store.reset();  // closing it writes what it still holds
    store = PersistentStore::Open(dir / "save.db", log);
    if (store->LoadInt("CoinCount", 0) != 14) problems += "a save is lost; ";
    if (!Complaints().empty()) problems += "it complains: " + Complaints().front();
    return problems;
  });
  EXPECT_EQ(writable, "");
}

// Repeats the main steps through PreferenceStore: garbage is moved aside intact, one warning names
// both paths, and a value set afterwards survives closing and reopening.
TEST_F(StoreRecoveryTest, ThePreferenceStoreRecoversTheSameWay) {
  WriteFile(dir / "prefs.db", Garbage(512));
  auto prefs = PreferenceStore::Open(dir / "prefs.db", log);
  ASSERT_TRUE(prefs->SetAsidePath());
  EXPECT_TRUE(HoldsBytes(*prefs->SetAsidePath(), Garbage(512)));
  EXPECT_THAT(LinesAt(LogLevel::Warning),
              ElementsAre(AllOf(HasSubstr((dir / "prefs.db").string()),
                                HasSubstr(prefs->SetAsidePath()->string()))));
  prefs->SetInt("CalculatedDailyCoinCount", 5);
  prefs.reset();  // closing it writes what it still holds
  prefs = PreferenceStore::Open(dir / "prefs.db", log);
  EXPECT_EQ(prefs->GetInt("CalculatedDailyCoinCount", 0), 5);
}

}  // namespace
}  // namespace hoopcraft::platform
