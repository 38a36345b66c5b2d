/*
 * Builds a machine snapshot by reading kernel text files and asking the system for host, kernel
 * and disk figures. CPU load needs two readings of the running counters with a pause between them,
 * and usage_pct turns the difference into a percentage. The parsers take plain text and return
 * values, while take_system_snapshot does the reading and combines the results. A source that
 * cannot be read leaves its fields at their defaults or a fallback, so a snapshot is returned even
 * when some sources fail.
 */
#include "telemetry/sysinfo.hpp"

#include "telemetry/store.hpp"

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace zq::telemetry {

namespace {

// Drops empty lines and keeps a last line without a line feed. The views point into the text,
// which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    if (nl > pos) out.push_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return out;
}

std::vector<std::string_view> split_blanks(std::string_view line) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > pos) out.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

// Reads leading digits and stops at the first other character: "123.45" gives 123, and text
// without a leading digit gives 0.
uint64_t to_u64(std::string_view s) {
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  return v;
}

uint64_t meminfo_bytes(std::string_view text, std::string_view key) {
  for (std::string_view line : split_lines(text)) {
    // The colon must follow the key directly, so a longer name that starts with the key does not
    // match. The file counts in units of 1024 bytes: "MemTotal: 2000 kB" gives 2048000.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      auto parts = split_blanks(line.substr(key.size() + 1));
      return parts.empty() ? 0 : to_u64(parts[0]) * 1024;
    }
  }
  return 0;
}

uint64_t count_processes() {
  DIR* d = ::opendir("/proc");
  if (d == nullptr) return 0;
  uint64_t n = 0;
  while (dirent* e = ::readdir(d)) {
    const char* p = e->d_name;
    if (*p == '\0') continue;
    bool digits = true;
    for (; *p; ++p)
      if (*p < '0' || *p > '9') digits = false;
    // Process directories are the entries of /proc whose names are all digits.
    if (digits) ++n;
  }
  ::closedir(d);
  return n;
}

std::vector<CpuTimes> read_cpu_times() {
  auto text = read_file_text("/proc/stat");
  return text ? parse_proc_stat(*text) : std::vector<CpuTimes>{};
}

}  // namespace

std::vector<CpuTimes> parse_proc_stat(std::string_view text) {
  std::vector<CpuTimes> out;
  for (std::string_view line : split_lines(text)) {
    if (line.substr(0, 3) != "cpu") continue;
    auto parts = split_blanks(line);
    if (parts.size() < 5) continue;
    CpuTimes t;
    // user nice system idle iowait irq softirq steal (guest time is inside user)
    for (size_t i = 1; i < parts.size() && i <= 8; ++i) {
      uint64_t v = to_u64(parts[i]);
      t.total += v;
      // Fields 4 and 5 are waiting time, so they count in the total only. "cpu 10 0 5 80 5 0 0 0"
      // gives total 100 and busy 15.
      if (i != 4 && i != 5) t.busy += v;
    }
    if (parts[0] == "cpu") {
      // The line for all processors goes to the front wherever it stands, since
      // take_system_snapshot reads index 0 as the whole machine.
      out.insert(out.begin(), t);
    } else {
      out.push_back(t);
    }
  }
  return out;
}

float usage_pct(const CpuTimes& before, const CpuTimes& after) {
  // The counters are unsigned, so a value that went backwards would wrap to a huge difference; an
  // unchanged total would divide by zero.
  if (after.total <= before.total || after.busy < before.busy) return 0.0f;
  // From busy 100 of 1000 to busy 150 of 1200 is 50 / 200, or 25 percent.
  double pct = static_cast<double>(after.busy - before.busy) / static_cast<double>(after.total - before.total) * 100.0;
  return static_cast<float>(pct < 0 ? 0 : pct > 100 ? 100 : pct);
}

