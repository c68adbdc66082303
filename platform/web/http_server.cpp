#include "platform/web/http_server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace web {
namespace {

// Threads that serve: enough for a browser's parallel connections, each kept open only
// briefly, while the handlers themselves run one at a time.
constexpr size_t kThreads = 8;
constexpr time_t kKeepAliveSeconds = 2;

void SetCommonHeaders(httplib::Response& res) {
  // Nothing from anywhere else: scripts, styles, images and fonts come from the server.
  res.set_header("Content-Security-Policy",
                 "default-src 'self'; img-src 'self' blob: data:; object-src 'none'; "
                 "base-uri 'none'; frame-ancestors 'none'; form-action 'self'");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Frame-Options", "DENY");
}

std::atomic<Server*> signalTarget{nullptr};

std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

}  // namespace

std::string Request::Query(const std::string& key) const {
  auto it = query.find(key);
  return it == query.end() ? std::string() : it->second;
}

struct Server::Impl {
  httplib::Server http;
  std::vector<Route> routes;
  GateConfig gate;
  std::string landing = "/";
  std::thread thread;
  std::mutex handlerMutex;  // handlers run one at a time

  std::mutex endMutex;
  std::condition_variable endChanged;
  End end = End::kNone;
  std::atomic<int64_t> lastRequestMs{0};
  std::atomic<uint64_t> answered{0};

  static int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  const Route* Find(const std::string& method, const std::string& path) const {
    for (const Route& r : routes)
      if (r.path == path && (r.method == method || (method == "HEAD" && r.method == "GET")))
        return &r;
    return nullptr;
  }

  // A browser's navigation, which shows a page, rather than the page's own call.
  static bool WantsPage(const httplib::Request& req) {
    return req.method == "GET" && req.get_header_value("Accept").find("text/html") != std::string::npos;
  }

  static void Refuse(httplib::Response& res, int status, const std::string& text, bool page = false) {
    res.status = status;
    SetCommonHeaders(res);
    // The body of a refused upload is never read: the connection cannot be reused.
    res.set_header("Connection", "close");
    if (page)
      res.set_content("<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
                      "<title>Atelier de l'enseignant</title></head><body><h1>Atelier de "
                      "l'enseignant</h1><p>" + EscapeHtml(text) + "</p></body></html>\n",
                      "text/html; charset=utf-8");
    else
      res.set_content("{\"erreur\":\"" + text + "\"}", "application/json; charset=utf-8");
  }

  httplib::Server::HandlerResponse Gatekeep(const httplib::Request& req, httplib::Response& res) {
    lastRequestMs = NowMs();
    RequestFacts facts;
    facts.method = req.method;
    facts.path = req.path;
    std::string host = req.get_header_value("Host");
    std::string origin = req.get_header_value("Origin");
    std::string cookie = req.get_header_value("Cookie");
    std::string key = req.get_param_value("cle");
    facts.host = host;
    facts.hasOrigin = req.has_header("Origin");
    facts.origin = origin;
    facts.cookie = cookie;
    facts.queryKey = key;
    if (req.has_header("Content-Length")) {
      const std::string length = req.get_header_value("Content-Length");
      uint64_t n = 0;
      bool digits = !length.empty() && length.size() <= 19;
      for (char c : length) {
        if (c < '0' || c > '9') digits = false;
        else n = n * 10 + uint64_t(c - '0');
      }
      facts.contentLength = digits ? n : UINT64_MAX;
    }
    const std::string coding = req.get_header_value("Transfer-Encoding");
    facts.chunked = !coding.empty();
    const Route* route = Find(req.method, req.path);
    Verdict verdict = Check(gate, facts, route && route->access == Access::kWrite,
                            route ? route->maxBody : 0);
    if (verdict == Verdict::kLanding) {
      SetCommonHeaders(res);
      // A page of this server sends the browser on, rather than a redirect: a first
      // address reached from a local file (the browser is given one, so that the secret
      // is on no command line) starts a cross-site chain, in which a redirect would not
      // carry the SameSite=Strict cookie, while a navigation made by this page does.
      res.status = 200;
      res.set_header("Set-Cookie", SetCookieValue(gate));
      const std::string target = EscapeHtml(landing);
      res.set_content("<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
                      "<meta http-equiv=\"refresh\" content=\"0;url=" + target + "\">"
                      "<title>Atelier de l'enseignant</title></head><body><p><a href=\"" + target +
                      "\">Ouvrir l'atelier</a></p></body></html>\n",
                      "text/html; charset=utf-8");
      ++answered;
      return httplib::Server::HandlerResponse::Handled;
    }
    if (verdict != Verdict::kPass) {
      Refuse(res, RefusalStatus(verdict), RefusalText(verdict), WantsPage(req));
      ++answered;
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!route) {
      Refuse(res, 404, "Cette page de l'atelier n'existe pas.", WantsPage(req));
      ++answered;
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  }

  void Dispatch(const httplib::Request& req, httplib::Response& res) {
    const Route* route = Find(req.method, req.path);
    if (!route) {  // the gate already answered such a request
      Refuse(res, 404, "Cette page de l'atelier n'existe pas.");
      return;
    }
    Request rq;
    rq.method = req.method;
    rq.path = req.path;
    rq.body = req.body;
    rq.contentType = req.get_header_value("Content-Type");
    for (const auto& [k, v] : req.params) rq.query.emplace(k, v);
    Response answer;
    {
      std::lock_guard<std::mutex> lock(handlerMutex);
      answer = route->handler(rq);
    }
    SetCommonHeaders(res);
    res.status = answer.status;
    for (const auto& [k, v] : answer.headers) {
      // A page that brings its own policy (a printable sheet with its style inline and no
      // script at all, a report the workshop's own page frames) has it in place of the
      // common one, not beside it.
      if (k == "Content-Security-Policy" || k == "X-Frame-Options") res.headers.erase(k);
      res.set_header(k, v);
    }
    res.set_content(answer.body, answer.contentType);
    lastRequestMs = NowMs();
    ++answered;
  }
};

Server::Server(std::vector<Route> routes, std::string secret) : impl_(std::make_unique<Impl>()) {
  impl_->routes = std::move(routes);
  impl_->gate.secret = std::move(secret);
  httplib::Server& http = impl_->http;
  http.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  http.set_keep_alive_timeout(kKeepAliveSeconds);
  http.set_read_timeout(10);
  http.set_write_timeout(10);
  uint64_t largest = 0;
  for (const Route& r : impl_->routes) largest = std::max(largest, r.maxBody);
  http.set_payload_max_length(size_t(largest));
  Impl* impl = impl_.get();
  http.set_pre_routing_handler(
      [impl](const httplib::Request& req, httplib::Response& res) { return impl->Gatekeep(req, res); });
  auto dispatch = [impl](const httplib::Request& req, httplib::Response& res) { impl->Dispatch(req, res); };
  http.Get(".*", dispatch);
  http.Post(".*", dispatch);
  http.Put(".*", dispatch);
  http.Delete(".*", dispatch);
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    SetCommonHeaders(res);
    res.set_content(res.status == 413 ? "{\"erreur\":\"Envoi refusé : trop volumineux.\"}"
                                      : "{\"erreur\":\"Requête refusée.\"}",
                    "application/json; charset=utf-8");
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    SetCommonHeaders(res);
    res.status = 500;
    res.set_content("{\"erreur\":\"Erreur interne de l'atelier.\"}", "application/json; charset=utf-8");
  });
}

