/*
 * Tests the saved game's store and the smaller preference store against real SQLite files in a
 * fresh directory per test. To prove that a value persists, a test saves it, destroys the store so
 * that pending writes reach the file, then opens the same path again and loads, because a live
 * store also answers from saves not yet on disk. Fault tests check the captured log lines as well,
 * so the number of warnings and errors is part of the tested behaviour. WaitForDisk comes before
 * checks of effects that appear only with the background write.
 */
#include "platform/storage/persistent_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <limits>

#include "platform/storage/preference_store.h"
#include "platform/storage/store_test_support.h"
#include "support/store_faults.h"

namespace hoopcraft::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::StoreTest;

class PersistentStoreTest : public StoreTest {
 protected:
  std::unique_ptr<PersistentStore> Open() { return PersistentStore::Open(dir / "save.db", log); }
};

TEST_F(PersistentStoreTest, AMissingFileIsAnEmptyStoreThatIsCreated) {
  auto store = Open();
  EXPECT_TRUE(fs::exists(dir / "save.db"));
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_FALSE(store->SetAsidePath());
  EXPECT_FALSE(store->HasKey("CoinCount"));
  // Defaults of 40 and true, rather than 0 and false, show that the caller's default is handed
  // back and not a zero of the type.
  EXPECT_EQ(store->LoadInt("CoinCount", 40), 40);
  EXPECT_EQ(store->LoadInt64("LastDailyGiftTime", 0), 0);
  EXPECT_TRUE(store->LoadBool("AppVolumeEnabled", true));
  EXPECT_EQ(store->LoadString("SelectedCourtName", "default"), "default");
  EXPECT_THAT(Complaints(), IsEmpty());
}

TEST_F(PersistentStoreTest, EveryTypeReadsBackAfterReopening) {
  // Saving and checking are separate functions because they run on different store objects, one
  // before the reopening and one after.
  struct Case {
    const char* key;
    std::function<void(PersistentStore&)> save;
    std::function<void(PersistentStore&)> expectLoaded;
  };
  // The explicit length of 30 keeps the text after the embedded nul; built from the bare literal,
  // the string would stop at 22 characters.
  const std::string awkward("quote ' and \" and nul \0 inside", 30);
  // Each load's default differs from the saved value, so a lost entry cannot pass for a stored
  // one: false is read with a default of true, the empty string with "default". 1 << 40 cut to 32
  // bits would come back as 0.
  const std::vector<Case> cases = {
      {"int", [](auto& s) { s.SaveInt("int", -7); },
       [](auto& s) { EXPECT_EQ(s.LoadInt("int", 0), -7); }},
      {"intMax", [](auto& s) { s.SaveInt("intMax", std::numeric_limits<int32_t>::max()); },
       [](auto& s) { EXPECT_EQ(s.LoadInt("intMax", 0), std::numeric_limits<int32_t>::max()); }},
      {"intMin", [](auto& s) { s.SaveInt("intMin", std::numeric_limits<int32_t>::min()); },
       [](auto& s) { EXPECT_EQ(s.LoadInt("intMin", 0), std::numeric_limits<int32_t>::min()); }},
      {"int64", [](auto& s) { s.SaveInt64("int64", int64_t{1} << 40); },
       [](auto& s) { EXPECT_EQ(s.LoadInt64("int64", 0), int64_t{1} << 40); }},
      {"int64Min", [](auto& s) { s.SaveInt64("int64Min", std::numeric_limits<int64_t>::min()); },
       [](auto& s) { EXPECT_EQ(s.LoadInt64("int64Min", 0), std::numeric_limits<int64_t>::min()); }},
      {"false", [](auto& s) { s.SaveBool("false", false); },
       [](auto& s) { EXPECT_FALSE(s.LoadBool("false", true)); }},
      {"true", [](auto& s) { s.SaveBool("true", true); },
       [](auto& s) { EXPECT_TRUE(s.LoadBool("true", false)); }},
      {"string", [](auto& s) { s.SaveString("string", "night court"); },
       [](auto& s) { EXPECT_EQ(s.LoadString("string", "default"), "night court"); }},
      {"empty", [](auto& s) { s.SaveString("empty", ""); },
       [](auto& s) { EXPECT_EQ(s.LoadString("empty", "default"), ""); }},
      {"awkward", [&](auto& s) { s.SaveString("awkward", awkward); },
       [&](auto& s) { EXPECT_EQ(s.LoadString("awkward", ""), awkward); }},
  };
  {
    // The end of this block destroys the store, which writes what it still holds before the file
    // is opened again.
    auto store = Open();
    for (const Case& c : cases) c.save(*store);
  }
  auto store = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store->HasKey(c.key));
    c.expectLoaded(*store);
  }
  EXPECT_THAT(Complaints(), IsEmpty());
}

