// The browser's HTTP exchanges: the page's fetch, answered from the browser's event loop.
#include <emscripten.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/services/http_exchange.h"
#include "platform/services/web_address.h"

// The page's side, at the file's top level as EM_JS asks.
using FetchDone = void (*)(void* exchange, int status, char* bytes, int length, int ending);

// clang-format off
// Starts the fetch of `exchange`; `done(exchange, status, bytes, length, ending)` gets its answer
// (bytes from malloc, or 0) from the event loop, unless CancelFetch came first.
EM_JS(void, StartFetch, (void* exchange, const char* address, const char* refusal, bool post,
                         const char* body, int bodyLength, const char* contentType,
                         double timeoutMs, double largest, FetchDone done), {
  const url = UTF8ToString(address);
  const problem = UTF8ToString(refusal);
  const init = { method: post ? "POST" : "GET", redirect: "follow", credentials: "omit",
                 cache: "no-store" };
  if (post) {
    init.body = HEAPU8.slice(body, body + bodyLength);
    init.headers = { "Content-Type": UTF8ToString(contentType) };
  }
  const exchanges = Module.hoopcraftExchanges || (Module.hoopcraftExchanges = new Map());
  const entry = { controller: new AbortController(), timedOut: false };
  init.signal = entry.controller.signal;
  exchanges.set(exchange, entry);
  const timer = setTimeout(() => { entry.timedOut = true; entry.controller.abort(); }, timeoutMs);
  // Hands the answer (or a text saying what went wrong) over, unless the exchange is gone.
  const finish = (status, ending, bytes) => {
    clearTimeout(timer);
    if (exchanges.get(exchange) !== entry) return;
    exchanges.delete(exchange);
    const pointer = bytes.length > 0 ? _malloc(bytes.length) : 0;
    if (pointer) HEAPU8.set(bytes, pointer);
    dynCall("viiiii", done, [exchange, status, pointer, bytes.length, ending]);
  };
  const text = (words) => new TextEncoder().encode(words);
  if (problem) {
    setTimeout(() => finish(0, 3, text(problem)), 0);
    return;
  }
  fetch(url, init).then(async (response) => {
    const parts = [];
    let total = 0;
    if (response.body) {
      const reader = response.body.getReader();
      for (;;) {
        const { done: end, value } = await reader.read();
        if (end) break;
        total += value.length;
        if (total > largest) {
          entry.controller.abort();
          finish(0, 2, new Uint8Array(0));
          return;
        }
        parts.push(value);
      }
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    finish(response.status, 0, bytes);
  }).catch((error) => {
    finish(0, entry.timedOut ? 1 : 3, text(String((error && error.message) || error)));
  });
});

EM_JS(void, CancelFetch, (void* exchange), {
  const exchanges = Module.hoopcraftExchanges;
  const entry = exchanges && exchanges.get(exchange);
  if (!entry) return;
  exchanges.delete(exchange);
  entry.controller.abort();
});
// clang-format on

namespace hoopcraft::platform {
namespace {

// How a fetch ended besides with an answer.
enum class Ending { Answered = 0, TimedOut = 1, TooLarge = 2, Failed = 3 };

std::string Bytes(size_t bytes) {
  if (bytes % 1024 == 0) return fmt::format("{} KiB", bytes / 1024);
  return fmt::format("{} bytes", bytes);
}

class FetchExchange : public HttpExchange {
 public:
  FetchExchange(HttpRequest request, const HttpLimits& limits, std::function<void()> answered)
      : _limits(limits), _answered(std::move(answered)) {
    std::string problem = WebAddress::Check(request.url);
    const bool post = request.body.has_value();
    const std::string& body = post ? *request.body : std::string();
    StartFetch(this, request.url.c_str(), problem.c_str(), post, body.data(),
               static_cast<int>(body.size()), request.contentType.c_str(),
               static_cast<double>(limits.timeout.count()),
               static_cast<double>(limits.maxBodyBytes), &FetchExchange::Finished);
  }

  ~FetchExchange() override { CancelFetch(this); }

  std::optional<HttpResponse> TakeAnswer() override { return std::exchange(_answer, std::nullopt); }

 private:
  static void Finished(void* exchange, int status, char* bytes, int length, int ending) {
    auto* self = static_cast<FetchExchange*>(exchange);
    const std::string body = bytes ? std::string(bytes, static_cast<size_t>(length)) : "";
    std::free(bytes);
    HttpResponse response;
    switch (static_cast<Ending>(ending)) {
      case Ending::Answered:
        response.status = status;
        response.body = body;
        break;
      case Ending::TimedOut:
        response.error = fmt::format("no answer within {:g} s",
                                     static_cast<double>(self->_limits.timeout.count()) / 1000.0);
        break;
      case Ending::TooLarge:
        response.error = "the answer is larger than " + Bytes(self->_limits.maxBodyBytes);
        break;
      case Ending::Failed:
        // The browser says no more than "Failed to fetch" of a server that is down or does
        // not let this page's origin read its answers (CORS).
        response.error = "the request failed: " + body;
        break;
    }
    self->_answer = std::move(response);
    if (self->_answered) self->_answered();
  }

  HttpLimits _limits;
  std::function<void()> _answered;
  std::optional<HttpResponse> _answer;
};

}  // namespace

std::unique_ptr<HttpExchange> HttpExchange::Start(HttpRequest request, const HttpLimits& limits,
                                                  std::function<void()> answered) {
  return std::make_unique<FetchExchange>(std::move(request), limits, std::move(answered));
}

}  // namespace hoopcraft::platform
