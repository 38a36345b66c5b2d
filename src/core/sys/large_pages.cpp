/*
 * Trims a buffer of at least 4 MiB inward to 2 MiB boundaries and advises that range, ignoring
 * madvise's result.
 */
#include "core/sys/large_pages.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zq::sys {

void advise_large_pages(const void* begin, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kLarge = std::size_t{4} << 20;
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (bytes < kLarge) return;
  const auto at = reinterpret_cast<std::uintptr_t>(begin);
  // Rounding inward spares neighbouring memory: 4 MiB starting at 3 MiB ends at 7, so 4 to 6 is
  // advised.
  const std::uintptr_t first = (at + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (at + bytes) & ~(kHuge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

}  // namespace zq::sys
