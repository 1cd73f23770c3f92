#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/engine.h"
#include "platform/services/http_exchange.h"
#include "platform/services/web_address.h"
#include "platform/shared/signal.h"

namespace hoopcraft::platform {

// Where the configuration in force came from.
enum class ConfigOrigin {
  // Nothing was fetched: no address is set, or the fetch failed with nothing cached.
  Default,
  // The fetch failed; the document fetched in an earlier run is in force.
  Cached,
  // A valid document was fetched now.
  Remote,
};
std::string_view ConfigOriginName(ConfigOrigin origin);

struct ConfigResponse {
  ConfigOrigin origin = ConfigOrigin::Default;
  // Why a fetch fell back ("HTTP 500", "not a JSON object", ...); empty otherwise.
  std::string problem;
};

// The remote configuration: one JSON object fetched over HTTP(S) from the address the player
// or the content gives, without the game waiting for it (HttpExchange: a worker thread on the
// desktop, the page's fetch in the browser).
//
// - FetchConfigs starts a fetch (one asked for while another runs shares its answer). The
//   answer is delivered through FetchCompleted in the per-frame streams of a frame's update
//   phase; no listener ever runs on a worker. Without an address the answer is "default" in
//   the next update phase, without any network.
// - The requests are those of HttpExchange (TLS verified, http and https only, at most 3
//   redirects on the desktop, 3 s, 64 KiB). An answer that is not a 2xx JSON object is refused
//   with one log line (the address without its query).
// - A valid document is kept in the preference store ("RemoteConfig.Document"); when a later
//   fetch fails, that one is in force and the origin is "cached".
// - A fetch underway is cancelled when the service goes.
// Recorded as kind "config" with the origin.
class RemoteConfigService : public EngineService {
 public:
  // Key/value pairs sent along as query parameters "user.<key>" and "app.<key>".
  using Attributes = WebAddress::Query;

  static constexpr std::string_view kCacheKey = "RemoteConfig.Document";

  struct Options {
    // Checked with WebAddress::Check by whoever reads it from outside.
    std::optional<std::string> url;
    HttpLimits limits;
  };

  RemoteConfigService(Engine& engine, Options options);
  ~RemoteConfigService() override;

  Signal<const ConfigResponse&>& FetchCompleted() { return _completed; }
  void FetchConfigs(const Attributes& user, const Attributes& app);
  bool IsFetching() const { return _pending; }

  // A whole number of the configuration in force (the fetched or cached document); `fallback`
  // when the key is missing or holds no whole number within 32 bits (logged).
  int32_t GetInt(std::string_view key, int32_t fallback) const;
  bool HasKey(std::string_view key) const;
  // The origin of the last answer delivered; empty before the first.
  std::optional<ConfigOrigin> LastOrigin() const { return _lastOrigin; }
  const std::optional<std::string>& Url() const { return _options.url; }

 private:
  struct Document;
  struct Answer;

  void Deliver();
  // The answer of the fetch underway, once it has come.
  std::optional<Answer> TakeAnswer();
  ConfigResponse Apply(Answer answer);
  std::unique_ptr<Document> LoadCached() const;

  Engine& _engine;
  Options _options;
  std::unique_ptr<Document> _config;
  std::optional<ConfigOrigin> _lastOrigin;
  Signal<const ConfigResponse&> _completed;
  Subscription _frames;

  bool _pending = false;
  // Without an address the answer needs no network.
  bool _answerWithoutAddress = false;
  std::unique_ptr<HttpExchange> _exchange;
};

}  // namespace hoopcraft::platform
