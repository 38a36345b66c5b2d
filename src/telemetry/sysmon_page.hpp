// The system-monitor page: one measured snapshot of this machine drawn as
// cards (CPU, memory, disks, system) by a small inline script.
#pragma once
#include "core/text/json/writer.hpp"
#include "telemetry/sysinfo.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::telemetry {

// One element of the snapshot's "disks" array, or nothing for a disk that
// reports no capacity.
std::optional<std::string> sysmon_disk_json(const DiskInfo& disk, json::Escape mode = json::Escape::Standard);

// The snapshot object text (keys in their fixed order, no blanks); the
// script form can stand inside an inline <script>.
std::string sysmon_snapshot_json(const SystemSnapshot& s, json::Escape mode = json::Escape::Standard);

// The whole page for a snapshot taken at `taken_unix_s`. `bg_color` must have
// passed `sysmon_bg_color_ok`.
std::string build_sysmon_page_text(const SystemSnapshot& s, std::string_view bg_color, uint32_t update_interval_ms,
                                   int64_t taken_unix_s);

// A background value is written into CSS: it may not close the rule or the
// style element.
bool sysmon_bg_color_ok(std::string_view bg_color);

// Takes a fresh snapshot (about 120 ms) and builds its page.
std::string build_sysmon_page(std::string_view bg_color, uint32_t update_interval_ms);

}  // namespace zq::telemetry
