// Facts about the machine and interpreter carried by every usage record,
// gathered once per process on the first recording made with consent on.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::telemetry {

// The plot module's version, as every record and request names it.
inline constexpr std::string_view kPackageVersion = "2.7.5";
inline constexpr std::string_view kUserAgentHeader = "User-Agent: zavaroza/2.7.5";

struct MachineFacts {
  std::string arch;         // the architecture the library is built for
  double available_ram_gb;  // free physical memory in GiB, 2 decimals
  std::string cpu_brand;    // processor name, "Unknown" when not known
  uint64_t cpu_count;       // logical processors available to the process
  std::string os;           // lower-case word of the build's system
  std::string python_version;
  double ram_gb;            // total physical memory in GiB, 2 decimals
};

// The three queried facts, read from one line "total bytes|free KiB|name".
struct QueriedFacts {
  double ram_gb = 0.0;
  double available_ram_gb = 0.0;
  std::string cpu_brand = "Unknown";
};
// Pure: trims the text, splits it at the first two '|', keeps only the digits
// of the two counts, and falls back field by field (0.0, 0.0, "Unknown").
QueriedFacts parse_facts_query_output(std::string_view output);

// Our own query of this machine, printed in the form the parser reads:
// total memory in bytes, available memory in KiB and the processor name.
std::string machine_facts_query();

// Multiplies by 10^decimals, rounds half away from zero, divides back.
double round_decimals(double value, int decimals);

// Gathers the facts now (never fails).
MachineFacts collect_system_info();
// The process-wide facts: gathered on the first call, then reused.
const MachineFacts& machine_facts();

}  // namespace zq::telemetry
