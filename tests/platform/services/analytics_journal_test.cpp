/*
 * Checks that analytics events are kept as JSON lines in a file, outlive restarts and half-written
 * lines, and are uploaded in batches that are retried on failure. A Launch plays one run of the
 * game; closing its scope and building another on the same directory plays a restart. For uploads,
 * the journal gets the address of a local Collector that notes or refuses what is posted to it.
 * Uploads run in the background, so tests poll with a deadline instead of expecting results at
 * once.
 */
#include "platform/services/analytics_journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/preference_store.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace hoopcraft::platform {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::SizeIs;

// Every line that is not blank has to parse, as json::parse throws otherwise. The test with a cut
// line therefore reads its file by hand.
std::vector<json> LinesOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(json::parse(line));
  }
  return lines;
}

// One launch of the game: an engine with its preference store and the journal, in a data
// directory that outlives it.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& dataDir, std::optional<std::string> uploadUrl = {},
                  AnalyticsUploader::Options upload = {}) {
    engine.Log().SetStderrEnabled(false);
    // A fixed time, so that the "time" field can be compared exactly.
    engine.LocalClock().Set(1'700'000'000);
    engine.SetService(PreferenceStore::Open(dataDir / "prefs.db", engine.Log()));
    // The engine takes over the journal and returns a reference, so the pointer kept here is
    // borrowed and valid only as long as the engine.
    journal = &engine.SetService(std::make_unique<AnalyticsJournal>(
        engine, AnalyticsJournal::Options{dataDir, std::move(uploadUrl), upload}));
  }

  void Write(int number) { journal->Write({{"event", "test"}, {"number", number}}); }

  Engine engine;
  AnalyticsJournal* journal = nullptr;
};

