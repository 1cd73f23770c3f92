/*
 * Fetches a configuration document from a loopback server and checks which values the game ends up
 * with. A fetch goes out while frames run on; its answer is delivered inside a frame as Remote,
 * or, when it fails, as Cached if an earlier run kept a document and as Default if none did. The
 * preference file in the test's directory carries that document from one ConfigRun to the next.
 * Other tests cover a missing address, a slow server, shared fetches and leaving in the middle of
 * one.
 */
#include "platform/services/remote_config_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/runner.h"
#include "platform/storage/preference_store.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The documents and failures a configuration server can answer with.
void AddRoutes(httplib::Server& server) {
  // Holds one number and one text, so that reading a value of the wrong type can be tried as well.
  server.Get("/good", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"SHOW_AD_PER_X_GAME": 3, "NAME": "spring"})", "application/json");
  });
  server.Get("/other", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"SHOW_AD_PER_X_GAME": 5})", "application/json");
  });
  // The body is a valid document on purpose: a service that read it in spite of the 500 would show
  // the value 9.
  server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(R"({"SHOW_AD_PER_X_GAME": 9})", "application/json");
  });
  server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>not json</html>", "text/html");
  });
  server.Get("/list", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("[1, 2, 3]", "application/json");
  });
  // Well formed JSON of just over 10 MiB, so it can be refused only for its size, against a limit
  // of 64 KiB.
  server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"pad": ")" + std::string(10 * 1024 * 1024, 'x') + R"("})",
                    "application/json");
  });
  server.Get("/hop",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/good"); });
  // Points to itself, so it goes past any number of redirects allowed.
  server.Get("/loop",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  // A server may send the client on to another scheme, so the check on the address must apply to
  // redirects and not only to the first request.
  server.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1/config.json");
  });
}

// An engine with a preference store in a directory that outlives it, so that a second run
// finds what the first one kept.
class ConfigRun {
 public:
  // An empty url stands for a build without a configuration address. The default limits are the
  // service's own; a test passes others to shorten the timeout.
  ConfigRun(const std::filesystem::path& dir, std::optional<std::string> url,
            HttpLimits limits = {}) {
    engine.Log().SetStderrEnabled(false);
    engine.SetService(PreferenceStore::Open(dir / "prefs.db", engine.Log()));
    service = &engine.SetService(
        std::make_unique<RemoteConfigService>(engine, RemoteConfigService::Options{url, limits}));
    // Notes the thread and the frame state at the moment of the call, as neither can be told
    // afterwards from the response.
    _listener = service->FetchCompleted().Observe([this](const ConfigResponse& response) {
      answers.push_back(response);
      answeredOnThread = std::this_thread::get_id();
      answeredInFrame = engine.InFrame();
    });
  }

  // Fetches, then runs frames until the answer comes (ten seconds of wall time at most).
  ConfigResponse FetchAndWait() {
    // If a fetch is already underway this call joins it, so a test may start one itself and use
    // this only to wait. Earlier answers are not cleared, so it serves for the first answer of a
    // run.
    service->FetchConfigs({}, {});
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answers.empty() && std::chrono::steady_clock::now() < give_up) {
      // Answers are delivered by frames, so without stepping the loop would wait in vain. The
      // short sleep leaves time for the network.
      runner.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answers.size(), 1u);
    // An empty response stands in after a timeout, since back() on an empty list is undefined; the
    // expectation above has already failed by then.
    return answers.empty() ? ConfigResponse{} : answers.back();
  }

  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const auto* event : engine.Events().OfKind("log")) {
      lines.push_back((*event->fields)["line"].get<std::string>());
    }
    return lines;
  }

  Engine engine;
  Runner runner{engine};
  RemoteConfigService* service = nullptr;
  std::vector<ConfigResponse> answers;
  // Until an answer comes this is the id of no thread, so it cannot equal the test's own by
  // accident.
  std::thread::id answeredOnThread;
  bool answeredInFrame = false;

 private:
  // The last member and so the first destroyed: listening ends while the engine and the service
  // still exist.
  Subscription _listener;
};

class RemoteConfigServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The routes are in place before the server starts to take requests.
    AddRoutes(server.Server());
    server.Start();
  }

  testing::TempDir dir;
  testing::LoopbackServer server;
};

