#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/http_client.h"

namespace hoopcraft::platform {

struct HttpRequest {
  std::string url;
  // A POST of this body when present, else a GET.
  std::optional<std::string> body;
  std::string contentType;
};

// One HTTP exchange whose answer comes later, so that nobody waits for the network: on the
// desktop a worker thread runs it through HttpClient (libcurl); in the browser, where there are
// no threads, the page's fetch does. Either way the request keeps to the limits (a timeout, a
// largest body) and speaks http and https only; TLS peers are verified (by libcurl, or by the
// browser, which also follows redirects by its own rules).
//
// The answer is taken from the thread that started the exchange. Destroying an exchange
// cancels it; once the destructor has returned, `answered` is never called.
class HttpExchange {
 public:
  // `answered` (may be empty) runs once the answer is there: on the worker thread on the
  // desktop, from the browser's event loop in the browser.
  static std::unique_ptr<HttpExchange> Start(HttpRequest request, const HttpLimits& limits,
                                             std::function<void()> answered = {});
  virtual ~HttpExchange() = default;

  // The answer once it has come, else empty; it is handed out once.
  virtual std::optional<HttpResponse> TakeAnswer() = 0;
};

}  // namespace hoopcraft::platform
