#include "telemetry/store.hpp"
#include "telemetry/user_dir.hpp"
#include "temp_home.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace zq::telemetry;

namespace {
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}
}  // namespace

TEST(UserDir, EnvironmentOrder) {
  zq::test::TempHome home;
  EXPECT_EQ(user_config_dir(), home.dir() + "/.zavaroza");
  ::setenv("USERPROFILE", "/profile", 1);
  EXPECT_EQ(user_config_dir(), "/profile/.zavaroza");
  ::setenv("USERPROFILE", "", 1);  // set but empty still counts
  EXPECT_EQ(user_config_dir(), ".zavaroza");
  ::unsetenv("USERPROFILE");
  ::setenv("HOME", "/home/demo", 1);
  EXPECT_EQ(telemetry_log_path(), "/home/demo/.zavaroza/telemetry.jsonl");
  ::unsetenv("HOME");
  EXPECT_EQ(user_config_dir(), "./.zavaroza");
}

TEST(Store, ConsentFileIsExactAndDirectoryPrivate) {
  zq::test::TempHome home;
  write_telemetry_consent(true);
  EXPECT_EQ(slurp(home.zdir() + "/consent.json"), R"({"enabled":true,"version":"2.7.5"})");
  struct stat st {};
  ASSERT_EQ(::stat(home.zdir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  write_telemetry_consent(false);
  EXPECT_EQ(slurp(home.zdir() + "/consent.json"), R"({"enabled":false,"version":"2.7.5"})");
}

TEST(Store, AppendNeedsTheDirectoryAndClearCreatesTheLog) {
  zq::test::TempHome home;
  append_usage_record(R"({"a":1})");
  EXPECT_FALSE(exists(home.zdir()));
  ::mkdir(home.zdir().c_str(), 0700);
  EXPECT_FALSE(read_log_text().has_value());
  clear_telemetry_log();
  EXPECT_EQ(slurp(telemetry_log_path()), "");
  append_usage_record(R"({"a":1})");
  append_usage_record(R"({"b":2})");
  EXPECT_EQ(*read_log_text(), "{\"a\":1}\n{\"b\":2}\n");
}

TEST(Store, RemovingTheSentPartKeepsLaterLines) {
  zq::test::TempHome home;
  ::mkdir(home.zdir().c_str(), 0700);
  append_usage_record("1");
  std::string sent = *read_log_text();
  append_usage_record("2");
  EXPECT_TRUE(remove_sent_prefix(sent));
  EXPECT_EQ(*read_log_text(), "2\n");
  // A log that no longer starts with what was sent is left alone.
  EXPECT_FALSE(remove_sent_prefix("9\n"));
  EXPECT_EQ(*read_log_text(), "2\n");
  EXPECT_TRUE(remove_sent_prefix("2\n"));
  EXPECT_EQ(*read_log_text(), "");
}

TEST(Store, InvalidUtf8MakesTheLogUnreadable) {
  zq::test::TempHome home;
  ::mkdir(home.zdir().c_str(), 0700);
  std::ofstream(telemetry_log_path(), std::ios::binary) << "1\n\xff\n2\n";
  EXPECT_FALSE(read_log_text().has_value());
}

TEST(Store, SplitsLines) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(split_log_lines("a\n\nb\r\nc"), (V{"a", "", "b", "c"}));
  EXPECT_EQ(split_log_lines("a\n"), (V{"a"}));
  EXPECT_EQ(split_log_lines("a\r"), (V{"a\r"}));
  EXPECT_EQ(split_log_lines(""), V{});
}

TEST(Store, LossyUtf8) {
  EXPECT_EQ(utf8_lossy("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(utf8_lossy("a\xff" "b"), "a\xEF\xBF\xBD" "b");
}
