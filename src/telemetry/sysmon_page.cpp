/*
 * Renders a machine snapshot as one self-contained HTML page with inline style and script.
 * build_sysmon_page measures the machine and passes the figures to build_sysmon_page_text, which
 * writes the header as HTML text and places the snapshot, as JSON, inside the script. Host and
 * system names are made valid UTF-8, shortened and then escaped, in that order. The background
 * value is copied into the CSS unchanged, so callers must check it with sysmon_bg_color_ok first.
 */
#include "telemetry/sysmon_page.hpp"

#include "telemetry/store.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zq::telemetry {

namespace {

// The included text must expand to string literals, as it forms the initializer.
// build_sysmon_page_text fills its __DATA__, __TAKEN__ and __INTERVAL__ markers.
constexpr std::string_view kScript =
#include "telemetry/sysmon_script.inc"
    ;

constexpr std::string_view kStyleRules =
    ".sm-header{text-align:center;margin-bottom:24px}"
    ".sm-title{font-size:22px;font-weight:800;color:#f1f5f9;letter-spacing:-.02em}"
    ".sm-sub{font-size:13px;color:#475569;margin-top:5px}"
    ".sm-grid{display:grid;grid-template-columns:repeat(auto-fit,minmax(280px,1fr));gap:16px;margin-bottom:16px}"
    ".sm-card{background:#0d1117;border:1px solid #1e293b;border-radius:12px;padding:20px}"
    ".sm-card-title{font-size:11px;font-weight:700;text-transform:uppercase;letter-spacing:.08em;color:#475569;"
    "margin-bottom:14px}"
    ".sm-value{font-size:32px;font-weight:800;line-height:1}"
    ".sm-unit{font-size:13px;font-weight:400;color:#94a3b8;margin-left:4px}"
    ".sm-bar-bg{width:100%;height:8px;background:#1e293b;border-radius:4px;margin-top:12px;overflow:hidden}"
    ".sm-bar-fill{height:100%;border-radius:4px;transition:width .6s ease}"
    ".sm-disk-row{display:flex;align-items:center;gap:10px;margin-bottom:8px;font-size:12px}"
    ".sm-disk-name{color:#94a3b8;width:80px;overflow:hidden;text-overflow:ellipsis;white-space:nowrap;flex-shrink:0}"
    ".sm-disk-bar-bg{flex:1;height:6px;background:#1e293b;border-radius:3px;overflow:hidden}"
    ".sm-disk-bar{height:100%;border-radius:3px;transition:width .6s ease}"
    ".sm-disk-pct{color:#e2e8f0;width:36px;text-align:right;flex-shrink:0}"
    ".sm-stat-row{display:flex;gap:12px;margin-top:12px}"
    ".sm-stat{flex:1;background:#0a0f1c;border-radius:8px;padding:10px;text-align:center}"
    ".sm-stat-val{font-size:18px;font-weight:700;color:#f1f5f9}"
    ".sm-stat-lbl{font-size:10px;color:#475569;text-transform:uppercase;letter-spacing:.06em;margin-top:2px}"
    ".sm-gauge-wrap{display:flex;align-items:center;justify-content:center}"
    ".sm-ts{font-size:10px;color:#334155;text-align:center;margin-top:12px}";

std::string one_decimal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The first `n` characters (code points) of UTF-8 text.
std::string_view cut_chars(std::string_view s, size_t n) {
  // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls just
  // before the start of character n + 1 and never inside one. Text of n characters or fewer comes
  // back whole.
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == n) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

// Works in a single pass over the input, so the ampersand of an entity just written is not escaped
// again: "a<b" becomes "a&lt;b".
void append_html_text(std::string& out, std::string_view s) {
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
}

// Replaces the first occurrence only; text without the marker is returned unchanged.
std::string replace_once(std::string text, std::string_view marker, std::string_view with) {
  size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), with);
  return text;
}

// The result does not depend on the local time zone: 0 gives "1970-01-01 00:00:00 UTC".
std::string utc_time_text(int64_t unix_s) {
  std::time_t t = static_cast<std::time_t>(unix_s);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

}  // namespace

std::optional<std::string> sysmon_disk_json(const DiskInfo& disk, json::Escape mode) {
  // Leaving here also keeps the percentage below from dividing by zero.
  if (disk.total == 0) return std::nullopt;
  std::string name = utf8_lossy(disk.name);
  if (name.empty()) name = "Disk";
  // Both figures are unsigned, so more available than total counts as nothing used instead of
  // wrapping around.
  uint64_t used = disk.available > disk.total ? 0 : disk.total - disk.available;
  double pct = static_cast<double>(used) / static_cast<double>(disk.total) * 100.0;
  if (!(pct >= 0)) pct = 0;
  if (pct > 4294967295.0) pct = 4294967295.0;
  std::string out = "{\"name\":";
  json::append_string(out, name, mode);
  out += ",\"used\":" + std::to_string(used);
  out += ",\"total\":" + std::to_string(disk.total);
  // The fraction is dropped, not rounded: total 300 with 100 available gives used 200 and pct 66.
  out += ",\"pct\":" + std::to_string(static_cast<uint64_t>(pct)) + "}";
  return out;
}