std::vector<std::string> parse_mount_points(std::string_view mounts_text) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (std::string_view line : split_lines(mounts_text)) {
    auto parts = split_blanks(line);
    if (parts.size() < 2) continue;
    std::string_view device = parts[0];
    if (device.substr(0, 5) != "/dev/" || device.substr(0, 9) == "/dev/loop") continue;
    // A device mounted at several places is reported at the first one only, so its space is not
    // listed twice.
    if (!seen.insert(std::string(device)).second) continue;
    std::string point;
    std::string_view raw = parts[1];
    for (size_t i = 0; i < raw.size(); ++i) {
      // The mount table writes a blank as \040, which decodes to 0 * 64 + 4 * 8 + 0 = 32. Decoding
      // comes after the split, so a blank in a path cannot break the columns.
      if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '3') {
        point.push_back(static_cast<char>((raw[i + 1] - '0') * 64 + (raw[i + 2] - '0') * 8 + (raw[i + 3] - '0')));
        i += 3;
      } else {
        point.push_back(raw[i]);
      }
    }
    out.push_back(std::move(point));
  }
  return out;
}

std::string os_release_pretty_name(std::string_view text) {
  for (std::string_view line : split_lines(text)) {
    constexpr std::string_view key = "PRETTY_NAME=";
    if (line.substr(0, key.size()) != key) continue;
    std::string_view v = line.substr(key.size());
    // Quotes go only as a matching pair; the size test keeps a lone quote from being taken as both
    // ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    return std::string(v);
  }
  return {};
}

SystemSnapshot take_system_snapshot(unsigned interval_ms) {
  SystemSnapshot s;
  std::vector<CpuTimes> before = read_cpu_times();
  std::this_thread::sleep_for(std::chrono::milliseconds(interval_ms));
  std::vector<CpuTimes> after = read_cpu_times();
  // Entries are paired by index, so a processor count that changed during the pause leaves the
  // percentages at 0 and the core list empty.
  if (!before.empty() && before.size() == after.size()) {
    s.cpu_pct = usage_pct(before[0], after[0]);
    for (size_t i = 1; i < after.size(); ++i) s.core_pcts.push_back(usage_pct(before[i], after[i]));
  }
  long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  s.cpu_count = !s.core_pcts.empty() ? s.core_pcts.size() : online > 0 ? static_cast<uint64_t>(online) : 1;

  if (auto meminfo = read_file_text("/proc/meminfo")) {
    s.total_mem = meminfo_bytes(*meminfo, "MemTotal");
    s.available_mem = meminfo_bytes(*meminfo, "MemAvailable");
    // Without a MemAvailable figure, free memory stands in for it.
    if (s.available_mem == 0) s.available_mem = meminfo_bytes(*meminfo, "MemFree");
  }
  s.processes = count_processes();
  if (auto up = read_file_text("/proc/uptime")) s.uptime_s = to_u64(*up);

  char host[256] = {};
  // One byte less than the buffer is offered, so the zeroed last byte ends the text even if the
  // name is cut.
  if (::gethostname(host, sizeof host - 1) == 0) s.host_name = host;
  if (auto rel = read_file_text("/etc/os-release")) s.os_long_name = os_release_pretty_name(*rel);
  utsname uts{};
  if (::uname(&uts) == 0) s.os_version = std::string(uts.sysname) + " " + uts.release;

  if (auto mounts = read_file_text("/proc/self/mounts")) {
    for (std::string& point : parse_mount_points(*mounts)) {
      struct statvfs st {};
      DiskInfo d;
      // When this call fails the disk stays in the list with total 0, and sysmon_disk_json later
      // leaves it out.
      if (::statvfs(point.c_str(), &st) == 0) {
        d.total = static_cast<uint64_t>(st.f_blocks) * st.f_frsize;
        d.available = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
      }
      d.name = std::move(point);
      s.disks.push_back(std::move(d));
    }
  }
  return s;
}

}  // namespace zq::telemetry
