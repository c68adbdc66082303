// The server on 127.0.0.1, driven by a bare client that can send what a hostile page or
// another account's process would.
#include "platform/web/http_server.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/web/secret.h"
#include "platform/web/test_client.h"

namespace web {
namespace {

using testing::Compose;
using testing::RawResponse;
using testing::RefreshTarget;
using testing::Send;

class ServerTest : public ::testing::Test {
 protected:
  ServerTest() : secret_(NewSecret()) {
    std::vector<Route> routes;
    routes.push_back({"GET", "/", Access::kRead, kSmallBody, [](const Request&) {
                        return Response{200, "text/html; charset=utf-8", "<p>page</p>", {}};
                      }});
    routes.push_back({"GET", "/api/echo", Access::kRead, kSmallBody, [](const Request& rq) {
                        return Response{200, "text/plain", rq.Query("mot"), {}};
                      }});
    routes.push_back({"POST", "/api/ecrire", Access::kWrite, 100, [this](const Request& rq) {
                        ++writes_;
                        return Response{200, "text/plain", std::to_string(rq.body.size()), {}};
                      }});
    routes.push_back({"POST", "/api/fermer", Access::kWrite, kSmallBody, [this](const Request&) {
                        server_->RequestEnd(Server::End::kClosed);
                        return Response{200, "application/json", "{}", {}};
                      }});
    server_ = std::make_unique<Server>(std::move(routes), secret_);
    std::string why;
    EXPECT_TRUE(server_->Bind(0, why)) << why;
    port_ = server_->Port();
    server_->Start();
  }

  std::string Cookie() const { return CookieName(port_) + "=" + secret_; }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  RawResponse Get(const std::string& target, const std::string& cookie) {
    return Send(port_, Compose("GET", target, port_, cookie, ""));
  }
  RawResponse Post(const std::string& target, const std::string& body, const std::string& origin) {
    return Send(port_, Compose("POST", target, port_, Cookie(), origin, body));
  }