std::string sysmon_snapshot_json(const SystemSnapshot& s, json::Escape mode) {
  std::string out = "{\"cpu_pct\":" + one_decimal(static_cast<double>(s.cpu_pct));
  out += ",\"cpu_count\":" + std::to_string(s.cpu_count);
  out += ",\"cpu_cores\":[";
  // At most eight processors are listed, while cpu_count above still gives the full number.
  for (size_t i = 0; i < s.core_pcts.size() && i < 8; ++i) {
    if (i) out += ',';
    out += one_decimal(static_cast<double>(s.core_pcts[i]));
  }
  uint64_t used = s.available_mem > s.total_mem ? 0 : s.total_mem - s.available_mem;
  // A total of 0 means the memory figures could not be read and gives 0.0. A total of 16000 with
  // 4000 available gives 75.0.
  double mem_pct = s.total_mem == 0 ? 0.0 : static_cast<double>(used) / static_cast<double>(s.total_mem) * 100.0;
  out += "],\"mem_pct\":" + one_decimal(mem_pct);
  out += ",\"used_mem\":" + std::to_string(used);
  out += ",\"total_mem\":" + std::to_string(s.total_mem);
  out += ",\"disks\":[";
  bool first = true;
  // The limit applies to the disks looked at, not to those written, so a disk without capacity
  // among the first six makes the list shorter.
  for (size_t i = 0; i < s.disks.size() && i < 6; ++i) {
    if (auto entry = sysmon_disk_json(s.disks[i], mode)) {
      // The comma depends on what was written, not on the index, because the first disk may have
      // been left out.
      if (!first) out += ',';
      out += *entry;
      first = false;
    }
  }
  out += "],\"processes\":" + std::to_string(s.processes);
  out += ",\"uptime_s\":" + std::to_string(s.uptime_s) + "}";
  return out;
}

bool sysmon_bg_color_ok(std::string_view bg_color) {
  // A semicolon would end the declaration, a brace could close or open a rule, and an angle
  // bracket could begin a closing style tag. An empty value passes.
  return bg_color.find_first_of("<>{};") == std::string_view::npos;
}

std::string build_sysmon_page_text(const SystemSnapshot& s, std::string_view bg_color, uint32_t update_interval_ms,
                                   int64_t taken_unix_s) {
  std::string host = s.host_name.empty() ? std::string("localhost") : utf8_lossy(s.host_name);
  // The distribution's name is preferred, then the kernel name and release, then a fixed text.
  std::string system = !s.os_long_name.empty() ? utf8_lossy(s.os_long_name)
                       : !s.os_version.empty() ? utf8_lossy(s.os_version)
                                               : std::string("Unknown OS");

  // The script form of escaping is needed because disk names end up inside the inline script
  // element, where the standard form is not enough.
  std::string script = replace_once(std::string(kScript), "__DATA__", sysmon_snapshot_json(s, json::Escape::Script));
  script = replace_once(std::move(script), "__TAKEN__", std::to_string(taken_unix_s));
  script = replace_once(std::move(script), "__INTERVAL__", std::to_string(update_interval_ms));

  std::string page;
  page.reserve(kScript.size() + kStyleRules.size() + 1024);
  page +=
      "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><meta name=\"viewport\" "
      "content=\"width=device-width,initial-scale=1\"><title>ZavaRoza Sysmon</title><style>";
  page += "*{box-sizing:border-box;margin:0;padding:0}body{background:";
  // Written without escaping; sysmon_body makes the required check before it asks for the page.
  page += bg_color;
  page += ";color:#e2e8f0;font-family:system-ui,-apple-system,Arial,sans-serif;padding:20px;min-height:100vh}";
  page += kStyleRules;
  page +=
      "</style></head><body><div class=\"sm-header\"><div class=\"sm-title\">System Monitor</div><div "
      "class=\"sm-sub\">";
  // Cutting comes before escaping, so the limit counts visible characters and no entity is split.
  append_html_text(page, cut_chars(host, 28));
  page += " &middot; ";
  append_html_text(page, cut_chars(system, 44));
  page += " &middot; ";
  page += std::to_string(s.cpu_count);
  page += " cores</div></div><div class=\"sm-grid\" id=\"sm-grid\"></div><div class=\"sm-ts\" id=\"sm-ts\">Snapshot taken ";
  page += utc_time_text(taken_unix_s);
  page += "</div><script>";
  page += script;
  page += "</script></body></html>";
  return page;
}

std::string build_sysmon_page(std::string_view bg_color, uint32_t update_interval_ms) {
  // Blocks the calling thread for the 120 ms between the two CPU readings.
  SystemSnapshot s = take_system_snapshot(120);
  int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  // A clock set before 1970 is shown as 0.
  return build_sysmon_page_text(s, bg_color, update_interval_ms, now < 0 ? 0 : now);
}

}  // namespace zq::telemetry
