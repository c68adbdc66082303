// A bare HTTP/1.1 client over 127.0.0.1 for the tests of local servers: it sends exactly
// the bytes it is given (any Host, Origin or length, a body announced but never sent), so
// that the tests can play a hostile page or process.
#pragma once

#include <map>
#include <string>

namespace web::testing {

struct RawResponse {
  int status = 0;  // 0: no answer (connection refused or closed)
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string Header(const std::string& lowerName) const;
};

// Sends `request` (a whole request, head and body as given) to 127.0.0.1:port and reads
// the answer until the server closes or the announced length is read. Waits at most
// `timeoutMs` for each read.
RawResponse Send(int port, const std::string& request, int timeoutMs = 5000,
                 const char* address = "127.0.0.1");

// Where a page that sends the browser on (<meta http-equiv="refresh" content="0;url=...">)
// sends it, its "&amp;" read back as "&"; empty when the page has none.
std::string RefreshTarget(const RawResponse& response);

// A request with the usual head: Host 127.0.0.1:PORT, the cookie and the Origin when given
// (empty: none), Content-Length of the body for a method with one.
std::string Compose(const std::string& method, const std::string& target, int port,
                    const std::string& cookie, const std::string& origin,
                    const std::string& body = {}, const std::string& contentType = "application/json");

}  // namespace web::testing
