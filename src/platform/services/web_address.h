#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hoopcraft::platform {

// Addresses the services fetch from or send to, read from outside (a flag, the environment,
// the content file).
class WebAddress {
 public:
  using Query = std::vector<std::pair<std::string, std::string>>;

  WebAddress() = delete;

  // Empty when `url` is an http:// or https:// address with a host and no spaces or control
  // characters; else what is wrong with it.
  static std::string Check(std::string_view url);
  // The address without its user name, password, query and fragment, fit for a log line: a
  // query may carry a key.
  static std::string Redacted(std::string_view url);
  // `url` with the parameters appended (before a fragment), escaped.
  static std::string WithQuery(std::string url, const Query& query);
};

}  // namespace hoopcraft::platform
