// The workshop's server over a class folder of the test's own, on a free port of
// 127.0.0.1, and the requests the page sends it (its cookie, its origin).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/web/gate.h"
#include "platform/web/http_server.h"
#include "platform/web/secret.h"
#include "platform/web/test_client.h"
#include "teacher/atelier/workshop.h"
#include "tests/support/e2e.h"

namespace atelier {

class WorkshopServerTest : public ::testing::Test {
 protected:
  // `folderEnd` is put after the class folder's path as the workshop is given it.
  explicit WorkshopServerTest(const std::string& folderEnd = "")
      : ws_(classe_.path().string() + folderEnd, std::string(SUITE_BIN_DIR) + "/",
            std::string(SUITE_BIN_DIR) + "/"),
        secret_(web::NewSecret()),
        server_(BuildRoutes(ws_), secret_) {
    std::string why;
    EXPECT_TRUE(server_.Bind(0, why)) << why;
    port_ = server_.Port();
    server_.Start();
  }

  std::string Cookie() const { return web::CookieName(port_) + "=" + secret_; }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  web::testing::RawResponse Get(const std::string& target, bool cookie = true) {
    return web::testing::Send(port_, web::testing::Compose("GET", target, port_, cookie ? Cookie() : "", ""));
  }
  web::testing::RawResponse Post(const std::string& target, const nlohmann::json& body) {
    return web::testing::Send(port_, web::testing::Compose("POST", target, port_, Cookie(), Origin(), body.dump()));
  }

  e2e::TempDir classe_;
  Workshop ws_;
  std::string secret_;
  web::Server server_;
  int port_ = 0;
};

}  // namespace atelier
