#include "html/find_text.hpp"

#include <cstring>

namespace zq::html {

namespace {

typedef char v32 __attribute__((vector_size(32)));

__attribute__((target("avx2"))) size_t find_avx2(std::string_view page, std::string_view needle) {
  const char* h = page.data();
  const size_t n = page.size(), k = needle.size();
  const v32 a = v32{} + needle[0], b = v32{} + needle[1], c = v32{} + needle[2];
  size_t i = 0;
  for (; i + 34 <= n; i += 32) {
    v32 x, y, z;
    std::memcpy(&x, h + i, 32);
    std::memcpy(&y, h + i + 1, 32);
    std::memcpy(&z, h + i + 2, 32);
    const v32 hit = (x == a) & (y == b) & (z == c);
    unsigned mask = static_cast<unsigned>(__builtin_ia32_pmovmskb256(hit));
    while (mask != 0) {
      const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
      if (at + k <= n && std::memcmp(h + at, needle.data(), k) == 0) return at;
      mask &= mask - 1;
    }
  }
  return page.find(needle, i);
}

}  // namespace

size_t find_text(std::string_view page, std::string_view needle) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (needle.size() < 3 || !avx2) return page.find(needle);
  return find_avx2(page, needle);
}

}  // namespace zq::html
