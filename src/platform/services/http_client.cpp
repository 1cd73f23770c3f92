/*
 * Makes blocking HTTP requests through libcurl, which is opened at run time. Get and Post both end
 * in Perform, which checks the address, sets up one transfer and drives it on the calling thread,
 * looking at the cancel flag between steps. A finished transfer gives a status and body; a failure
 * gives a text in the response's error. Size, time and redirect limits come from the HttpLimits
 * passed to the constructor.
 */
#include "platform/services/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>

#include "platform/app/dynamic_library.h"
#include "platform/services/web_address.h"

namespace hoopcraft::platform {
namespace {

// Passed to libcurl through data(), which needs a terminating zero: the view must cover a whole
// string literal.
constexpr std::string_view kProtocols = "http,https";
// How often a waiting request looks at its cancel flag.
constexpr int kPollMilliseconds = 50;
// libcurl's soname since 7.16; opened at the first request (DynamicLibrary).
constexpr const char* kCurlLibrary = "libcurl.so.4";

// The libcurl functions the client calls, found in the library at the first request and
// initialised once for the process. `error` says why there are none.
struct Curl {
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  std::string error;
};

Curl LoadCurl() {
  Curl curl;
  const DynamicLibrary& library = DynamicLibrary::Open(kCurlLibrary);
  if (!library.Loaded()) {
    curl.error = library.Error();
    return curl;
  }
  // Needed just for the set-up below, so it is not kept in Curl. It is called after the whole set
  // of functions has been found.
  decltype(&curl_global_init) globalInit = nullptr;
  const bool complete = library.Find("curl_easy_init", curl.easyInit) &&
                        library.Find("curl_easy_setopt", curl.easySetopt) &&
                        library.Find("curl_easy_getinfo", curl.easyGetinfo) &&
                        library.Find("curl_easy_strerror", curl.easyStrerror) &&
                        library.Find("curl_easy_cleanup", curl.easyCleanup) &&
                        library.Find("curl_multi_init", curl.multiInit) &&
                        library.Find("curl_multi_add_handle", curl.multiAddHandle) &&
                        library.Find("curl_multi_perform", curl.multiPerform) &&
                        library.Find("curl_multi_poll", curl.multiPoll) &&
                        library.Find("curl_multi_info_read", curl.multiInfoRead) &&
                        library.Find("curl_multi_remove_handle", curl.multiRemoveHandle) &&
                        library.Find("curl_multi_cleanup", curl.multiCleanup) &&
                        library.Find("curl_slist_append", curl.slistAppend) &&
                        library.Find("curl_slist_free_all", curl.slistFreeAll) &&
                        library.Find("curl_global_init", globalInit);
  if (!complete) {
    curl.error = std::string(kCurlLibrary) + " lacks functions the game needs";
  } else if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    curl.error = "libcurl could not be initialised";
  }
  return curl;
}

// The static makes the global set-up run once, even if several threads send their first request
// together. A failure is kept, and later requests report it as well.
const Curl& CurlFunctions() {
  static const Curl curl = LoadCurl();
  return curl;
}

// What KeepBody gathers during one transfer; tooLarge lets Perform tell a body over the limit from
// another write error.
struct Download {
  std::string body;
  size_t limit = 0;
  bool tooLarge = false;
};

// libcurl calls this for each piece of the body as it arrives and takes any other count than
// `bytes` as a failure. With a limit of 1000 and 900 bytes held, a piece of 100 is kept and one of
// 200 is refused whole.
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

// Whole KiB are shortened: 2048 gives "2 KiB", 1500 gives "1500 bytes".
std::string Bytes(size_t bytes) {
  if (bytes % 1024 == 0) return fmt::format("{} KiB", bytes / 1024);
  return fmt::format("{} bytes", bytes);
}

// The g format drops trailing zeros: 1500 ms gives "1.5 s" and 10000 ms gives "10 s".
std::string Seconds(std::chrono::milliseconds duration) {
  return fmt::format("{:g} s", static_cast<double>(duration.count()) / 1000.0);
}

}  // namespace

HttpClient::HttpClient(HttpLimits limits) : _limits(limits) {}

HttpResponse HttpClient::Get(const std::string& url, const std::atomic<bool>* cancel) const {
  return Perform(url, nullptr, {}, cancel);
}

