/*
 * Checks, masks and extends http and https addresses by cutting text views. Checking and redacting
 * share their steps: the scheme's length is measured first, then the authority is cut out and what
 * precedes its last @ is dropped. Nothing is kept between calls.
 */
#include "platform/services/web_address.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace hoopcraft::platform {
namespace {

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The scheme's length including "://" (0 when it is neither http nor https).
size_t SchemeLength(std::string_view url) {
  const std::string lower = Lowercase(url.substr(0, 8));
  if (lower.starts_with("http://")) return 7;
  if (lower.starts_with("https://")) return 8;
  return 0;
}

// Cuts at the last @, so u:p@q@host loses all of u:p@q and leaves host.
std::string_view WithoutUserInfo(std::string_view authority) {
  const size_t at = authority.rfind('@');
  return at == std::string_view::npos ? authority : authority.substr(at + 1);
}

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Works byte by byte: a b&c becomes a%20b%26c, and a UTF-8 character gets one %XX for each of its
// bytes.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char each : text) {
    const auto c = static_cast<unsigned char>(each);
    out += IsUnreserved(c) ? std::string(1, each) : fmt::format("%{:02X}", c);
  }
  return out;
}

}  // namespace

std::string WebAddress::Check(std::string_view url) {
  const bool printable = std::all_of(url.begin(), url.end(), [](char each) {
    const auto c = static_cast<unsigned char>(each);
    return c > 0x20 && c != 0x7f;
  });
  if (!printable) return "an address has no spaces or control characters";
  const size_t scheme = SchemeLength(url);
  if (scheme == 0) return "only http:// and https:// addresses are used";
  std::string_view authority = url.substr(scheme);
  // The authority is ended first, or an @ in the path or query would be taken for the end of the
  // user info.
  authority = WithoutUserInfo(authority.substr(0, authority.find_first_of("/?#")));
  if (authority.empty() || authority.front() == ':') return "the address names no host";
  return {};
}

std::string WebAddress::Redacted(std::string_view url) {
  const size_t scheme = SchemeLength(url);
  std::string_view rest = url.substr(scheme);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const size_t pathStart = std::min(rest.find('/'), rest.size());
  return std::string(url.substr(0, scheme)) +
         std::string(WithoutUserInfo(rest.substr(0, pathStart))) +
         std::string(rest.substr(pathStart));
}

std::string WebAddress::WithQuery(std::string url, const Query& query) {
  if (query.empty()) return url;
  const size_t fragment = url.find('#');
  const std::string tail = fragment == std::string::npos ? "" : url.substr(fragment);
  // Without a fragment, npos is the largest size_t, so min keeps the whole url.
  url.resize(std::min(fragment, url.size()));
  // An existing query is continued with &: /p?a=1#f plus b=2 gives /p?a=1&b=2#f.
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [key, value] : query) {
    url += separator;
    url += Escaped(key) + "=" + Escaped(value);
    separator = '&';
  }
  return url + tail;
}

}  // namespace hoopcraft::platform
