/*
 * Builds at compile time the table behind the short number writers: entry 42 holds '4' in byte 0,
 * '2' in byte 1 and the length 2 in byte 7.
 */
#include "core/text/digit_writers.hpp"

namespace zq::text {

namespace detail {

namespace {
constexpr Digits4Table make_digits4() {
  Digits4Table t{};
  for (uint32_t v = 0; v < 10000; ++v) {
    uint64_t n = 1 + (v >= 10) + (v >= 100) + (v >= 1000);
    uint64_t e = n << 56;
    uint32_t rest = v;
    for (uint64_t k = n; k-- > 0;) {
      e |= uint64_t{'0' + rest % 10} << (8 * k);
      rest /= 10;
    }
    t.e[v] = e;
  }
  return t;
}
}  // namespace

constexpr Digits4Table kDigits4 = make_digits4();

}  // namespace detail

}  // namespace zq::text
