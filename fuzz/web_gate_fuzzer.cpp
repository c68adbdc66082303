// The workshop server's gate: whatever a request's head says (lines: method, path, Host,
// Origin, Cookie, the query's key), a request let through names this server and carries
// its secret, and a write comes from its own page.
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/web/gate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  size_t start = 0;
  for (int i = 0; i < 6; ++i) {
    size_t end = input.find('\n', start);
    parts.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? input.size() : end + 1;
  }
  const web::GateConfig config{8123, "0123456789abcdef0123456789abcdef"};
  web::RequestFacts f;
  f.method = parts[0];
  f.path = parts[1];
  f.host = parts[2];
  f.origin = parts[3];
  f.hasOrigin = !parts[3].empty();
  f.cookie = parts[4];
  f.queryKey = parts[5];
  const uint32_t h = fuzz::Hash(data, size);
  if (h & 1) f.contentLength = h >> 8;
  f.chunked = (h & 6) == 6;
  const bool write = h & 8;
  const web::Verdict v = web::Check(config, f, write, 1000);
  if (v == web::Verdict::kPass || v == web::Verdict::kLanding) {
    fuzz::Check(web::IsOwnHost(f.host, config.port), "let through for another host");
    auto cookie = web::CookieValue(f.cookie, web::CookieName(config.port));
    fuzz::Check((cookie && *cookie == config.secret) || f.queryKey == config.secret,
                "let through without the secret");
    if (write || (f.method != "GET" && f.method != "HEAD"))
      fuzz::Check(web::IsOwnOrigin(f.origin, config.port), "a write let through from elsewhere");
    fuzz::Check(!f.chunked && (!f.contentLength || *f.contentLength <= 1000), "a body over the bound let through");
  }
  if (auto c = web::CookieValue(f.cookie, "atelier-8123"))
    fuzz::Check(c->find(';') == std::string_view::npos, "a cookie value runs into the next one");
  return 0;
}
