#include "html/find_text.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>
#include "core/sys/pool_threads.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zq::html {

namespace {

typedef char v32 __attribute__((vector_size(32)));

// Candidates are where the needle's first two (or three) bytes match.
template <bool Three>
__attribute__((target("avx2"))) size_t find_avx2(std::string_view page, std::string_view needle) {
  const char* h = page.data();
  const size_t n = page.size(), k = needle.size();
  const v32 a = v32{} + needle[0], b = v32{} + needle[1], c = v32{} + needle[Three ? 2 : 1];
  size_t i = 0;
  for (; i + 34 <= n; i += 32) {
    v32 x, y;
    std::memcpy(&x, h + i, 32);
    std::memcpy(&y, h + i + 1, 32);
    v32 hit = (x == a) & (y == b);
    if constexpr (Three) {
      v32 z;
      std::memcpy(&z, h + i + 2, 32);
      hit &= z == c;
    }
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

// 32 bytes a turn and no wider: on server processors of the Skylake kind a
// 512-bit instruction lowers the core's clock for what runs after it, and
// the page build after its one search lost more than the search gained.
size_t find_text_here(std::string_view page, std::string_view needle) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (needle.size() < 2 || !avx2) return page.find(needle);
  return needle.size() == 2 ? find_avx2<false>(page, needle) : find_avx2<true>(page, needle);
}

namespace {

// Pages above this are searched in blocks over the pool.
constexpr size_t kBlock = size_t{1} << 20;

}  // namespace

size_t find_text(std::string_view page, std::string_view needle) {
  const size_t n = page.size(), k = needle.size();
  if (n < 4 * kBlock || k == 0 || k > kBlock) return find_text_here(page, needle);
  // Block b holds the matches that start in it (its window runs k - 1 bytes
  // on); the first match is the smallest over the blocks.
  const size_t blocks = (n + kBlock - 1) / kBlock;
  return run_pooled([&] {
    return tbb::parallel_reduce(
        tbb::blocked_range<size_t>(0, blocks, 1), std::string_view::npos,
        [&](const tbb::blocked_range<size_t>& r, size_t best) {
          for (size_t b = r.begin(); b != r.end(); ++b) {
            const size_t at = b * kBlock;
            if (at >= best) break;
            const size_t hit = find_text_here(page.substr(at, kBlock + k - 1), needle);
            if (hit != std::string_view::npos) return std::min(best, at + hit);
          }
          return best;
        },
        [](size_t a, size_t b) { return std::min(a, b); });
  });
}

namespace {

// Counting needs every match, so candidates must be rare: they are where
// the needle's first, middle and last bytes all match (" data-idx=\"" is a
// space, a dash and a quote five bytes apart each, which markup has only at
// a few of its data attributes), 32 bytes a turn. Matches do not
// overlap: a count goes on from a match's end.
struct Count {
  size_t found = 0;
  size_t from = 0;  // the first place a match may start
};

// The needle at h + at, compared inline for the usual short needles.
inline bool same_at(const char* p, std::string_view needle) {
  const size_t k = needle.size();
  if (k < 8 || k > 16) return std::memcmp(p, needle.data(), k) == 0;
  uint64_t a, b, c, d;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, needle.data(), 8);
  std::memcpy(&c, p + k - 8, 8);
  std::memcpy(&d, needle.data() + k - 8, 8);
  return ((a ^ b) | (c ^ d)) == 0;
}

inline void count_at(const char* h, size_t at, std::string_view needle, Count& c) {
  if (at < c.from || !same_at(h + at, needle)) return;
  ++c.found;
  c.from = at + needle.size();
}

// The candidate scans end where the window of their last byte would pass
// the page; the rest is counted by the plain search.
void count_rest(std::string_view page, std::string_view needle, size_t most, Count& c) {
  for (size_t at = page.find(needle, c.from); at != std::string_view::npos && c.found < most;
       at = page.find(needle, c.from)) {
    ++c.found;
    c.from = at + needle.size();
  }
}

__attribute__((target("avx2"))) size_t scan_avx2(std::string_view page, std::string_view needle, size_t most,
                                                 Count& c) {
  const char* h = page.data();
  const size_t n = page.size(), mid = needle.size() / 2, last = needle.size() - 1;
  const v32 a = v32{} + needle[0], b = v32{} + needle[mid], e = v32{} + needle[last];
  size_t i = 0;
  for (; i + last + 32 <= n && c.found < most; i += 32) {
    v32 x, y, z;
    std::memcpy(&x, h + i, 32);
    std::memcpy(&y, h + i + mid, 32);
    std::memcpy(&z, h + i + last, 32);
    unsigned mask = static_cast<unsigned>(__builtin_ia32_pmovmskb256((x == a) & (y == b) & (z == e)));
    while (mask != 0 && c.found < most) {
      count_at(h, i + static_cast<size_t>(__builtin_ctz(mask)), needle, c);
      mask &= mask - 1;
    }
  }
  return i;
}

}  // namespace

size_t count_text(std::string_view page, std::string_view needle, size_t most) {
  if (needle.empty() || most == 0) return 0;
  static const bool avx2 = __builtin_cpu_supports("avx2");
  Count c;
  if (needle.size() >= 2 && avx2) c.from = std::max(c.from, scan_avx2(page, needle, most, c));
  if (c.found < most) count_rest(page, needle, most, c);
  return c.found;
}

}  // namespace zq::html
