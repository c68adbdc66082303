#include "platform/web/gate.h"

#include <cctype>

namespace web {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<std::string_view> CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    size_t end = header.find(';');
    std::string_view pair = Trim(header.substr(0, end));
    header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 1);
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    if (Trim(pair.substr(0, eq)) == name) {
      std::string_view value = Trim(pair.substr(eq + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  return std::nullopt;
}

std::string CookieName(int port) { return "atelier-" + std::to_string(port); }

std::string SetCookieValue(const GateConfig& config) {
  return CookieName(config.port) + "=" + config.secret + "; Path=/; HttpOnly; SameSite=Strict";
}

bool IsOwnHost(std::string_view host, int port) {
  const std::string suffix = ":" + std::to_string(port);
  if (host.size() <= suffix.size() || host.substr(host.size() - suffix.size()) != suffix)
    return false;
  std::string_view name = host.substr(0, host.size() - suffix.size());
  return name == "127.0.0.1" || SameAsciiNoCase(name, "localhost");
}

bool IsOwnOrigin(std::string_view origin, int port) {
  constexpr std::string_view kScheme = "http://";
  if (origin.substr(0, kScheme.size()) != kScheme) return false;
  return IsOwnHost(origin.substr(kScheme.size()), port);
}

bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

Verdict Check(const GateConfig& config, const RequestFacts& facts, bool write, uint64_t maxBody) {
  if (!IsOwnHost(facts.host, config.port)) return Verdict::kWrongHost;
  if (config.secret.empty()) return Verdict::kNoSecret;
  std::optional<std::string_view> cookie = CookieValue(facts.cookie, CookieName(config.port));
  const bool carries = cookie && SameSecret(*cookie, config.secret);
  const bool landing = facts.method == "GET" && facts.path == "/" && !facts.queryKey.empty() &&
                       SameSecret(facts.queryKey, config.secret);
  if (!carries && !landing) return Verdict::kNoSecret;
  write = write || (facts.method != "GET" && facts.method != "HEAD");
  // The Origin of the page itself; a page of another site (or none at all) cannot write.
  if (write && !(facts.hasOrigin && IsOwnOrigin(facts.origin, config.port)))
    return Verdict::kWrongOrigin;
  if (facts.chunked) return Verdict::kTooLarge;
  if (facts.contentLength && *facts.contentLength > maxBody) return Verdict::kTooLarge;
  return landing ? Verdict::kLanding : Verdict::kPass;
}

std::string RefusalText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kWrongHost:
      return "Adresse refusée : l'atelier ne répond qu'à l'adresse 127.0.0.1 qu'il a écrite.";
    case Verdict::kNoSecret:
      return "Accès refusé : ouvrez l'atelier par l'adresse complète qu'il a écrite au "
             "démarrage (ou relancez « atelier »).";
    case Verdict::kWrongOrigin:
      return "Modification refusée : elle ne vient pas d'une page de l'atelier.";
    case Verdict::kTooLarge:
      return "Envoi refusé : trop volumineux.";
    case Verdict::kPass:
    case Verdict::kLanding:
      break;
  }
  return {};
}

int RefusalStatus(Verdict verdict) {
  switch (verdict) {
    case Verdict::kWrongHost: return 421;
    case Verdict::kNoSecret:
    case Verdict::kWrongOrigin: return 403;
    case Verdict::kTooLarge: return 413;
    case Verdict::kPass:
    case Verdict::kLanding: break;
  }
  return 200;
}

}  // namespace web