TEST_F(RemoteConfigServiceTest, AGoodDocumentIsRemoteAndArrivesOnTheMainLoopInAFrame) {
  ConfigRun run(dir.Path(), server.Url("/good"));
  const ConfigResponse response = run.FetchAndWait();
  EXPECT_EQ(response.origin, ConfigOrigin::Remote);
  EXPECT_EQ(run.answeredOnThread, std::this_thread::get_id());
  EXPECT_TRUE(run.answeredInFrame);
  EXPECT_EQ(run.service->GetInt("SHOW_AD_PER_X_GAME", 0), 3);
  EXPECT_EQ(run.service->GetInt("MISSING", 7), 7);
  // A value of the wrong type gives the caller's default, as a missing one does, but also leaves a
  // log line that names the key and the text found.
  EXPECT_EQ(run.service->GetInt("NAME", 7), 7) << "a text is no whole number";
  EXPECT_THAT(run.LogLines().back(), HasSubstr("\"NAME\" is \"spring\", not a whole number"));
  EXPECT_EQ(run.service->LastOrigin(), ConfigOrigin::Remote);
}

TEST_F(RemoteConfigServiceTest, AnswersThatAreNoDocumentAreRefusedWithOneLineAndFallBack) {
  const struct {
    const char* path;
    const char* problem;
  } cases[] = {
      {"/fail", "HTTP 500"},
      {"/garbage", "refused: it is not JSON"},
      {"/list", "refused: it is a list, not a JSON object"},
      {"/huge", "the answer is larger than 64 KiB"},
      {"/loop", "more than 3 redirects"},
      {"/elsewhere", "a redirect to an address that is not http or https"},
      {"/missing", "HTTP 404"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.path);
    // A new directory for each case: a document kept from elsewhere would turn the expected
    // Default into Cached.
    testing::TempDir fresh;
    ConfigRun run(fresh.Path(), server.Url(each.path));
    const ConfigResponse response = run.FetchAndWait();
    EXPECT_EQ(response.origin, ConfigOrigin::Default) << "nothing was cached before";
    EXPECT_THAT(response.problem, HasSubstr(each.problem));
    // The list must match as a whole, so a second line about the same failure would fail the test.
    EXPECT_THAT(run.LogLines(), ElementsAre("remote config from " + server.Url(each.path) + ": " +
                                            response.problem));
    // The default of -1 comes back even for "/fail", whose body did hold a number under this key.
    EXPECT_EQ(run.service->GetInt("SHOW_AD_PER_X_GAME", -1), -1);
  }
}

TEST_F(RemoteConfigServiceTest, ARedirectWithinTheLimitIsFollowed) {
  ConfigRun run(dir.Path(), server.Url("/hop"));
  EXPECT_EQ(run.FetchAndWait().origin, ConfigOrigin::Remote);
  EXPECT_EQ(run.service->GetInt("SHOW_AD_PER_X_GAME", 0), 3);
}

TEST_F(RemoteConfigServiceTest, AFailedFetchInALaterRunUsesTheDocumentKeptByAnEarlierOne) {
  {
    ConfigRun first(dir.Path(), server.Url("/good"));
    ASSERT_EQ(first.FetchAndWait().origin, ConfigOrigin::Remote);
  }
  // Same directory, new engine: the 3 can only come from the preference file, as this run's own
  // answer carried a 9.
  ConfigRun second(dir.Path(), server.Url("/fail"));
  const ConfigResponse response = second.FetchAndWait();
  EXPECT_EQ(response.origin, ConfigOrigin::Cached);
  EXPECT_EQ(second.service->GetInt("SHOW_AD_PER_X_GAME", 0), 3) << "the cached value, not 9";

  // A later good fetch replaces what is kept.
  {
    ConfigRun third(dir.Path(), server.Url("/other"));
    ASSERT_EQ(third.FetchAndWait().origin, ConfigOrigin::Remote);
  }
  // Now the 5 is expected, not the 3 from the first run: the third run replaced the kept document,
  // and the failure in between did not erase it.
  ConfigRun fourth(dir.Path(), server.Url("/garbage"));
  ASSERT_EQ(fourth.FetchAndWait().origin, ConfigOrigin::Cached);
  EXPECT_EQ(fourth.service->GetInt("SHOW_AD_PER_X_GAME", 0), 5);
}

