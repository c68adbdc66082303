// A small HTTP server for a local web application: listens on 127.0.0.1 only, answers
// only through the routes it is given, each request first let through by the gate
// (gate.h). Handlers run one at a time, on the server's threads.
//
// Life: Bind, then Start (serving begins), then Wait until the page asks to close, a
// signal, or the idle bound passes without any request; the destructor stops and joins.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/web/gate.h"

namespace web {

enum class Access { kRead, kWrite };
inline constexpr uint64_t kSmallBody = 1 << 20;

struct Request {
  std::string method, path, body, contentType;
  std::map<std::string, std::string> query;
  // The query parameter, or "" when absent.
  std::string Query(const std::string& key) const;
};

struct Response {
  int status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

using Handler = std::function<Response(const Request&)>;

struct Route {
  std::string method;  // "GET", "POST", "PUT", "DELETE"
  std::string path;    // matched exactly
  Access access = Access::kRead;
  uint64_t maxBody = kSmallBody;
  Handler handler;
};


class Server {
 public:
  enum class End { kNone, kClosed, kIdle, kSignal };

  Server(std::vector<Route> routes, std::string secret);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // On 127.0.0.1: `port`, or a free one when 0. False with a French reason.
  bool Bind(int port, std::string& why);
  int Port() const { return port_; }
  // http://127.0.0.1:PORT/?cle=SECRET
  std::string FirstAddress() const;
  // Where the first address sends the browser once its cookie is set ("/" unless told;
  // a path of this server): it answers a page that goes there. Before Start.
  void SetLandingTarget(std::string path);

  // Serving begins, on threads of the server's own.
  void Start();
  // Until End arrives (RequestEnd, a signal once EndOnSignals was called, or `idle`
  // without a request; zero: no idle end).
  End Wait(std::chrono::milliseconds idle);
  // From any thread (a handler, a signal watcher).
  void RequestEnd(End why);

  // Ctrl-C, SIGTERM and SIGHUP end Wait with kSignal. Call before Start, from the thread
  // that starts everything: the signals are blocked in every thread made afterwards.
  static void EndOnSignals(Server& server);

  // Requests answered so far (for tests and benchmarks).
  uint64_t Answered() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace web
