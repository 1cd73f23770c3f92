#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace hoopcraft::platform {

// What one exchange may take. The defaults are the safe ones every service uses.
struct HttpLimits {
  // The whole exchange, redirects included.
  std::chrono::milliseconds timeout{3000};
  // A larger body is refused while it arrives.
  size_t maxBodyBytes = 64 * 1024;
  long maxRedirects = 3;
};

struct HttpResponse {
  // Empty when an answer came (whatever its status), else why none did.
  std::string error;
  long status = 0;
  std::string body;

  // An answer with a 2xx status.
  bool Ok() const { return error.empty() && status >= 200 && status < 300; }
  // "HTTP 500", or the error: for a log line.
  std::string Problem() const;
};

// Blocking HTTP(S) requests through libcurl, for the services' worker threads (never the main
// loop; HttpExchange runs one without waiting). The desktop's: the browser build has no libcurl. Every request verifies TLS peers and host names, speaks http and https only (redirects
// included), follows at most `maxRedirects` redirects, gives up after `timeout`, refuses bodies
// over `maxBodyBytes`, and never raises signals. A request ends early, within about 50 ms, once
// `cancel` becomes true.
class HttpClient {
 public:
  explicit HttpClient(HttpLimits limits = {});

  HttpResponse Get(const std::string& url, const std::atomic<bool>* cancel = nullptr) const;
  HttpResponse Post(const std::string& url, std::string_view body, std::string_view contentType,
                    const std::atomic<bool>* cancel = nullptr) const;

  const HttpLimits& Limits() const { return _limits; }

 private:
  HttpResponse Perform(const std::string& url, const std::string* body,
                       std::string_view contentType, const std::atomic<bool>* cancel) const;

  HttpLimits _limits;
};

}  // namespace hoopcraft::platform
