// A small system-information reader for the system-monitor page: CPU usage
// over a short interval, memory, processes, host, system name, uptime and the
// mounted disks, all from /proc and statvfs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq::telemetry {

struct DiskInfo {
  std::string name;  // the mount point
  uint64_t total = 0;
  uint64_t available = 0;
};

struct SystemSnapshot {
  float cpu_pct = 0;                 // all processors, over the interval
  std::vector<float> core_pcts;      // per logical processor, in /proc/stat order
  uint64_t cpu_count = 0;            // logical processors
  uint64_t total_mem = 0;            // bytes
  uint64_t available_mem = 0;        // bytes
  uint64_t processes = 0;
  uint64_t uptime_s = 0;
  std::string host_name;             // empty when unknown
  std::string os_long_name;          // empty when unknown
  std::string os_version;            // empty when unknown
  std::vector<DiskInfo> disks;       // in mount-table order
};

// Reads the counters, waits `interval_ms`, reads them again.
SystemSnapshot take_system_snapshot(unsigned interval_ms);

// Pure parts, kept apart for testing.
struct CpuTimes {
  uint64_t busy = 0, total = 0;
};
// The "cpu" line first, then one entry per "cpuN" line.
std::vector<CpuTimes> parse_proc_stat(std::string_view text);
float usage_pct(const CpuTimes& before, const CpuTimes& after);
// Mounts of real block devices ("/dev/..."), each device once, in table order;
// octal escapes (\040) in mount points decoded.
std::vector<std::string> parse_mount_points(std::string_view mounts_text);
// PRETTY_NAME of an os-release text, quotes removed; empty when missing.
std::string os_release_pretty_name(std::string_view text);

}  // namespace zq::telemetry
