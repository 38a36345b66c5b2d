#include "loopback_server.hpp"
#include "telemetry/dispatch.hpp"
#include "telemetry/http_post.hpp"

#include <gtest/gtest.h>

#include <chrono>

using namespace zq::telemetry;

TEST(HttpPost, ReportsStatusOrFailureKind) {
  for (int status : {200, 204, 299, 300, 404, 500}) {
    zq::test::LoopbackServer server(status);
    HttpOutcome out = http_post_json(server.url(), {"Content-Type: application/json"}, "{}", {2000, 2000});
    ASSERT_TRUE(out.answered) << out.error;
    EXPECT_EQ(out.status, status);
  }
}

TEST(HttpPost, RefusesUnsafeEndpointsWithoutConnecting) {
  for (const char* url : {"http://example.invalid/x", "ftp://127.0.0.1/", "file:///etc/passwd", "not a url", "",
                          "http://user:secret@10.0.0.1/?token=abc"}) {
    HttpOutcome out = http_post_json(url, {}, "{}", {1000, 1000});
    EXPECT_FALSE(out.answered) << url;
    EXPECT_EQ(out.error.find("secret"), std::string::npos);
    EXPECT_EQ(out.error.find("token"), std::string::npos);
  }
  EXPECT_FALSE(refuse_endpoint("https://api.example.com/repos/a/b/dispatches").has_value());
  EXPECT_FALSE(refuse_endpoint("http://127.0.0.1:9/x").has_value());
  EXPECT_FALSE(refuse_endpoint("http://[::1]:9/x").has_value());
  EXPECT_TRUE(refuse_endpoint("http://127.0.0.1.example.com/x").has_value());
}

TEST(HttpPost, SilentServerEndsAtTheTotalLimit) {
  zq::test::LoopbackServer server(0);
  auto start = std::chrono::steady_clock::now();
  HttpOutcome out = http_post_json(server.url("/?q=hidden"), {}, "{}", {1000, 600});
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(out.answered);
  EXPECT_NE(out.error.find("Timeout"), std::string::npos) << out.error;
  EXPECT_EQ(out.error.find("hidden"), std::string::npos);
  EXPECT_LT(s, 10.0);  // the server never answers: without the limit this would not end
}

TEST(Dispatch, SendsHeadersInOrderAndOnly204Counts) {
  zq::test::LoopbackServer ok(204);
  DispatchJob job{ok.url(), "tok123", R"({"client_payload":{"events":[1]},"event_type":"zavaroza-telemetry"})"};
  EXPECT_TRUE(telemetry_dispatch_event(job));
  auto seen = ok.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].head.rfind("POST /repos/a/b/dispatches HTTP/1.1\r\n", 0), 0u);
  const std::string& h = seen[0].head;
  size_t a = h.find("\r\nAuthorization: token tok123\r\n"), b = h.find("\r\nAccept: application/vnd.github+json\r\n"),
         c = h.find("\r\nContent-Type: application/json\r\n"), d = h.find("\r\nUser-Agent: zavaroza/2.7.5\r\n");
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);
  EXPECT_NE(d, std::string::npos);
  EXPECT_EQ(seen[0].body, job.body);

  zq::test::LoopbackServer other(200);
  job.endpoint = other.url();
  EXPECT_FALSE(telemetry_dispatch_event(job));
  EXPECT_EQ(other.connections(), 1);
}

TEST(Dispatch, QueueDeliversInBackground) {
  zq::test::LoopbackServer server(204);
  for (int i = 0; i < 3; ++i) enqueue_dispatch({server.url(), "t", std::to_string(i)});
  ASSERT_TRUE(wait_dispatch_idle(std::chrono::seconds(60)));
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i].body, std::to_string(i));
}

TEST(Dispatch, SilentEndpointIsAbandonedAfterFiveSeconds) {
  zq::test::LoopbackServer server(0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(telemetry_dispatch_event({server.url(), "t", "{}"}));
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(s, 4.5);
  EXPECT_LT(s, 20.0);  // room for a loaded runner; the server would never answer
}

TEST(Dispatch, FullQueueDropsTheOldest) {
  zq::test::LoopbackServer stuck(0);
  zq::test::LoopbackServer server(204);
  enqueue_dispatch({stuck.url(), "t", "first"});
  // Let the sender take the first job, so the queue holds only the later ones.
  for (int i = 0; i < 100 && stuck.connections() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int total = static_cast<int>(kDispatchQueueCapacity) + 44;
  for (int i = 0; i < total; ++i) enqueue_dispatch({server.url(), "t", std::to_string(i)});
  ASSERT_TRUE(wait_dispatch_idle(std::chrono::seconds(30)));
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), kDispatchQueueCapacity);
  EXPECT_EQ(seen.front().body, "44");
  EXPECT_EQ(seen.back().body, std::to_string(total - 1));
}