TEST_F(PersistentStoreTest, ALaterSaveReplacesTheValueEvenWithAnotherType) {
  {
    auto store = Open();
    store->SaveInt("CoinCount", 10);
    store->SaveInt("CoinCount", 12);
    store->SaveString("Mixed", "text");
    store->SaveInt64("Mixed", 99);
  }
  auto store = Open();
  EXPECT_EQ(store->LoadInt("CoinCount", 0), 12);
  EXPECT_EQ(store->LoadInt64("Mixed", 0), 99);
}

TEST_F(PersistentStoreTest, TypeOfNamesTheTypeOfTheLastSaveWithoutAWarning) {
  auto store = Open();
  store->SaveInt("int", 1);
  store->SaveInt64("int64", 1);
  store->SaveBool("bool", true);
  store->SaveString("string", "1");
  store->SaveString("changed", "text");
  store->SaveBool("changed", false);
  EXPECT_EQ(store->TypeOf("int"), StoreValueType::Int32);
  EXPECT_EQ(store->TypeOf("int64"), StoreValueType::Int64);
  EXPECT_EQ(store->TypeOf("bool"), StoreValueType::Bool);
  EXPECT_EQ(store->TypeOf("string"), StoreValueType::String);
  EXPECT_EQ(store->TypeOf("changed"), StoreValueType::Bool);
  EXPECT_EQ(store->TypeOf("missing"), std::nullopt);
  // The queued saves must finish first, so that whatever they log has been captured before the
  // check.
  store->WaitForDisk();
  // The string that the bool replaced could not be read as a bool: it went aside first.
  EXPECT_THAT(Complaints(), ElementsAre(AllOf(HasSubstr("\"changed\""), HasSubstr("set_aside"))));
}

TEST_F(PersistentStoreTest, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
  // Pasted into a quoted SQL literal, this key would close the literal after x and run the rest as
  // a statement of its own.
  const std::string key = "x'); DROP TABLE entries; --";
  auto store = Open();
  // This plain entry reveals whether either statement ran: a dropped or emptied table would lose
  // the 3.
  store->SaveInt("CoinCount", 3);
  store->SaveString(key, "'; DELETE FROM entries; --");
  // The explicit reset matters: with the assignment alone, the new store would be opened before
  // the old one was destroyed.
  store.reset();  // closing it writes what it still holds
  store = Open();
  EXPECT_EQ(store->LoadString(key, ""), "'; DELETE FROM entries; --");
  EXPECT_EQ(store->LoadInt("CoinCount", 0), 3);
  // A key cut off at its quote would have been filed as x.
  EXPECT_FALSE(store->HasKey("x"));
}

// Each type saved, then read as each other type: the default comes back, one warning names
// the key with both types, and the saved value is untouched.
TEST_F(PersistentStoreTest, AValueReadAsAnotherTypeGivesTheDefaultAndOneWarning) {
  auto store = Open();
  store->SaveInt("int", 5);
  store->SaveInt64("int64", 6);
  store->SaveBool("bool", true);
  store->SaveString("string", "seven");
  struct Read {
    const char* name;
    std::function<bool(PersistentStore&, const char*)> givesDefault;
  };
  // The defaults are values that a silent conversion would not give: no saved number is -1, and 5
  // or 6 turned into a bool would be true, not false.
  const std::vector<Read> reads = {
      {"int32", [](auto& s, const char* k) { return s.LoadInt(k, -1) == -1; }},
      {"int64", [](auto& s, const char* k) { return s.LoadInt64(k, -1) == -1; }},
      {"bool", [](auto& s, const char* k) { return s.LoadBool(k, false) == false; }},
      {"string", [](auto& s, const char* k) { return s.LoadString(k, "dflt") == "dflt"; }},
  };
  const std::vector<std::pair<const char*, const char*>> saved = {
      {"int", "int32"}, {"int64", "int64"}, {"bool", "bool"}, {"string", "string"}};
  for (const auto& [key, storedType] : saved) {
    for (const Read& read : reads) {
      // The string_view makes this compare text; two plain char pointers would compare addresses.
      // Three mismatched reads remain for each of the four keys, twelve in all.
      if (std::string_view(read.name) == storedType) continue;
      SCOPED_TRACE(fmt::format("{} read as {}", key, read.name));
      // Emptying the captured lines makes the check below count the warnings of this read alone.
      lines.clear();
      EXPECT_TRUE(read.givesDefault(*store, key));
      EXPECT_THAT(LinesAt(LogLevel::Warning),
                  ElementsAre(AllOf(HasSubstr(fmt::format("\"{}\"", key)),
                                    HasSubstr(fmt::format("saved as {}", storedType)),
                                    HasSubstr(fmt::format("read as {}", read.name)))));
    }
  }
  EXPECT_EQ(store->LoadInt("int", 0), 5);
  EXPECT_EQ(store->LoadInt64("int64", 0), 6);
  EXPECT_TRUE(store->LoadBool("bool", false));
  EXPECT_EQ(store->LoadString("string", ""), "seven");
}