HttpResponse HttpClient::Post(const std::string& url, std::string_view body,
                              std::string_view contentType, const std::atomic<bool>* cancel) const {
  // Perform tells a POST from a GET by a non-null body pointer, so an empty body is still sent as
  // a POST.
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
  const Curl& curl = CurlFunctions();
  if (!curl.error.empty()) {
    response.error = curl.error;
    return response;
  }
  // The handles free themselves on every return below; a null one is skipped, so one failing to
  // start does not leak the other.
  auto easy = std::unique_ptr<CURL, decltype(curl.easyCleanup)>(curl.easyInit(), curl.easyCleanup);
  auto multi =
      std::unique_ptr<CURLM, decltype(curl.multiCleanup)>(curl.multiInit(), curl.multiCleanup);
  if (!easy || !multi) {
    response.error = "libcurl could not start a transfer";
    return response;
  }
  Download download;
  download.limit = _limits.maxBodyBytes;
  char detail[CURL_ERROR_SIZE] = {};
  CURL* handle = easy.get();
  curl.easySetopt(handle, CURLOPT_URL, url.c_str());
  curl.easySetopt(handle, CURLOPT_PROTOCOLS_STR, kProtocols.data());
  curl.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols.data());
  // easySetopt is variadic and reads number options as long, hence the L suffixes and the casts.
  curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easySetopt(handle, CURLOPT_MAXREDIRS, _limits.maxRedirects);
  // Covers the whole transfer, connecting included, not a single wait for data.
  curl.easySetopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(_limits.timeout.count()));
  // Keeps libcurl from using signals for its timeouts, which would not suit a process with several
  // threads.
  curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl.easySetopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easySetopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // Lets libcurl refuse a body by its announced length; KeepBody applies the same limit to one
  // whose length is not known ahead.
  curl.easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_limits.maxBodyBytes));
  curl.easySetopt(handle, CURLOPT_WRITEFUNCTION, &KeepBody);
  curl.easySetopt(handle, CURLOPT_WRITEDATA, &download);
  curl.easySetopt(handle, CURLOPT_ERRORBUFFER, detail);
  curl.easySetopt(handle, CURLOPT_USERAGENT, "Hoopcraft");
  // libcurl does not copy the header list, so its owner is declared outside the block below and
  // lasts until the transfer is over.
  auto headers =
      std::unique_ptr<curl_slist, decltype(curl.slistFreeAll)>(nullptr, curl.slistFreeAll);
  if (body != nullptr) {
    const std::string header = "Content-Type: " + std::string(contentType);
    headers.reset(curl.slistAppend(nullptr, header.c_str()));
    curl.easySetopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // The body is not copied either: it must outlive the transfer. The explicit size lets it hold
    // zero bytes.
    curl.easySetopt(handle, CURLOPT_POSTFIELDS, body->data());
    curl.easySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  }

  curl.multiAddHandle(multi.get(), handle);
  int running = 1;
  while (running > 0) {
    // An error here leaves the loop without a finished message, so the code preset below stands.
    if (curl.multiPerform(multi.get(), &running) != CURLM_OK) break;
    if (running == 0) break;
    // Checked after the test for completion, so an answer that has fully arrived is returned even
    // if the flag was set meanwhile.
    if (cancel != nullptr && cancel->load()) {
      curl.multiRemoveHandle(multi.get(), handle);
      response.error = "cancelled";
      return response;
    }
    // Returns early when the socket has something to do; otherwise the flag is looked at again
    // after the poll time.
    curl.multiPoll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
  }
  CURLcode code = CURLE_RECV_ERROR;
  int left = 0;
  // The result must be read before the handle is removed, as removal ends the message's validity.
  while (CURLMsg* message = curl.multiInfoRead(multi.get(), &left)) {
    if (message->msg == CURLMSG_DONE) code = message->data.result;
  }
  curl.multiRemoveHandle(multi.get(), handle);

  switch (code) {
    case CURLE_OK:
      // Any completed exchange lands here, whatever its status: a 404 comes back with its body and
      // no error.
      curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
      response.body = std::move(download.body);
      return response;
    case CURLE_OPERATION_TIMEDOUT:
      response.error = "no answer within " + Seconds(_limits.timeout);
      break;
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WRITE_ERROR:
      // KeepBody's refusal arrives as a write error with tooLarge set; an announced length over
      // the limit arrives as the file size error. Either way the part already received is dropped.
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
      // The error buffer has the more exact text but can be empty, and then libcurl's general text
      // for the code is used.
      response.error = detail[0] != '\0' ? std::string(detail) : curl.easyStrerror(code);
      break;
  }
  return response;
}

}  // namespace hoopcraft::platform
