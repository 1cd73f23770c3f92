/*
 * Sends requests to a server on the loopback address and polls for their answers as a frame loop
 * would. Start returns at once, TakeAnswer stays empty until the answer is in and then gives it
 * out a single time, and an optional callback tells that it has come. A refused address takes the
 * same path, as an answer with an error, and destroying the exchange cancels it.
 */
#include "platform/services/http_exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/loopback_server.h"

namespace hoopcraft::platform {
namespace {

using ::testing::HasSubstr;

// Polls as the main loop would, a frame's time apart; empty after `seconds`.
std::optional<HttpResponse> AnswerOf(HttpExchange& exchange, double seconds = 10) {
  // A steady clock keeps the limit right when the system time is changed. The 16 ms pause below is
  // about one frame at 60 frames a second.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (std::optional<HttpResponse> answer = exchange.TakeAnswer()) return answer;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return std::nullopt;
}

class HttpExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"SHOW_AD_PER_X_GAME": 3})", "application/json");
    });
    server.Server().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      // Joins type and body with a space so that one comparison checks both. The test reads it
      // after the answer has arrived, when this handler is done.
      posted = req.get_header_value("Content-Type") + " " + req.body;
      res.status = 204;
    });
    server.Server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Keeps the request open until the test calls Release, which makes "still waiting" a state
      // the test controls.
      server.Hold();
      res.set_content("{}", "application/json");
    });
    server.Start();
  }

  testing::LoopbackServer server;
  std::string posted;
  // Atomic, so the count is right on whichever thread the callback runs.
  std::atomic<int> answered{0};
};

TEST_F(HttpExchangeTest, AGetAndAPostAreAnsweredLaterAndSaySoOnce) {
  auto get = HttpExchange::Start({server.Url("/config")}, {}, [this] { ++answered; });
  const std::optional<HttpResponse> config = AnswerOf(*get);
  ASSERT_TRUE(config);
  EXPECT_TRUE(config->Ok());
  EXPECT_EQ(config->body, R"({"SHOW_AD_PER_X_GAME": 3})");
  EXPECT_FALSE(get->TakeAnswer()) << "an answer is handed out once";

  // The second and third fields are the body and its content type; giving them makes this a POST,
  // where the address alone was a GET. The closing line break of the body must arrive as well.
  auto post = HttpExchange::Start(
      {server.Url("/events"), "{\"event\":\"start\"}\n", "application/x-ndjson"}, {},
      [this] { ++answered; });
  const std::optional<HttpResponse> sent = AnswerOf(*post);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 204);
  EXPECT_EQ(posted, "application/x-ndjson {\"event\":\"start\"}\n");
  EXPECT_EQ(answered, 2);
}

TEST_F(HttpExchangeTest, AnAddressThatIsNotHttpIsRefusedWithoutTheNetwork) {
  auto exchange = HttpExchange::Start({"ftp://127.0.0.1/config.json"}, {});
  const std::optional<HttpResponse> answer = AnswerOf(*exchange);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->Ok());
  EXPECT_THAT(answer->error, HasSubstr("http"));
}

// The game leaving (or a new fetch replacing an old one) must not wait for a server that does
// not answer, nor hear from it afterwards.
TEST_F(HttpExchangeTest, DestroyingAnExchangeCancelsItAndItsAnswerNeverComes) {
  auto exchange = HttpExchange::Start({server.Url("/slow")}, {}, [this] { ++answered; });
  // Waiting here makes sure that the request is really underway. The reset has to come before
  // Release, or the server could answer first and there would be nothing left to cancel.
  ASSERT_TRUE(server.WaitUntilHeld(10));
  exchange.reset();
  server.Release();
  EXPECT_EQ(answered, 0);
}

}  // namespace
}  // namespace hoopcraft::platform