TEST_F(PersistentStoreTest, ABatchIsOneSaveThatLandsWholeOrNotAtAll) {
  {
    auto store = Open();
    SaveBatch batch;
    batch.SaveInt("CurrentZone", 2)
        .SaveInt64("LastDailyGiftTime", int64_t{1} << 33)
        .SaveBool("VibrationEnabled", false)
        .SaveString("SelectedCourtName", "beach")
        .SaveInt("CurrentZone", 3);  // the later value of a key wins
    store->Save(batch);
  }
  auto store = Open();
  EXPECT_EQ(store->LoadInt("CurrentZone", 0), 3);
  EXPECT_EQ(store->LoadInt64("LastDailyGiftTime", 0), int64_t{1} << 33);
  EXPECT_FALSE(store->LoadBool("VibrationEnabled", true));
  EXPECT_EQ(store->LoadString("SelectedCourtName", ""), "beach");
  EXPECT_THAT(Complaints(), IsEmpty());

  // The third value fails, as a disk failing part-way would make it: the first two, already
  // written in the transaction, are undone with it.
  testing::BreakSavesOf(dir / "save.db", "SelectedCourtName");
  // The failing key has two values before it and one after. The first two must fall back from 4
  // and true to 3 and false, and CoinCount, not stored before, must stay absent.
  SaveBatch failing;
  failing.SaveInt("CurrentZone", 4)
      .SaveBool("VibrationEnabled", true)
      .SaveString("SelectedCourtName", "night")
      .SaveInt("CoinCount", 50);
  store->Save(failing);
  // Perhaps written in the same transaction as the failing batch: it lands all the same.
  store->SaveInt("SavedRightAfter", 1);
  // The failure appears when the batch is written, not when Save is called, so the log is read
  // only after the wait.
  store->WaitForDisk();
  EXPECT_THAT(LinesAt(LogLevel::Error),
              ElementsAre(AllOf(HasSubstr("\"SelectedCourtName\""), HasSubstr("disk I/O fault"),
                                HasSubstr("none of the 4 values"))));
  // Reopening discards what the live store held in memory, so the checks below see only what was
  // committed.
  store.reset();  // closing it writes what it still holds
  store = Open();
  EXPECT_EQ(store->LoadInt("CurrentZone", 0), 3);
  EXPECT_FALSE(store->LoadBool("VibrationEnabled", true));
  EXPECT_EQ(store->LoadString("SelectedCourtName", ""), "beach");
  EXPECT_FALSE(store->HasKey("CoinCount"));
  EXPECT_EQ(store->LoadInt("SavedRightAfter", 0), 1);
}

