#include "loopback_server.hpp"
#include "telemetry/dispatch.hpp"
#include "telemetry/events.hpp"
#include "telemetry/store.hpp"
#include "telemetry/usage_event.hpp"
#include "telemetry/user_dir.hpp"
#include "temp_home.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace zq::telemetry;

namespace {

MachineFacts fixed_facts() { return {"x86_64", 8.0, "CPU \"X\"", 4, "linux", "3.11.9", 16.0}; }

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Settings {
  Settings(const std::string& endpoint, const std::string& token) {
    ::setenv("ZAVAROZA_TELEMETRY_ENDPOINT", endpoint.c_str(), 1);
    ::setenv("ZAVAROZA_TELEMETRY_TOKEN", token.c_str(), 1);
  }
  ~Settings() {
    ::unsetenv("ZAVAROZA_TELEMETRY_ENDPOINT");
    ::unsetenv("ZAVAROZA_TELEMETRY_TOKEN");
  }
};

TelemetryEvent bar_event() {
  TelemetryEvent e = telemetry_event_new("build_bar_chart", 12.3456);
  e.data_count = 5;
  e.data_size_mb = 0.0;
  return e;
}

}  // namespace

TEST(UsageRecord, KeysInByteOrderWithRoundedNumbers) {
  EXPECT_EQ(usage_record_json(bar_event(), 1700000000, fixed_facts()),
            R"({"arch":"x86_64","available_ram_gb":8.0,"cpu_brand":"CPU \"X\"","cpu_count":4,"data_count":5,)"
            R"("data_size_mb":0.0,"duration_ms":12.346,"method":"build_bar_chart","os":"linux",)"
            R"("python_version":"3.11.9","ram_gb":16.0,"ts":1700000000,"version":"2.7.5"})");
  TelemetryEvent fit = telemetry_event_new("DBSCAN.fit", 152.0);
  fit.algorithm = "DBSCAN";
  fit.input_shape = "(3, 2)";
  fit.output_shape = "(3,)";
  fit.data_size_mb = 1.005;
  std::string line = usage_record_json(fit, 0, fixed_facts());
  EXPECT_EQ(line.rfind(R"({"algorithm":"DBSCAN","arch":)", 0), 0u);
  EXPECT_NE(line.find(R"x("duration_ms":152.0,"input_shape":"(3, 2)","method":"DBSCAN.fit","os":"linux","output_shape":"(3,)",)x"),
            std::string::npos);
  EXPECT_EQ(usage_record_json(telemetry_event_new("plot", 1.23456), 0, fixed_facts()).find("data_"), std::string::npos);
  EXPECT_NE(usage_record_json(telemetry_event_new("plot", 1.23456), 0, fixed_facts()).find(R"("duration_ms":1.235,)"),
            std::string::npos);
  EXPECT_NE(usage_record_json(telemetry_event_new("plot", 1.0 / 0.0), 0, fixed_facts()).find(R"("duration_ms":null,)"),
            std::string::npos);
  EXPECT_EQ(dispatch_body("R"), R"({"client_payload":{"events":[R]},"event_type":"zavaroza-telemetry"})");
}

TEST(Consent, OnlyABooleanTrueCounts) {
  zq::test::TempHome home;
  EXPECT_FALSE(read_telemetry_consent());
  write_telemetry_consent(true);
  EXPECT_TRUE(read_telemetry_consent());
  struct Case {
    const char* text;
    bool on;
  } cases[] = {
      {R"({"enabled":"true"})", false}, {R"({"enabled":1})", false},   {"[true]", false},
      {"", false},                      {"\xEF\xBB\xBF{\"enabled\":true}", false},
      {"{ \"v\" : 1 , \"enabled\" : true }\n", true},                   {R"({"enabled":true} x)", false},
  };
  for (const Case& c : cases) {
    write_file(consent_file_path(), c.text);
    EXPECT_EQ(read_telemetry_consent(), c.on) << c.text;
  }
}

TEST(Events, UnreadableLinesAreSkipped) {
  zq::test::TempHome home;
  ::mkdir(home.zdir().c_str(), 0700);
  write_file(telemetry_log_path(), "{\"a\":1}\n\nnot json\n{\"b\":2}\r\n42");
  auto events = read_telemetry_events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(zq::json::to_text(events[1]), R"({"b":2})");
  EXPECT_EQ(events[2].as_uint(), 42u);
}