TEST(AnalyticsJournalTest, EachEventIsALineWithTheTimeAndAnInstallIdMadeOnceForGood) {
  testing::TempDir dir;
  {
    Launch first(dir.Path());
    first.Write(1);
    first.Write(2);
    // The journal adds the time to what Write() passed in, while the install id appears only in
    // the file.
    const auto recorded = first.engine.Events().OfKind("analytics");
    ASSERT_THAT(recorded, SizeIs(2));
    EXPECT_EQ(*recorded[0]->fields,
              json({{"event", "test"}, {"number", 1}, {"time", 1'700'000'000}}))
        << "recorded without the install id";
  }
  Launch second(dir.Path());
  second.Write(3);
  // Read while the second launch is still running, so a line must be in the file by the time
  // Write() returns.
  const std::vector<json> lines = LinesOf(dir.Path() / "analytics.jsonl");
  ASSERT_THAT(lines, SizeIs(3));
  const std::string id = lines[0]["install"];
  EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{32}"));
  EXPECT_EQ(lines[2]["install"], id) << "the same install after a restart";
  EXPECT_EQ(lines[2]["number"], 3);
  EXPECT_EQ(lines[2]["time"], 1'700'000'000);
}

TEST(AnalyticsJournalTest, TurnedOffNothingIsWrittenUntilItIsOnAgainEvenAfterARestart) {
  testing::TempDir dir;
  {
    Launch first(dir.Path());
    first.journal->SetEnabled(false);
    first.Write(1);
  }
  {
    Launch second(dir.Path());
    EXPECT_FALSE(second.journal->IsEnabled()) << "the preference is kept";
    second.Write(2);
    EXPECT_TRUE(second.engine.Events().OfKind("analytics").empty());
    // While the journal is off, not even an empty file may appear.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics.jsonl"));
    second.journal->SetEnabled(true);
    second.Write(3);
  }
  const std::vector<json> lines = LinesOf(dir.Path() / "analytics.jsonl");
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_EQ(lines[0]["number"], 3);
}

TEST(AnalyticsJournalTest, ALineCutShortByACrashDoesNotSwallowTheNextOne) {
  testing::TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // launch opens the file. It ends in the middle of a line, with no newline.
  std::ofstream(dir.Path() / "analytics.jsonl") << "{\"event\":\"test\",\"number\":1}\n{\"eve";
  Launch launch(dir.Path());
  launch.Write(2);
  std::ifstream in(dir.Path() / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The whole line, the fragment and the new event. Without a newline put in after the fragment,
  // the new event would be glued to it and there would be only two lines.
  ASSERT_THAT(lines, SizeIs(3));
  EXPECT_EQ(lines[1], "{\"eve");
  EXPECT_EQ(json::parse(lines[2])["number"], 2);
}

// A collector that acknowledges batches, or fails them while told to.
class Collector {
 public:
  Collector() {
    server.Server().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(_lock);
      ++requests;
      // A refused request is counted, but its lines are not noted, so Numbers() holds only what
      // was acknowledged.
      if (failing) {
        res.status = 503;
        return;
      }
      std::istringstream body(req.body);
      std::vector<int> batch;
      for (std::string line; std::getline(body, line);) {
        batch.push_back(json::parse(line)["number"]);
      }
      batches.push_back(batch);
      contentType = req.get_header_value("Content-Type");
      res.status = 204;
    });
    // Started once the handler is in place, so no request can arrive without one.
    server.Start();
  }

  // Waits until `count` numbers have been received; false after five seconds.
  bool WaitForNumbers(size_t count) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < give_up) {
      // Numbers() takes the lock only for the moment of copying, which lets the handler in between
      // polls.
      if (Numbers().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::vector<int> Numbers() {
    std::lock_guard lock(_lock);
    std::vector<int> all;
    // Joins the batches in order of arrival, so tests can check the order as well as the content.
    for (const auto& batch : batches) all.insert(all.end(), batch.begin(), batch.end());
    return all;
  }
  void SetFailing(bool fail) {
    std::lock_guard lock(_lock);
    failing = fail;
  }
  int Requests() {
    std::lock_guard lock(_lock);
    return requests;
  }

  testing::LoopbackServer server;
  std::vector<std::vector<int>> batches;
  std::string contentType;
  bool failing = false;
  int requests = 0;

 private:
  std::mutex _lock;
};

// Delays of 10 to 40 milliseconds let several retries fit into a short test.
AnalyticsUploader::Options QuickRetries(size_t batchLines) {
  AnalyticsUploader::Options options;
  options.batchLines = batchLines;
  options.firstRetry = std::chrono::milliseconds(10);
  options.longestRetry = std::chrono::milliseconds(40);
  return options;
}

TEST(AnalyticsUploaderTest, LinesGoUpInBatchesAndTheAcknowledgedPartIsNotSentAgain) {
  testing::TempDir dir;
  Collector collector;
  {
    Launch launch(dir.Path(), collector.server.Url("/events"), QuickRetries(2));
    for (int i = 1; i <= 5; ++i) launch.Write(i);
    ASSERT_TRUE(collector.WaitForNumbers(5));
    EXPECT_THAT(collector.Numbers(), ElementsAre(1, 2, 3, 4, 5));
    // Five lines with at most two in a batch take at least three requests.
    for (const auto& batch : collector.batches) EXPECT_LE(batch.size(), 2u);
    EXPECT_EQ(collector.contentType, "application/x-ndjson");
  }
  // How far the upload got must have been kept in the directory; otherwise this launch would send
  // 1 to 5 again before 6.
  Launch again(dir.Path(), collector.server.Url("/events"), QuickRetries(2));
  again.Write(6);
  ASSERT_TRUE(collector.WaitForNumbers(6));
  EXPECT_THAT(collector.Numbers(), ElementsAre(1, 2, 3, 4, 5, 6)) << "nothing twice";
}

TEST(AnalyticsUploaderTest, ALineCutShortByACrashIsLeftOutOfTheUpload) {
  testing::TempDir dir;
  std::ofstream(dir.Path() / "analytics.jsonl") << "{\"event\":\"test\",\"number\":1}\n{\"eve";
  Collector collector;
  // Both whole lines would fit into one batch of 100, so only the fragment between them could hold
  // up the upload.
  Launch launch(dir.Path(), collector.server.Url("/events"), QuickRetries(100));
  launch.Write(2);
  ASSERT_TRUE(collector.WaitForNumbers(2));
  EXPECT_THAT(collector.Numbers(), ElementsAre(1, 2));
}

TEST(AnalyticsUploaderTest, FailedBatchesAreTriedAgainAndNothingIsLostAcrossARestart) {
  testing::TempDir dir;
  Collector collector;
  collector.SetFailing(true);
  {
    Launch launch(dir.Path(), collector.server.Url("/events"), QuickRetries(100));
    launch.Write(1);
    launch.Write(2);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (collector.Requests() < 3 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(collector.Requests(), 3) << "tried again after each failure";
    const AnalyticsUploader::Status status = launch.journal->Uploader()->GetStatus();
    EXPECT_EQ(status.acknowledged, 0u);
    // Three requests prove only two finished failures, because the third may still be under way
    // when the status is read. That is why the bound is 2 and not 3.
    EXPECT_GE(status.failuresInARow, 2u);
    EXPECT_EQ(status.lastProblem, "HTTP 503");
  }
  // Changed only after the first launch has ended, so the events can have been delivered by the
  // second one alone.
  collector.SetFailing(false);
  Launch again(dir.Path(), collector.server.Url("/events"), QuickRetries(100));
  ASSERT_TRUE(collector.WaitForNumbers(2));
  EXPECT_THAT(collector.Numbers(), ElementsAre(1, 2)) << "sent by the next launch";
}

TEST(AnalyticsUploaderTest, TurnedOffNothingIsSentAndTurnedOnAgainTheBacklogGoesUp) {
  testing::TempDir dir;
  Collector collector;
  Launch launch(dir.Path(), collector.server.Url("/events"), QuickRetries(100));
  launch.Write(1);
  ASSERT_TRUE(collector.WaitForNumbers(1));
  launch.journal->SetEnabled(false);
  launch.Write(2);
  // There is no event to wait for when nothing should happen, so the uploader gets 50 milliseconds
  // in which a wrong request would show. The one request counted is that of the first event.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(collector.Requests(), 1);
  launch.journal->SetEnabled(true);
  launch.Write(3);
  ASSERT_TRUE(collector.WaitForNumbers(2));
  EXPECT_THAT(collector.Numbers(), ElementsAre(1, 3)) << "what was off was never written";
}

}  // namespace
}  // namespace hoopcraft::platform
