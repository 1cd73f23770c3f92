// The browser's uploader: no thread, the page's event loop. A batch goes out through the page's
// fetch; its answer, a back-off or a wake starts the next look at the journal.
#include <emscripten/eventloop.h>

#include "platform/services/analytics_uploader.h"
#include "platform/services/http_exchange.h"

namespace hoopcraft::platform {

struct AnalyticsUploader::Driver {
  explicit Driver(AnalyticsUploader& owner) : uploader(owner) {}

  ~Driver() {
    if (timer != 0) emscripten_clear_timeout(timer);
  }

  // Sends the next batch unless one is on its way, a back-off runs or the uploader is paused.
  void Look() {
    if (paused || exchange || timer != 0) return;
    sending = uploader.NextToSend();
    if (!sending) return;  // until the next Wake
    exchange = HttpExchange::Start(
        {uploader._url, sending->lines, "application/x-ndjson"}, uploader._options.limits,
        // Taken up afresh from the event loop: the exchange is not destroyed inside its own call.
        [this] { After(0); });
  }

  void After(double ms) { timer = emscripten_set_timeout(&Driver::TimerFired, ms, this); }

  static void TimerFired(void* self) {
    auto& driver = *static_cast<Driver*>(self);
    driver.timer = 0;
    driver.TakeAnswer();
    driver.Look();
  }

  void TakeAnswer() {
    if (!exchange) return;
    std::optional<HttpResponse> response = exchange->TakeAnswer();
    if (!response) return;
    exchange.reset();
    const std::chrono::milliseconds delay = uploader.Settle(*sending, *response);
    sending.reset();
    if (delay.count() > 0) After(static_cast<double>(delay.count()));
  }

  AnalyticsUploader& uploader;
  bool paused = false;
  std::optional<Batch> sending;
  std::unique_ptr<HttpExchange> exchange;
  long timer = 0;
};

AnalyticsUploader::AnalyticsUploader(std::filesystem::path journal, std::filesystem::path cursor,
                                     std::string url, Options options)
    : _journal(std::move(journal)),
      _cursor(std::move(cursor)),
      _url(std::move(url)),
      _options(options) {
  _status.acknowledged = LoadCursor();
  _driver = std::make_unique<Driver>(*this);
  _driver->Look();
}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::Wake() {
  _driver->Look();
}

void AnalyticsUploader::SetPaused(bool paused) {
  _driver->paused = paused;
  _driver->Look();
}

}  // namespace hoopcraft::platform
