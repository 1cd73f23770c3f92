#include "platform/services/web_address.h"

#include <gtest/gtest.h>

namespace hoopcraft::platform {
namespace {

TEST(WebAddressTest, OnlyHttpAndHttpsAddressesWithAHostAreUsed) {
  const struct {
    const char* url;
    const char* problem;
  } cases[] = {
      {"https://config.example.com/hoopcraft.json", ""},
      {"HTTP://127.0.0.1:8080", ""},
      {"http://user:secret@example.com/", ""},
      {"ftp://example.com/config.json", "only http:// and https:// addresses are used"},
      {"file:///etc/passwd", "only http:// and https:// addresses are used"},
      {"example.com/config.json", "only http:// and https:// addresses are used"},
      {"https://", "the address names no host"},
      {"https://:8080/x", "the address names no host"},
      {"https://user@/x", "the address names no host"},
      {"https://exa mple.com/", "an address has no spaces or control characters"},
      {"https://example.com/\n", "an address has no spaces or control characters"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(WebAddress::Check(each.url), each.problem) << each.url;
  }
}

TEST(WebAddressTest, ALoggedAddressKeepsNoCredentialsQueryOrFragment) {
  EXPECT_EQ(WebAddress::Redacted("https://user:secret@example.com:8443/a/b?key=abc#top"),
            "https://example.com:8443/a/b");
  EXPECT_EQ(WebAddress::Redacted("http://example.com?token=1"), "http://example.com");
}

TEST(WebAddressTest, QueryParametersAreEscapedAndAddedBeforeTheFragment) {
  EXPECT_EQ(WebAddress::WithQuery("https://example.com/c", {}), "https://example.com/c");
  EXPECT_EQ(WebAddress::WithQuery("https://example.com/c#f", {{"user.level", "7 & up"}}),
            "https://example.com/c?user.level=7%20%26%20up#f");
  EXPECT_EQ(WebAddress::WithQuery("https://example.com/c?v=1", {{"a", "é"}, {"b", ""}}),
            "https://example.com/c?v=1&a=%C3%A9&b=");
}

}  // namespace
}  // namespace hoopcraft::platform
