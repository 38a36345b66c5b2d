#include "telemetry/sysmon_page.hpp"

#include <gtest/gtest.h>

using namespace zq::telemetry;

TEST(SysmonDisk, EntryText) {
  struct Case {
    DiskInfo disk;
    const char* json;  // nullptr: no entry
  } cases[] = {
      {{"Data", 1000, 1}, R"({"name":"Data","used":999,"total":1000,"pct":99})"},
      {{"", 10, 5}, R"({"name":"Disk","used":5,"total":10,"pct":50})"},
      {{"x", 10, 20}, R"({"name":"x","used":0,"total":10,"pct":0})"},
      {{"full", 10, 0}, R"({"name":"full","used":10,"total":10,"pct":100})"},
      {{"a\"b\\", 1000, 1}, R"({"name":"a\"b\\","used":999,"total":1000,"pct":99})"},
      {{"bad\xff", 4, 1}, "{\"name\":\"bad\xEF\xBF\xBD\",\"used\":3,\"total\":4,\"pct\":75}"},
      {{"empty", 0, 0}, nullptr},
  };
  for (const Case& c : cases) {
    auto got = sysmon_disk_json(c.disk);
    if (c.json == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.disk.name;
    } else {
      ASSERT_TRUE(got.has_value()) << c.disk.name;
      EXPECT_EQ(*got, c.json);
    }
  }
}

TEST(SysmonSnapshot, ObjectTextKeepsOrderAndLimits) {
  SystemSnapshot s;
  s.cpu_pct = 12.34f;
  s.cpu_count = 16;
  for (int i = 0; i < 16; ++i) s.core_pcts.push_back(static_cast<float>(i) + 0.25f);
  s.total_mem = 1000;
  s.available_mem = 250;
  s.processes = 42;
  s.uptime_s = 3725;
  for (int i = 0; i < 9; ++i) s.disks.push_back({"d" + std::to_string(i), i == 2 ? 0u : 100u, 50});
  EXPECT_EQ(sysmon_snapshot_json(s),
            R"({"cpu_pct":12.3,"cpu_count":16,"cpu_cores":[0.2,1.2,2.2,3.2,4.2,5.2,6.2,7.2],"mem_pct":75.0,)"
            R"("used_mem":750,"total_mem":1000,"disks":[{"name":"d0","used":50,"total":100,"pct":50},)"
            R"({"name":"d1","used":50,"total":100,"pct":50},{"name":"d3","used":50,"total":100,"pct":50},)"
            R"({"name":"d4","used":50,"total":100,"pct":50},{"name":"d5","used":50,"total":100,"pct":50}],)"
            R"("processes":42,"uptime_s":3725})");
  SystemSnapshot empty;
  EXPECT_NE(sysmon_snapshot_json(empty).find(R"("mem_pct":0.0,)"), std::string::npos);
}

TEST(SysmonPage, HeadingScriptAndSnapshotLabel) {
  SystemSnapshot s;
  s.cpu_count = 4;
  s.host_name = std::string(40, 'h');
  s.os_long_name = std::string(60, 'o');
  s.disks.push_back({"</script><b>", 10, 5});
  std::string page = build_sysmon_page_text(s, "#123456", 500, 0);
  EXPECT_EQ(page.rfind("<!DOCTYPE html><html><head><meta charset=\"UTF-8\">", 0), 0u);
  EXPECT_NE(page.find("body{background:#123456;color:#e2e8f0;"), std::string::npos);
  EXPECT_NE(page.find("<div class=\"sm-sub\">" + std::string(28, 'h') + " &middot; " + std::string(44, 'o') +
                      " &middot; 4 cores</div>"),
            std::string::npos);
  EXPECT_NE(page.find("id=\"sm-ts\">Snapshot taken 1970-01-01 00:00:00 UTC</div>"), std::string::npos);
  EXPECT_NE(page.find("},500);"), std::string::npos);
  EXPECT_NE(page.find("const DATA={\"cpu_pct\":0.0,"), std::string::npos);
  // The disk name cannot end the script.
  EXPECT_EQ(page.find("</script><b>"), std::string::npos);
  EXPECT_EQ(page.find("Math.random"), std::string::npos);
  EXPECT_EQ(page.find("__"), std::string::npos);
  // Fallbacks of the heading.
  SystemSnapshot bare;
  bare.os_version = "Linux 6.1";
  EXPECT_NE(build_sysmon_page_text(bare, "x", 1, 0).find(">localhost &middot; Linux 6.1 &middot; 0 cores<"),
            std::string::npos);
  EXPECT_NE(build_sysmon_page_text(SystemSnapshot{}, "x", 1, 0).find("Unknown OS"), std::string::npos);
}

TEST(SysmonPage, BackgroundThatCouldLeaveTheRuleIsRefused) {
  for (const char* bad : {"red;}", "</style>", "a{b", "x>y"}) EXPECT_FALSE(sysmon_bg_color_ok(bad)) << bad;
  for (const char* good : {"#0a0f1c", "rgb(1,2,3)", "transparent"}) EXPECT_TRUE(sysmon_bg_color_ok(good)) << good;
}

TEST(SysInfo, ProcStatUsage) {
  auto before = parse_proc_stat("cpu  100 0 100 800 0 0 0 0 0 0\ncpu0 50 0 50 400 0 0 0 0\ncpu1 50 0 50 400 0 0 0 0\nintr 1\n");
  auto after = parse_proc_stat("cpu  150 0 150 900 0 0 0 0 0 0\ncpu0 100 0 100 400 0 0 0 0\ncpu1 50 0 50 500 0 0 0 0\n");
  ASSERT_EQ(before.size(), 3u);
  EXPECT_FLOAT_EQ(usage_pct(before[0], after[0]), 50.0f);
  EXPECT_FLOAT_EQ(usage_pct(before[1], after[1]), 100.0f);
  EXPECT_FLOAT_EQ(usage_pct(before[2], after[2]), 0.0f);
  EXPECT_FLOAT_EQ(usage_pct(after[0], after[0]), 0.0f);
}

TEST(SysInfo, MountTableAndOsRelease) {
  auto points = parse_mount_points(
      "proc /proc proc rw 0 0\n/dev/sda1 / ext4 rw 0 0\n/dev/loop0 /snap/x squashfs ro 0 0\n"
      "/dev/sdb1 /mnt/my\\040disk ext4 rw 0 0\n/dev/sda1 /bind ext4 rw 0 0\ntmpfs /tmp tmpfs rw 0 0\n");
  EXPECT_EQ(points, (std::vector<std::string>{"/", "/mnt/my disk"}));
  EXPECT_EQ(os_release_pretty_name("NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(os_release_pretty_name("NAME=x\n"), "");
}

TEST(SysInfo, LiveSnapshotIsFilled) {
  SystemSnapshot s = take_system_snapshot(20);
  EXPECT_GE(s.cpu_count, 1u);
  EXPECT_GT(s.total_mem, 0u);
  EXPECT_GT(s.processes, 0u);
  EXPECT_GE(s.cpu_pct, 0.0f);
  EXPECT_LE(s.cpu_pct, 100.0f);
}