TEST_F(RemoteConfigServiceTest, WithoutAnAddressTheAnswerIsDefaultAtOnceWithoutTheNetwork) {
  {
    // Leaves a kept document behind, without which the Default below would prove nothing about
    // ignoring it.
    ConfigRun earlier(dir.Path(), server.Url("/good"));
    ASSERT_EQ(earlier.FetchAndWait().origin, ConfigOrigin::Remote);
  }
  ConfigRun run(dir.Path(), std::nullopt);
  run.service->FetchConfigs({}, {});
  // A single frame without any waiting is enough, since no request is made. Having no address is
  // not logged as a problem either.
  run.runner.Step();
  ASSERT_EQ(run.answers.size(), 1u) << "in the first frame";
  EXPECT_EQ(run.answers[0].origin, ConfigOrigin::Default) << "a kept document is no fetch";
  EXPECT_TRUE(run.LogLines().empty());
}

TEST_F(RemoteConfigServiceTest, TheFrameLoopRunsOnWhileTheServerKeepsItsAnswer) {
  server.Server().Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
    server.Hold();
    res.set_content(R"({"SHOW_AD_PER_X_GAME": 4})", "application/json");
  });
  HttpLimits limits;
  // Short enough for the test to sit through the timeout; it appears in the expected message as
  // 0.4 s.
  limits.timeout = std::chrono::milliseconds(400);
  ConfigRun run(dir.Path(), server.Url("/silent"), limits);
  run.service->FetchConfigs({}, {});
  // From here on the request is known to be at the server, so the frames below run during a real
  // wait.
  ASSERT_TRUE(server.WaitUntilHeld(5));
  // The server sits on the request: a fetch on the main loop would stop here for good.
  run.runner.Step(100);
  EXPECT_TRUE(run.service->IsFetching());
  EXPECT_TRUE(run.answers.empty());
  // Joins the fetch started above and stays until it times out. Release comes after it, or the
  // server could still answer with its 4 in time.
  const ConfigResponse response = run.FetchAndWait();
  server.Release();
  EXPECT_EQ(response.origin, ConfigOrigin::Default);
  EXPECT_EQ(response.problem, "no answer within 0.4 s");
}

TEST_F(RemoteConfigServiceTest, TheAttributesGoAlongAsQueryParametersAndAFetchUnderwayIsShared) {
  std::vector<std::string> queries;
  server.Server().Get("/echo", [&queries](const httplib::Request& req, httplib::Response& res) {
    // The server decodes the values, so "7 & up" arrives whole only if its spaces and ampersand
    // were escaped. The prefixes tell the two groups apart: the first map arrives as "user." and
    // the second as "app.".
    queries.push_back(req.get_param_value("user.level") + "|" + req.get_param_value("app.build"));
    res.set_content("{}", "application/json");
  });
  // The address already has a query, so the attributes must be added to it and not begin a second
  // one.
  ConfigRun run(dir.Path(), server.Url("/echo?fixed=1"));
  run.service->FetchConfigs({{"level", "7 & up"}}, {{"build", "dev"}});
  // Asks again with no attributes while the first fetch is underway. FetchAndWait asks a third
  // time, yet the server sees one request, with the attributes of the first call.
  run.service->FetchConfigs({}, {});
  const ConfigResponse response = run.FetchAndWait();
  EXPECT_EQ(response.origin, ConfigOrigin::Remote);
  // A few more frames give a surplus answer the chance to show up before the count is checked.
  run.runner.Step(5);
  EXPECT_EQ(run.answers.size(), 1u);
  EXPECT_THAT(queries, ElementsAre("7 & up|dev"));
}

TEST_F(RemoteConfigServiceTest, GoingAwayCancelsAFetchThatWaitsForTheServer) {
  server.Server().Get("/silent",
                      [this](const httplib::Request&, httplib::Response&) { server.Hold(); });
  const auto start = std::chrono::steady_clock::now();
  {
    // The end of this block destroys the run while the server still holds its request, so the time
    // measured below includes the closing. Releasing the server only afterwards means that its
    // answer cannot have helped.
    ConfigRun run(dir.Path(), server.Url("/silent"));
    run.service->FetchConfigs({}, {});
    ASSERT_TRUE(server.WaitUntilHeld(5));
  }
  server.Release();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
      << "not the whole 3 s timeout";
}

}  // namespace
}  // namespace hoopcraft::platform
