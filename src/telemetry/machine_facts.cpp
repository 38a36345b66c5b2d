/*
 * Reads memory sizes and the processor name from /proc, and adds build, processor-count and Python
 * facts. The /proc readings pass through text: machine_facts_query joins them with '|', and
 * parse_facts_query_output turns that line back into values, with defaults for unusable fields.
 * machine_facts does this once and keeps the result for the life of the process.
 */
#include "telemetry/machine_facts.hpp"
#include "core/sys/platform.hpp"
#include "core/sys/processors.hpp"

#include "telemetry/python_version.hpp"
#include "telemetry/store.hpp"

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace zq::telemetry {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Keeps only 0-9 and reads them as a double; nothing when no digit is left.
bool digits_value(std::string_view field, double& out) {
  // This is how a unit disappears: "16384256 kB" reads as 16384256. A sign or decimal point goes
  // too, so "1.5" reads as 15.
  std::string digits;
  for (char c : field)
    if (c >= '0' && c <= '9') digits.push_back(c);
  if (digits.empty()) return false;
  out = std::strtod(digits.c_str(), nullptr);
  return true;
}

// The value of a "Key:   value" line of a /proc text file.
std::string_view proc_field(std::string_view text, std::string_view key) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    size_t colon = line.find(':');
    // Trimming the key removes the tab that /proc/cpuinfo puts before its colon. The first match
    // wins, so where "model name" repeats for each processor, the first one is read. The result
    // points into text, which must outlive it.
    if (colon != std::string_view::npos && trim(line.substr(0, colon)) == key) return trim(line.substr(colon + 1));
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return {};
}

uint64_t logical_processors() {
  // A count of 0 becomes 1, so a record never claims a machine without processors.
  const uint64_t n = platform::available_processors();
  return n > 0 ? n : 1;
}


}  // namespace

double round_decimals(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

QueriedFacts parse_facts_query_output(std::string_view output) {
  std::string_view text = trim(output);
  std::string_view fields[3];
  int count = 1;
  size_t first = text.find('|');
  if (first == std::string_view::npos) {
    fields[0] = text;
  } else {
    fields[0] = text.substr(0, first);
    // Only two separators count, so a '|' inside the name survives: "1073741824|524288|A|B" gives
    // 1.0, 0.5 and "A|B".
    size_t second = text.find('|', first + 1);
    if (second == std::string_view::npos) {
      fields[1] = text.substr(first + 1);
      count = 2;
    } else {
      fields[1] = text.substr(first + 1, second - first - 1);
      fields[2] = text.substr(second + 1);
      count = 3;
    }
  }
  QueriedFacts facts;
  double v = 0;
  // The divisors differ because the units do: bytes to GiB here, KiB to GiB for the second field.
  if (digits_value(fields[0], v)) facts.ram_gb = round_decimals(v / 1073741824.0, 2);
  if (count >= 2 && digits_value(fields[1], v)) facts.available_ram_gb = round_decimals(v / 1048576.0, 2);
  if (count == 3) {
    std::string_view brand = trim(fields[2]);
    if (!brand.empty()) facts.cpu_brand = std::string(brand);
  }
  return facts;
}

std::string machine_facts_query() {
  std::string total = "0", free_kib = "0", brand = "Unknown";
  if (auto meminfo = read_file_text("/proc/meminfo")) {
    // MemTotal is in KiB; the first field is in bytes.
    double kib = 0;
    std::string_view t = proc_field(*meminfo, "MemTotal");
    // A MemTotal of 16384256 kB becomes 16777478144 bytes, which the parser turns into 15.63 GiB.
    if (digits_value(t, kib)) total = std::to_string(static_cast<unsigned long long>(kib) * 1024ULL);
    std::string_view a = proc_field(*meminfo, "MemAvailable");
    // MemFree stands in where the kernel gives no MemAvailable. The " kB" suffix stays in the
    // text, since the parser drops it.
    if (a.empty()) a = proc_field(*meminfo, "MemFree");
    if (!a.empty()) free_kib = std::string(a);
  }
  if (auto cpuinfo = read_file_text("/proc/cpuinfo")) {
    std::string_view name = proc_field(*cpuinfo, "model name");
    if (!name.empty()) brand = std::string(name);
  }
  return total + "|" + free_kib + "|" + brand;
}

MachineFacts collect_system_info() {
  QueriedFacts q = parse_facts_query_output(machine_facts_query());
  MachineFacts f;
  f.arch = platform::kArchName;
  f.available_ram_gb = q.available_ram_gb;
  f.cpu_brand = std::move(q.cpu_brand);
  f.cpu_count = logical_processors();
  f.os = "linux";
  f.python_version = python_version();
  f.ram_gb = q.ram_gb;
  return f;
}

// Threads that arrive during the first call wait until the facts are built. The available memory
// is therefore the reading at that moment, not a current one.
const MachineFacts& machine_facts() {
  // Built once and never destroyed: dispatch threads may still read it at exit.
  static const MachineFacts* facts = new MachineFacts(collect_system_info());
  return *facts;
}

}  // namespace zq::telemetry