  std::string secret_;
  std::unique_ptr<Server> server_;
  int port_ = 0;
  int writes_ = 0;
};

TEST_F(ServerTest, FirstAddressSetsTheCookieAndLeavesTheSecretOutOfTheAddress) {
  ASSERT_EQ(secret_.size(), 32u);
  EXPECT_EQ(server_->FirstAddress(),
            "http://127.0.0.1:" + std::to_string(port_) + "/?cle=" + secret_);
  RawResponse r = Get("/?cle=" + secret_, "");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(RefreshTarget(r), "/");
  EXPECT_EQ(r.Header("set-cookie").rfind(Cookie() + ";", 0), 0u) << r.Header("set-cookie");
  r = Get("/", Cookie());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "<p>page</p>");
  EXPECT_NE(r.Header("content-security-policy").find("default-src 'self'"), std::string::npos);
  EXPECT_EQ(r.Header("x-content-type-options"), "nosniff");
}

TEST(ServerLanding, GoesOnlyToAPathOfItsOwn) {
  for (const auto& [asked, landing] : {std::pair{"/exercice.html?ouvert=1", "/exercice.html?ouvert=1"},
                                       std::pair{"//example.org/", "/"},
                                       std::pair{"http://example.org/", "/"},
                                       std::pair{"/\\example.org", "/"},
                                       std::pair{"/a\r\nSet-Cookie: x=1", "/"}}) {
    const std::string secret = NewSecret();
    Server server({}, secret);
    std::string why;
    ASSERT_TRUE(server.Bind(0, why)) << why;
    server.SetLandingTarget(asked);
    server.Start();
    RawResponse r = Send(server.Port(), Compose("GET", "/?cle=" + secret, server.Port(), "", ""));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(RefreshTarget(r), landing) << asked;
  }
}

TEST_F(ServerTest, EveryRequestNeedsTheSecret) {
  for (const char* target : {"/", "/api/echo?mot=a", "/inconnu", "/?cle=faux"}) {
    RawResponse r = Get(target, "");
    EXPECT_EQ(r.status, 403) << target;
    EXPECT_NE(r.body.find("Accès refusé"), std::string::npos) << target;
  }
  EXPECT_EQ(Get("/", CookieName(port_) + "=" + std::string(32, '0')).status, 403);
  // A browser that navigates there is told in a page, in French.
  RawResponse page = Send(port_, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                                     "\r\nAccept: text/html,*/*\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(page.status, 403);
  EXPECT_NE(page.Header("content-type").find("text/html"), std::string::npos);
  EXPECT_NE(page.body.find("<html lang=\"fr\">"), std::string::npos);
  EXPECT_NE(page.body.find("Accès refusé"), std::string::npos);
  EXPECT_EQ(Get("/api/echo?mot=bonjour", Cookie()).body, "bonjour");
  EXPECT_EQ(Get("/inconnu", Cookie()).status, 404);
}

TEST_F(ServerTest, HostMustNameTheLoopbackAndPort) {
  for (const std::string& host : {std::string("attaquant.example:") + std::to_string(port_),
                                  std::string("127.0.0.1:1"), std::string("127.0.0.1")}) {
    std::string rq = "GET / HTTP/1.1\r\nHost: " + host + "\r\nCookie: " + Cookie() +
                     "\r\nConnection: close\r\n\r\n";
    RawResponse r = Send(port_, rq);
    EXPECT_EQ(r.status, 421) << host;
    EXPECT_NE(r.body.find("Adresse refusée"), std::string::npos);
  }
  std::string rq = "GET / HTTP/1.1\r\nHost: localhost:" + std::to_string(port_) + "\r\nCookie: " +
                   Cookie() + "\r\nConnection: close\r\n\r\n";
  EXPECT_EQ(Send(port_, rq).status, 200);
}

TEST_F(ServerTest, WritesNeedTheOwnOrigin) {
  EXPECT_EQ(Post("/api/ecrire", "abc", "").status, 403);
  EXPECT_EQ(Post("/api/ecrire", "abc", "http://example.org").status, 403);
  EXPECT_EQ(Post("/api/ecrire", "abc", "null").status, 403);
  EXPECT_EQ(writes_, 0);
  RawResponse r = Post("/api/ecrire", "abc", Origin());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "3");
  EXPECT_EQ(writes_, 1);
}

TEST_F(ServerTest, OversizedUploadIsRefusedBeforeItIsRead) {
  // A gigabyte announced and never sent: the answer comes at once.
  std::string rq = "POST /api/ecrire HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                   "\r\nCookie: " + Cookie() + "\r\nOrigin: " + Origin() +
                   "\r\nContent-Length: 1000000000\r\nContent-Type: application/octet-stream\r\n\r\n";
  auto start = std::chrono::steady_clock::now();
  RawResponse r = Send(port_, rq, 3000);
  EXPECT_EQ(r.status, 413);
  EXPECT_NE(r.body.find("trop volumineux"), std::string::npos);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Just over the route's bound, sent whole.
  EXPECT_EQ(Post("/api/ecrire", std::string(101, 'x'), Origin()).status, 413);
  // Chunked, length unannounced.
  rq = "POST /api/ecrire HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\nCookie: " +
       Cookie() + "\r\nOrigin: " + Origin() + "\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n";
  EXPECT_EQ(Send(port_, rq).status, 413);
  EXPECT_EQ(writes_, 0);
}

TEST_F(ServerTest, ListensOnlyOn127001) {
  // Another loopback address of the same machine reaches nothing.
  EXPECT_EQ(Send(port_, Compose("GET", "/", port_, Cookie(), ""), 1000, "127.0.0.2").status, 0);
  EXPECT_EQ(Send(port_, Compose("GET", "/", port_, Cookie(), ""), 1000, "127.0.0.1").status, 200);
}

TEST_F(ServerTest, APortInUseIsRefusedInFrench) {
  Server other({}, NewSecret());
  std::string why;
  EXPECT_FALSE(other.Bind(port_, why));
  EXPECT_NE(why.find("déjà pris"), std::string::npos) << why;
}

TEST_F(ServerTest, EndsOnClose) {
  EXPECT_EQ(Post("/api/fermer", "{}", Origin()).status, 200);
  EXPECT_EQ(server_->Wait(std::chrono::milliseconds(0)), Server::End::kClosed);
}

TEST_F(ServerTest, EndsAfterTheIdleBound) {
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Get("/", Cookie()).status, 200);
  EXPECT_EQ(server_->Wait(std::chrono::milliseconds(300)), Server::End::kIdle);
  // The server counts whole milliseconds: its bound may end up to one before ours.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(299));
}

}  // namespace
}  // namespace web