Server::~Server() {
  if (signalTarget.load() == this) signalTarget = nullptr;
  impl_->http.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

bool Server::Bind(int port, std::string& why) {
  impl_->http.set_address_family(AF_INET);
  // Not the library's SO_REUSEPORT: a second server must not share the port.
  impl_->http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  if (port == 0) {
    port_ = impl_->http.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      why = "aucun port libre sur 127.0.0.1";
      port_ = 0;
      return false;
    }
  } else {
    if (port < 1 || port > 65535 || !impl_->http.bind_to_port("127.0.0.1", port)) {
      why = "le port " + std::to_string(port) + " de 127.0.0.1 est déjà pris ou interdit";
      return false;
    }
    port_ = port;
  }
  impl_->gate.port = port_;
  return true;
}

std::string Server::FirstAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?cle=" + impl_->gate.secret;
}

void Server::SetLandingTarget(std::string path) {
  // A path of this server only: "//host" would send the browser elsewhere.
  if (!path.empty() && path[0] == '/' && path.rfind("//", 0) != 0 &&
      path.find_first_of("\r\n\\") == std::string::npos)
    impl_->landing = std::move(path);
}

void Server::Start() {
  impl_->lastRequestMs = Impl::NowMs();
  impl_->thread = std::thread([this] {
    impl_->http.listen_after_bind();
    // The listener ending by itself (not by Stop) ends the workshop too.
    RequestEnd(End::kClosed);
  });
  // A stop that came before the listener ran would be lost, and the join would wait.
  for (int i = 0; i < 2000 && !impl_->http.is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Server::End Server::Wait(std::chrono::milliseconds idle) {
  std::unique_lock<std::mutex> lock(impl_->endMutex);
  for (;;) {
    if (impl_->end != End::kNone) return impl_->end;
    if (idle.count() <= 0) {
      impl_->endChanged.wait(lock);
      continue;
    }
    const int64_t left = impl_->lastRequestMs.load() + idle.count() - Impl::NowMs();
    if (left <= 0) return impl_->end = End::kIdle;
    impl_->endChanged.wait_for(lock, std::chrono::milliseconds(left));
  }
}

void Server::RequestEnd(End why) {
  std::lock_guard<std::mutex> lock(impl_->endMutex);
  if (impl_->end == End::kNone) impl_->end = why;
  impl_->endChanged.notify_all();
}

uint64_t Server::Answered() const { return impl_->answered.load(); }

void Server::EndOnSignals(Server& server) {
  signalTarget = &server;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set] {
    int got = 0;
    while (sigwait(&set, &got) == 0)
      if (Server* s = signalTarget.load()) {
        s->RequestEnd(End::kSignal);
        return;
      }
  }).detach();
}

}  // namespace web
