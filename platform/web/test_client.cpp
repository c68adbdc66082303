#include "platform/web/test_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace web::testing {

std::string RawResponse::Header(const std::string& lowerName) const {
  auto it = headers.find(lowerName);
  return it == headers.end() ? std::string() : it->second;
}

namespace {
RawResponse Parse(const std::string& raw) {
  RawResponse r;
  size_t headEnd = raw.find("\r\n\r\n");
  if (raw.compare(0, 9, "HTTP/1.1 ") != 0 || raw.size() < 12 || headEnd == std::string::npos)
    return r;
  r.status = std::atoi(raw.c_str() + 9);
  size_t at = raw.find("\r\n") + 2;
  while (at < headEnd) {
    size_t end = raw.find("\r\n", at);
    std::string line = raw.substr(at, end - at);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      if (r.headers.count(name)) r.headers[name] += "\n" + value;
      else r.headers[name] = value;
    }
    at = end + 2;
  }
  r.body = raw.substr(headEnd + 4);
  return r;
}
}  // namespace

RawResponse Send(int port, const std::string& request, int timeoutMs, const char* address) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  if (inet_pton(AF_INET, address, &addr.sin_addr) != 1) {
    close(fd);
    return {};
  }
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return {};
  }
  size_t sent = 0;
  while (sent < request.size()) {
    ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may close early on a refused upload
    sent += size_t(n);
  }
  std::string raw;
  char buf[65536];
  for (;;) {
    // Enough read once the announced body is in.
    size_t headEnd = raw.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      RawResponse partial = Parse(raw);
      std::string length = partial.Header("content-length");
      if (!length.empty() && raw.size() - headEnd - 4 >= size_t(std::stoul(length))) break;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) break;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    raw.append(buf, size_t(n));
  }
  close(fd);
  return Parse(raw);
}

std::string RefreshTarget(const RawResponse& response) {
  const std::string marker = "content=\"0;url=";
  size_t at = response.body.find(marker);
  if (at == std::string::npos) return {};
  at += marker.size();
  std::string url = response.body.substr(at, response.body.find('"', at) - at);
  for (size_t amp; (amp = url.find("&amp;")) != std::string::npos;) url.replace(amp, 5, "&");
  return url;
}

std::string Compose(const std::string& method, const std::string& target, int port,
                    const std::string& cookie, const std::string& origin, const std::string& body,
                    const std::string& contentType) {
  std::string r = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                  "\r\nConnection: close\r\n";
  if (!cookie.empty()) r += "Cookie: " + cookie + "\r\n";
  if (!origin.empty()) r += "Origin: " + origin + "\r\n";
  if (method != "GET" && method != "HEAD")
    r += "Content-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  return r + "\r\n" + body;
}

}  // namespace web::testing
