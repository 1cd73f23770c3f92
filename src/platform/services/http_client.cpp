#include "platform/services/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>
#include <mutex>

#include "platform/services/web_address.h"

namespace hoopcraft::platform {
namespace {

constexpr std::string_view kProtocols = "http,https";
// How often a waiting request looks at its cancel flag.
constexpr int kPollMilliseconds = 50;

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyHandle {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiHandle {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct HeaderList {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Download {
  std::string body;
  size_t limit = 0;
  bool tooLarge = false;
};

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
  auto& download = *static_cast<Download*>(user);
  const size_t bytes = size * count;
  if (download.body.size() + bytes > download.limit) {
    download.tooLarge = true;
    return 0;  // aborts the transfer
  }
  download.body.append(data, bytes);
  return bytes;
}

std::string Bytes(size_t bytes) {
  if (bytes % 1024 == 0) return fmt::format("{} KiB", bytes / 1024);
  return fmt::format("{} bytes", bytes);
}

std::string Seconds(std::chrono::milliseconds duration) {
  return fmt::format("{:g} s", static_cast<double>(duration.count()) / 1000.0);
}

}  // namespace

HttpClient::HttpClient(HttpLimits limits) : _limits(limits) {
  InitialiseCurlOnce();
}

HttpResponse HttpClient::Get(const std::string& url, const std::atomic<bool>* cancel) const {
  return Perform(url, nullptr, {}, cancel);
}

HttpResponse HttpClient::Post(const std::string& url, std::string_view body,
                              std::string_view contentType, const std::atomic<bool>* cancel) const {
  const std::string copy(body);
  return Perform(url, &copy, contentType, cancel);
}

HttpResponse HttpClient::Perform(const std::string& url, const std::string* body,
                                 std::string_view contentType,
                                 const std::atomic<bool>* cancel) const {
  HttpResponse response;
  if (std::string problem = WebAddress::Check(url); !problem.empty()) {
    response.error = std::move(problem);
    return response;
  }
  std::unique_ptr<CURL, EasyHandle> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiHandle> multi(curl_multi_init());
  if (!easy || !multi) {
    response.error = "libcurl could not start a transfer";
    return response;
  }
  Download download;
  download.limit = _limits.maxBodyBytes;
  char detail[CURL_ERROR_SIZE] = {};
  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kProtocols.data());
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols.data());
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, _limits.maxRedirects);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(_limits.timeout.count()));
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(_limits.maxBodyBytes));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &KeepBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "Hoopcraft");
  std::unique_ptr<curl_slist, HeaderList> headers;
  if (body != nullptr) {
    const std::string header = "Content-Type: " + std::string(contentType);
    headers.reset(curl_slist_append(nullptr, header.c_str()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  }

  curl_multi_add_handle(multi.get(), handle);
  int running = 1;
  while (running > 0) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running == 0) break;
    if (cancel != nullptr && cancel->load()) {
      curl_multi_remove_handle(multi.get(), handle);
      response.error = "cancelled";
      return response;
    }
    curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
  }
  CURLcode code = CURLE_RECV_ERROR;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
    if (message->msg == CURLMSG_DONE) code = message->data.result;
  }
  curl_multi_remove_handle(multi.get(), handle);

  switch (code) {
    case CURLE_OK:
      curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
      response.body = std::move(download.body);
      return response;
    case CURLE_OPERATION_TIMEDOUT:
      response.error = "no answer within " + Seconds(_limits.timeout);
      break;
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WRITE_ERROR:
      response.error = download.tooLarge || code == CURLE_FILESIZE_EXCEEDED
                           ? "the answer is larger than " + Bytes(_limits.maxBodyBytes)
                           : "the answer could not be kept";
      break;
    case CURLE_TOO_MANY_REDIRECTS:
      response.error = fmt::format("more than {} redirects", _limits.maxRedirects);
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
      response.error = "a redirect to an address that is not http or https";
      break;
    default:
      response.error = detail[0] != '\0' ? std::string(detail) : curl_easy_strerror(code);
      break;
  }
  return response;
}

}  // namespace hoopcraft::platform
