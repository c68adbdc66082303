// The safety rules of the workshop server, decided from what a request says of itself.
#include "platform/web/gate.h"

#include <gtest/gtest.h>

#include <vector>

namespace web {
namespace {

const GateConfig kConfig{8123, "0123456789abcdef0123456789abcdef"};
const std::string kCookie = "atelier-8123=0123456789abcdef0123456789abcdef";
const std::string kOrigin = "http://127.0.0.1:8123";

struct Case {
  const char* what;
  std::string method, path, host, origin, cookie, key;
  bool hasOrigin;
  std::optional<uint64_t> length;
  bool chunked, write;
  Verdict expected;
};

TEST(Gate, DecidesEachRuleInOrder) {
  const std::vector<Case> cases = {
      {"page with the cookie", "GET", "/", "127.0.0.1:8123", "", kCookie, "", false, {}, false, false, Verdict::kPass},
      {"localhost names the loopback too", "GET", "/a.js", "localhost:8123", "", kCookie, "", false, {}, false, false, Verdict::kPass},
      {"first address brings the secret", "GET", "/", "127.0.0.1:8123", "", "", kConfig.secret, false, {}, false, false, Verdict::kLanding},
      {"secret in the query elsewhere than the first address", "GET", "/api/exercices", "127.0.0.1:8123", "", "", kConfig.secret, false, {}, false, false, Verdict::kNoSecret},
      {"no secret at all", "GET", "/", "127.0.0.1:8123", "", "", "", false, {}, false, false, Verdict::kNoSecret},
      {"wrong secret in the query", "GET", "/", "127.0.0.1:8123", "", "", "0123456789abcdef0123456789abcdee", false, {}, false, false, Verdict::kNoSecret},
      {"wrong cookie", "GET", "/", "127.0.0.1:8123", "", "atelier-8123=00", "", false, {}, false, false, Verdict::kNoSecret},
      {"cookie of another workshop's port", "GET", "/", "127.0.0.1:8123", "", "atelier-8124=0123456789abcdef0123456789abcdef", "", false, {}, false, false, Verdict::kNoSecret},
      {"rebinding name", "GET", "/", "attacker.example:8123", "", kCookie, "", false, {}, false, false, Verdict::kWrongHost},
      {"other port", "GET", "/", "127.0.0.1:80", "", kCookie, "", false, {}, false, false, Verdict::kWrongHost},
      {"no port", "GET", "/", "127.0.0.1", "", kCookie, "", false, {}, false, false, Verdict::kWrongHost},
      {"no Host", "GET", "/", "", "", kCookie, "", false, {}, false, false, Verdict::kWrongHost},
      {"suffix trick", "GET", "/", "evil127.0.0.1:8123", "", kCookie, "", false, {}, false, false, Verdict::kWrongHost},
      {"write from the page", "POST", "/api/exercice", "127.0.0.1:8123", kOrigin, kCookie, "", true, 10, false, true, Verdict::kPass},
      {"write from localhost page", "POST", "/api/exercice", "localhost:8123", "http://localhost:8123", kCookie, "", true, 10, false, true, Verdict::kPass},
      {"write without Origin", "POST", "/api/exercice", "127.0.0.1:8123", "", kCookie, "", false, 10, false, true, Verdict::kWrongOrigin},
      {"write from another site", "POST", "/api/exercice", "127.0.0.1:8123", "http://example.org", kCookie, "", true, 10, false, true, Verdict::kWrongOrigin},
      {"write from a null origin", "POST", "/api/exercice", "127.0.0.1:8123", "null", kCookie, "", true, 10, false, true, Verdict::kWrongOrigin},
      {"write from the same host, other port", "POST", "/api/exercice", "127.0.0.1:8123", "http://127.0.0.1:8124", kCookie, "", true, 10, false, true, Verdict::kWrongOrigin},
      {"GET route marked as a write", "GET", "/api/fermer", "127.0.0.1:8123", "", kCookie, "", false, {}, false, true, Verdict::kWrongOrigin},
      {"POST on a route not marked still a write", "POST", "/api/apercu", "127.0.0.1:8123", "", kCookie, "", false, 10, false, false, Verdict::kWrongOrigin},
      {"body over the bound", "POST", "/api/exercice", "127.0.0.1:8123", kOrigin, kCookie, "", true, 1001, false, true, Verdict::kTooLarge},
      {"body at the bound", "POST", "/api/exercice", "127.0.0.1:8123", kOrigin, kCookie, "", true, 1000, false, true, Verdict::kPass},
      {"body of unannounced length", "POST", "/api/exercice", "127.0.0.1:8123", kOrigin, kCookie, "", true, {}, true, true, Verdict::kTooLarge},
      {"no secret comes before the size", "POST", "/api/exercice", "127.0.0.1:8123", kOrigin, "", "", true, 5000, false, true, Verdict::kNoSecret},
  };
  for (const Case& c : cases) {
    RequestFacts f;
    f.method = c.method;
    f.path = c.path;
    f.host = c.host;
    f.origin = c.origin;
    f.hasOrigin = c.hasOrigin;
    f.cookie = c.cookie;
    f.queryKey = c.key;
    f.contentLength = c.length;
    f.chunked = c.chunked;
    EXPECT_EQ(Check(kConfig, f, c.write, 1000), c.expected) << c.what;
  }
}

TEST(Gate, NoServerWithoutSecret) {
  RequestFacts f;
  f.method = "GET";
  f.path = "/";
  f.host = "127.0.0.1:8123";
  f.cookie = "atelier-8123=";
  EXPECT_EQ(Check(GateConfig{8123, ""}, f, false, 0), Verdict::kNoSecret);
}

TEST(Gate, ReadsCookieHeaders) {
  EXPECT_EQ(CookieValue("a=1; atelier-1=xyz; b=2", "atelier-1").value(), "xyz");
  EXPECT_EQ(CookieValue("atelier-1=\"xyz\"", "atelier-1").value(), "xyz");
  EXPECT_EQ(CookieValue("  atelier-1 = xyz ;", "atelier-1").value(), "xyz");
  EXPECT_FALSE(CookieValue("xatelier-1=xyz", "atelier-1"));
  EXPECT_FALSE(CookieValue("atelier-1", "atelier-1"));
  EXPECT_FALSE(CookieValue("", "atelier-1"));
  // The first of two counts, as browsers send the most specific first.
  EXPECT_EQ(CookieValue("atelier-1=a; atelier-1=b", "atelier-1").value(), "a");
}

TEST(Gate, CookieIsHttpOnlyAndStrict) {
  const std::string v = SetCookieValue(kConfig);
  EXPECT_EQ(v.rfind("atelier-8123=" + kConfig.secret + ";", 0), 0u) << v;
  EXPECT_NE(v.find("HttpOnly"), std::string::npos);
  EXPECT_NE(v.find("SameSite=Strict"), std::string::npos);
}

TEST(Gate, RefusalsAreFrench) {
  for (Verdict v : {Verdict::kWrongHost, Verdict::kNoSecret, Verdict::kWrongOrigin, Verdict::kTooLarge}) {
    EXPECT_FALSE(RefusalText(v).empty());
    EXPECT_GE(RefusalStatus(v), 400);
  }
  EXPECT_NE(RefusalText(Verdict::kNoSecret).find("Accès refusé"), std::string::npos);
}

}  // namespace
}  // namespace web
