#include "plot/statistical/common/page_buffer.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zq::plot {

void reserve_page_text(std::string& s, size_t bytes) {
  s.reserve(bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t kLarge = size_t{8} << 20;
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  if (s.capacity() < kLarge) return;
  const auto begin = reinterpret_cast<uintptr_t>(s.data());
  const uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t last = (begin + s.capacity()) & ~(kHuge - 1);
  // Advice only: a refusal changes nothing but the speed.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace zq::plot
