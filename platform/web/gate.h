// The workshop server's safety rules, as decisions over what a request says of itself,
// made before any handler runs and before its body is read. No state, no I/O: the server
// (http_server.cpp) gathers the facts, the tests and the fuzzer call these directly.
//
// A request passes when, in this order: its Host names the loopback address and the
// server's port (a name that merely resolves there, as in DNS rebinding, is refused); it
// carries the secret in the cookie, or is the first address's GET that brings it in the
// query; a write comes with the server's own Origin; its body fits the route's bound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace web {

struct GateConfig {
  int port = 0;
  std::string secret;  // hex, never empty
};

// What the server reads of a request before routing it.
struct RequestFacts {
  std::string_view method;      // "GET", "POST", ...
  std::string_view path;        // without the query
  std::string_view host;        // the Host header
  std::string_view origin;      // the Origin header, empty when absent
  std::string_view cookie;      // the Cookie header, empty when absent
  std::string_view queryKey;    // the "cle" parameter of the query, empty when absent
  bool hasOrigin = false;
  std::optional<uint64_t> contentLength;  // none when the header is absent
  bool chunked = false;                   // a body of unannounced length
};

enum class Verdict {
  kPass,
  kLanding,      // the first address: set the cookie, send the browser to "/"
  kWrongHost,    // 421
  kNoSecret,     // 403
  kWrongOrigin,  // 403
  kTooLarge,     // 413
};

// `write`: the route changes something (every method but GET and HEAD counts as one
// whatever the route says); `maxBody`: the route's bound in bytes.
Verdict Check(const GateConfig& config, const RequestFacts& facts, bool write, uint64_t maxBody);

// The value of the cookie `name` in a Cookie header ("a=1; b=2"), if present.
std::optional<std::string_view> CookieValue(std::string_view header, std::string_view name);

// "atelier-PORT": one name per server, so that two workshops on one PC (two accounts)
// never take each other's cookie.
std::string CookieName(int port);

// The Set-Cookie value that the first address answers with.
std::string SetCookieValue(const GateConfig& config);

// Host header forms that name this server: "127.0.0.1:PORT", "localhost:PORT".
bool IsOwnHost(std::string_view host, int port);
// The Origin that a page of this server sends: "http://" + an own host form.
bool IsOwnOrigin(std::string_view origin, int port);

// Compares in a time that does not depend on where the texts differ.
bool SameSecret(std::string_view a, std::string_view b);

// The French text shown for a refusal (a short HTML-free sentence).
std::string RefusalText(Verdict verdict);
int RefusalStatus(Verdict verdict);

}  // namespace web
