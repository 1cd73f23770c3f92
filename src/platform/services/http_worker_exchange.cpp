// The desktop's HTTP exchanges: each on a worker thread of its own, through HttpClient.
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/services/http_exchange.h"

namespace hoopcraft::platform {
namespace {

class WorkerExchange : public HttpExchange {
 public:
  WorkerExchange(HttpRequest request, const HttpLimits& limits, std::function<void()> answered)
      : _client(limits) {
    _worker = std::thread([this, request = std::move(request), answered = std::move(answered)] {
      HttpResponse response =
          request.body ? _client.Post(request.url, *request.body, request.contentType, &_cancel)
                       : _client.Get(request.url, &_cancel);
      {
        std::lock_guard lock(_lock);
        _answer = std::move(response);
      }
      if (answered && !_cancel) answered();
    });
  }

  // A request underway ends within about 50 ms of the cancel.
  ~WorkerExchange() override {
    _cancel = true;
    _worker.join();
  }

  std::optional<HttpResponse> TakeAnswer() override {
    std::lock_guard lock(_lock);
    return std::exchange(_answer, std::nullopt);
  }

 private:
  HttpClient _client;
  std::atomic<bool> _cancel{false};
  std::mutex _lock;
  std::optional<HttpResponse> _answer;
  std::thread _worker;  // last: starts once everything above is set
};

}  // namespace

std::unique_ptr<HttpExchange> HttpExchange::Start(HttpRequest request, const HttpLimits& limits,
                                                  std::function<void()> answered) {
  return std::make_unique<WorkerExchange>(std::move(request), limits, std::move(answered));
}

}  // namespace hoopcraft::platform
