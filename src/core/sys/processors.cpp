/*
 * Counts the processors the calling thread may be scheduled on, falling back to the online count
 * when the affinity mask cannot be read.
 */
#include "core/sys/processors.hpp"

#include <sched.h>
#include <unistd.h>

namespace zq::platform {

uint64_t available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<uint64_t>(n);
  }
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

}  // namespace zq::platform