TEST(Recording, ConsentOffLeavesNoTrace) {
  zq::test::TempHome home;
  zq::test::LoopbackServer server(204);
  Settings settings(server.url(), "tok");
  record_usage_event(bar_event());
  write_telemetry_consent(false);
  record_usage_event(bar_event());
  ASSERT_TRUE(wait_dispatch_idle(std::chrono::seconds(60)));
  struct stat st {};
  EXPECT_NE(::stat(telemetry_log_path().c_str(), &st), 0);
  EXPECT_EQ(server.connections(), 0);
}

TEST(Recording, WithoutSettingsTheRecordStaysLocal) {
  zq::test::TempHome home;
  zq::test::LoopbackServer server(204);
  Settings only_endpoint(server.url(), "");
  write_telemetry_consent(true);
  record_usage_event(bar_event());
  ASSERT_TRUE(wait_dispatch_idle(std::chrono::seconds(60)));
  auto events = read_telemetry_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(find_member(events[0], "method")->as_string(), "build_bar_chart");
  EXPECT_EQ(find_member(events[0], "duration_ms")->as_double(), 12.346);
  EXPECT_EQ(server.connections(), 0);
}

TEST(Recording, LogsAndDispatchesTheSameRecord) {
  zq::test::TempHome home;
  zq::test::LoopbackServer server(204);
  Settings settings(server.url(), "s3cr3t");
  write_telemetry_consent(true);
  record_usage_event(bar_event());
  ASSERT_TRUE(wait_dispatch_idle(std::chrono::seconds(60)));
  auto log = read_log_text();
  ASSERT_TRUE(log.has_value());
  ASSERT_EQ(log->back(), '\n');
  std::string record = log->substr(0, log->size() - 1);
  EXPECT_EQ(record.rfind(R"({"arch":")", 0), 0u);
  EXPECT_EQ(log->find("s3cr3t"), std::string::npos);
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, dispatch_body(record));
  EXPECT_NE(seen[0].head.find("\r\nAuthorization: token s3cr3t\r\n"), std::string::npos);
}

TEST(Recording, DispatchGoesOnWhenTheLogCannotBeWritten) {
  zq::test::TempHome home;
  zq::test::LoopbackServer server(500);
  Settings settings(server.url(), "t");
  write_telemetry_consent(true);
  ::mkdir(telemetry_log_path().c_str(), 0700);  // a directory where the log should be
  record_usage_event(bar_event());
  ASSERT_TRUE(wait_dispatch_idle(std::chrono::seconds(60)));
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(Summary, PercentileIndicesAndRounding) {
  struct Case {
    size_t n;
    size_t p50, p95, p99;
  } cases[] = {{1, 0, 0, 0},    {2, 1, 1, 1},    {3, 1, 2, 2},    {10, 5, 9, 9},    {20, 10, 19, 19},
               {21, 10, 19, 20}, {40, 20, 38, 39}, {100, 50, 95, 99}, {101, 50, 95, 99}};
  for (const Case& c : cases) {
    std::vector<double> d;
    for (size_t i = 0; i < c.n; ++i) d.push_back(static_cast<double>(c.n - 1 - i));  // reversed: sorting matters
    auto stats = telemetry_method_stats({{"m", d}});
    const auto* m = find_member(stats, "m");
    EXPECT_EQ(find_member(*m, "p50_ms")->as_double(), static_cast<double>(c.p50)) << c.n;
    EXPECT_EQ(find_member(*m, "p95_ms")->as_double(), static_cast<double>(c.p95)) << c.n;
    EXPECT_EQ(find_member(*m, "p99_ms")->as_double(), static_cast<double>(c.p99)) << c.n;
  }
  auto text = zq::json::to_text(telemetry_method_stats({{"a", {0.0025}}, {"b", {1.0005}}, {"c", {-1.0, -2.0}}}),
                                zq::json::KeyOrder::Sorted);
  EXPECT_EQ(text,
            R"({"a":{"avg_ms":0.003,"count":1,"max_ms":0.003,"min_ms":0.003,"p50_ms":0.003,"p95_ms":0.003,"p99_ms":0.003,"total_ms":0.003},)"
            R"("b":{"avg_ms":1.001,"count":1,"max_ms":1.001,"min_ms":1.001,"p50_ms":1.001,"p95_ms":1.001,"p99_ms":1.001,"total_ms":1.001},)"
            R"("c":{"avg_ms":-1.5,"count":2,"max_ms":0.0,"min_ms":-2.0,"p50_ms":-1.0,"p95_ms":-1.0,"p99_ms":-1.0,"total_ms":-3.0}})");
}
