/*
 * Size arithmetic that refuses an oversized request by throwing InputError, with the caller's
 * label for the quantity in the message.
 */
#include "ml/linalg/matrix.hpp"

#include <unistd.h>

#include <limits>

namespace zq::ml {

namespace {

// Physical memory in 8-byte cells; the address-space bound when the system
// cannot tell.
std::size_t memory_cells() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  constexpr std::size_t kAddressCells = std::numeric_limits<std::ptrdiff_t>::max() / sizeof(double);
  if (pages <= 0 || page <= 0) return kAddressCells;
  const auto p = static_cast<std::size_t>(pages), b = static_cast<std::size_t>(page);
  // Dividing first keeps p * b below 2^63, so the product on the next line cannot wrap.
  if (p > kAddressCells / b * sizeof(double)) return kAddressCells;
  return p * b / sizeof(double);
}

}  // namespace

void refuse_size(std::string_view what) {
  throw InputError(std::string(what) + " is too large: the result would not fit in memory");
}

std::size_t checked_cells(std::size_t a, std::size_t b, std::string_view what) {
  static const std::size_t limit = memory_cells();
  if (a == 0 || b == 0) return 0;
  // The quotient test is exact and cannot overflow: with limit 10 and b 3, a = 3 passes (9 cells)
  // and a = 4 is refused.
  if (a > limit / b) refuse_size(what);
  return a * b;
}

std::size_t checked_sum(std::size_t a, std::size_t b, std::string_view what) {
  if (a > std::numeric_limits<std::size_t>::max() - b) refuse_size(what);
  return a + b;
}

}  // namespace zq::ml