// A save returns before the disk has it: the store's own thread writes it, in the order the
// saves came, and says when it is done.
TEST_F(PersistentStoreTest, SavesAreWrittenInOrderByTheStoresOwnThread) {
  auto store = Open();
  // Fifty saves of one key make the order visible: if the last save were not written last, the
  // file would end up with a number other than 50.
  for (int32_t coins = 1; coins <= 50; ++coins) store->SaveInt("CoinCount", coins);
  store->SaveString("SelectedCourtName", "beach");
  EXPECT_EQ(store->LoadInt("CoinCount", 0), 50) << "loads see a save at once";
  store->WaitForDisk();
  EXPECT_FALSE(store->Saving());

  // Another connection to the file sees what was written, as the next game will.
  sqlite3* db = nullptr;
  // A separate read-only connection goes round the store, so the answer cannot come from values
  // held in its memory.
  ASSERT_EQ(sqlite3_open_v2((dir / "save.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'CoinCount'", -1, &select,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(select, 0), 50);
  // The statement has to be finalized first, since sqlite3_close refuses with SQLITE_BUSY while
  // one is still open.
  sqlite3_finalize(select);
  sqlite3_close(db);
  EXPECT_THAT(Complaints(), IsEmpty());
}

// Where saves must be handed on once they are in the file (the browser's storage), the hook
// runs after each save's transaction, when another reader already finds the value there.
TEST_F(PersistentStoreTest, TheWrittenHookRunsOncePerSaveWithTheSaveAlreadyInTheFile) {
  // Declared before the store and so destroyed after it, because the hook appends here by
  // reference.
  std::vector<int> seen;
  // With Full the caller writes the save itself, so the hook has run by the time a save returns
  // and the list can be checked without WaitForDisk.
  StoreOptions options{StoreSync::Full};
  options.written = [this, &seen] {
    sqlite3* db = nullptr;
    // ASSERT returns from the lambda only, not from the test, so a failure here also leaves the
    // list one entry short.
    ASSERT_EQ(sqlite3_open_v2((dir / "save.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'CoinCount'", -1,
                                 &select, nullptr),
              SQLITE_OK);
    // -1 stands for a missing row. Had the hook run before the commit, the first call would record
    // -1 and the second 10 instead of 20.
    seen.push_back(sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1);
    sqlite3_finalize(select);
    sqlite3_close(db);
  };
  auto store = PersistentStore::Open(dir / "save.db", log, options);
  EXPECT_THAT(seen, IsEmpty()) << "opening saves nothing";
  store->SaveInt("CoinCount", 10);
  // The batch holds two values but must add a single entry, 20, to the list.
  store->Save(SaveBatch().SaveInt("CoinCount", 20).SaveBool("VibrationEnabled", false));
  store->SaveInt("CoinCount", 30);
  EXPECT_THAT(seen, ElementsAre(10, 20, 30));
  EXPECT_THAT(Complaints(), IsEmpty());
}

TEST_F(PersistentStoreTest, AStoreThatCannotBeCreatedRunsInMemoryAndSaysSavesWillNotPersist) {
  // A plain file where a directory is needed makes the open fail even for root, which removing
  // permissions would not.
  WriteFile(dir / "not-a-directory", "x");
  auto store = PersistentStore::Open(dir / "not-a-directory" / "save.db", log);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_THAT(LinesAt(LogLevel::Error),
              ElementsAre(AllOf(HasSubstr((dir / "not-a-directory" / "save.db").string()),
                                HasSubstr("will not persist"))));
  store->SaveInt("CoinCount", 8);
  store->SaveString("SelectedCourtName", "beach");
  EXPECT_EQ(store->LoadInt("CoinCount", 0), 8);
  EXPECT_EQ(store->LoadString("SelectedCourtName", ""), "beach");
  EXPECT_TRUE(store->HasKey("CoinCount"));
}

TEST_F(PersistentStoreTest, AMissingDataDirectoryIsCreated) {
  // Neither data nor hoopcraft exists yet, so both levels have to be made, not just the last one.
  auto store = PersistentStore::Open(dir / "data" / "hoopcraft" / "save.db", log);
  EXPECT_TRUE(store->IsPersistent());
  store->SaveInt("CurrentZone", 2);
  store.reset();  // closing it writes what it still holds
  store = PersistentStore::Open(dir / "data" / "hoopcraft" / "save.db", log);
  EXPECT_EQ(store->LoadInt("CurrentZone", 1), 2);
}

class PreferenceStoreTest : public StoreTest {
 protected:
  std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open(dir / "prefs.db", log); }
};

TEST_F(PreferenceStoreTest, SetGetAndDeleteSurviveReopening) {
  {
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("CalculatedDailyCoinCount", 0), 0);
    prefs->SetInt("CalculatedDailyCoinCount", 25);
    // This second key is never deleted, so its -4 at the end shows that DeleteKey removes its own
    // key and no other.
    prefs->SetInt("Other", -4);
  }
  {
    auto prefs = Open();
    EXPECT_TRUE(prefs->HasKey("CalculatedDailyCoinCount"));
    EXPECT_EQ(prefs->GetInt("CalculatedDailyCoinCount", 0), 25);
    prefs->DeleteKey("CalculatedDailyCoinCount");
    // Deleting a key that was never set must pass silently; the check for complaints at the end
    // covers it.
    prefs->DeleteKey("NeverSet");
    EXPECT_FALSE(prefs->HasKey("CalculatedDailyCoinCount"));
  }
  auto prefs = Open();
  EXPECT_FALSE(prefs->HasKey("CalculatedDailyCoinCount"));
  EXPECT_EQ(prefs->GetInt("CalculatedDailyCoinCount", 0), 0);
  EXPECT_EQ(prefs->GetInt("Other", 0), -4);
  EXPECT_THAT(Complaints(), IsEmpty());
}

TEST_F(PreferenceStoreTest, IsAFileOfItsOwnBesideTheSave) {
  auto prefs = Open();
  auto save = PersistentStore::Open(dir / "save.db", log);
  prefs->SetInt("CalculatedDailyCoinCount", 30);
  save->SaveInt("CoinCount", 1);
  // The store is closed before its file is removed, so the next Open finds nothing at the path and
  // starts an empty save.
  save.reset();
  fs::remove(dir / "save.db");
  save = PersistentStore::Open(dir / "save.db", log);
  EXPECT_FALSE(save->HasKey("CoinCount"));
  EXPECT_EQ(prefs->GetInt("CalculatedDailyCoinCount", 0), 30);
}

}  // namespace
}  // namespace hoopcraft::platform
